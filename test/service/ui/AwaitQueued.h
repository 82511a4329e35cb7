#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

#include "support/WaitLimit.h"

// Lets queued reports in until `done` holds; false when it never does.
inline bool Await(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > kWaitLimitMs) return false;
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return true;
}
