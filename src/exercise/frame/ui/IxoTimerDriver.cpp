#include "exercise/frame/ui/IxoTimerDriver.h"

#include <algorithm>
#include <chrono>

#include "base/ui/GuardedSlot.h"

CIxoTimerDriver::CIxoTimerDriver(bool createSuspended, CIxoTimer::Callback callback, std::int64_t intervalMs,
                                 QObject* parent, CIxoTimer::Clock clock)
    : QObject(parent), schedule_(createSuspended, std::move(callback), intervalMs, std::move(clock)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, Guarded(this, &CIxoTimerDriver::OnTimeout));
    ScheduleNextPass();
}

CIxoTimerDriver::~CIxoTimerDriver() { *alive_ = false; }

void CIxoTimerDriver::Pause() {
    schedule_.Pause();
    timer_.stop();
}

void CIxoTimerDriver::Resume() {
    schedule_.Resume();
    ScheduleNextPass();
}

void CIxoTimerDriver::Stop() {
    stopped_ = true;
    schedule_.SetCallback({});
    timer_.stop();
}

void CIxoTimerDriver::OnTimeout() {
    // A callback that runs a modal dialog spins the event loop; it gets no
    // nested callback. The periods that fall due meanwhile follow once it returns.
    if (delivering_) return;
    delivering_ = true;
    const std::shared_ptr<bool> alive = alive_;
    schedule_.Pass();
    if (!*alive) return;
    delivering_ = false;
    ScheduleNextPass();
}

void CIxoTimerDriver::ScheduleNextPass() {
    if (stopped_ || delivering_ || schedule_.IsPaused()) {
        timer_.stop();
        return;
    }
    using namespace std::chrono;
    const auto left = schedule_.TimeUntilDue();
    // Rounded up: a pass that comes early only reschedules itself.
    const auto ms = duration_cast<milliseconds>(left + milliseconds(1) - nanoseconds(1));
    timer_.start(static_cast<int>(std::min<milliseconds::rep>(ms.count(), 86'400'000)));
}
