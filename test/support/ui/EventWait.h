#pragma once
// Lets the GUI thread run until a condition holds, for windows whose work
// reaches them from other threads through queued calls.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <functional>

#include "support/WaitLimit.h"

// True once `done` holds; false after `timeoutMs` without it.
inline bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs = kWaitLimitMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
