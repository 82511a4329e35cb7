/*
 * Replaces the pause in ServiceTiming with one that waits in short slices and handles events
 * between them.
 */
#include "service/ui/ResponsivePause.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <algorithm>

#include "service/ServiceTiming.h"

void ProcessPaintEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void InstallResponsivePauses() {
    // Starting from the current timing keeps its other settings; only pause is replaced.
    ServiceTiming timing = ServiceTiming::Current();
    timing.pause = [](ServiceTiming::ms duration) {
        if (duration < ServiceTiming::ms(100)) {
            QThread::msleep(static_cast<unsigned long>(duration.count()));
            return;
        }
        QElapsedTimer clock;
        clock.start();
        // The time left is measured by the clock, so time spent painting counts towards the pause.
        for (qint64 left = duration.count(); left > 0; left = duration.count() - clock.elapsed()) {
            ProcessPaintEvents();
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 10)));
        }
    };
    ServiceTiming::SetCurrent(timing);
}
