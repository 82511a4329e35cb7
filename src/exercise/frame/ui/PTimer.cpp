/*
 * Runs a Qt timer and a steady-clock count side by side: each timeout goes to the count first and
 * only then out as OnTimer, so listeners read a count that already includes it.
 */
#include "exercise/frame/ui/PTimer.h"

#include "base/ui/GuardedSlot.h"

TPTimer::TPTimer(QObject* parent, CIxoTimer::Clock clock) : QObject(parent), count_(std::move(clock)) {
    connect(&timer_, &QTimer::timeout, this, Guarded(this, &TPTimer::OnInternalTimer));
    SetInterval(1000);
}

void TPTimer::SetEnabled(bool enabled) {
    count_.SetEnabled(enabled);
    if (enabled)
        timer_.start();
    else
        timer_.stop();
}

void TPTimer::SetInterval(unsigned ms) {
    timer_.setInterval(static_cast<int>(ms));
    count_.SetInterval(ms);
    timer_.stop();
}

void TPTimer::OnInternalTimer() {
    count_.OnTimerEvent();
    Q_EMIT OnTimer();
}
