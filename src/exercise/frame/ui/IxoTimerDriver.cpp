/*
 * Ties a CIxoTimer, which knows when a period is due, to the event loop that has to wake it. Each
 * wake-up ends in OnTimeout, which lets the schedule pass and then arms the next wake-up. Pausing,
 * resuming and stopping change the schedule first and then arm or disarm to match.
 */
#include "exercise/frame/ui/IxoTimerDriver.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>
#endif

#include "base/ui/GuardedSlot.h"

CIxoTimerDriver::CIxoTimerDriver(bool createSuspended, CIxoTimer::Callback callback, std::int64_t intervalMs,
                                 QObject* parent, CIxoTimer::Clock clock)
    : QObject(parent), schedule_(createSuspended, std::move(callback), intervalMs, std::move(clock)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, Guarded(this, &CIxoTimerDriver::OnTimeout));
#ifdef __linux__
    // Non-blocking, so reading after a stale wake-up fails at once instead of freezing the main
    // thread.
    timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerFd_ >= 0) {
        wakeUp_ = std::make_unique<QSocketNotifier>(static_cast<qintptr>(timerFd_), QSocketNotifier::Read);
        connect(wakeUp_.get(), &QSocketNotifier::activated, this, Guarded([this] {
                    std::uint64_t expirations = 0;
                    if (read(timerFd_, &expirations, sizeof expirations) < 0) return;  // a stale wake-up
                    OnTimeout();
                }));
    }
#endif
    ScheduleNextPass();
}

CIxoTimerDriver::~CIxoTimerDriver() {
    *alive_ = false;
    // The notifier must go before the descriptor it watches is closed.
    wakeUp_.reset();
#ifdef __linux__
    if (timerFd_ >= 0) close(timerFd_);
#endif
}

void CIxoTimerDriver::Pause() {
    schedule_.Pause();
    Disarm();
}

void CIxoTimerDriver::Resume() {
    schedule_.Resume();
    ScheduleNextPass();
}

void CIxoTimerDriver::ResumeFrom(std::chrono::steady_clock::time_point start) {
    schedule_.ResumeFrom(start);
    ScheduleNextPass();
}

void CIxoTimerDriver::Stop() {
    // Nothing clears this flag, so a later Resume() only disarms.
    stopped_ = true;
    schedule_.SetCallback({});
    Disarm();
}

void CIxoTimerDriver::OnTimeout() {
    // A callback that runs a modal dialog spins the event loop; it gets no
    // nested callback. The periods that fall due meanwhile follow once it returns.
    if (delivering_) return;
    delivering_ = true;
    // The local copy outlives this object; if the callback deleted it, the member alive_ could no
    // longer be read.
    const std::shared_ptr<bool> alive = alive_;
    schedule_.Pass();
    if (!*alive) return;
    delivering_ = false;
    ScheduleNextPass();
}

void CIxoTimerDriver::ScheduleNextPass() {
    // A Resume() made from inside a callback arms nothing here; OnTimeout arms once the callback
    // has returned.
    if (stopped_ || delivering_ || schedule_.IsPaused()) {
        Disarm();
        return;
    }
    ArmWakeUp(schedule_.TimeUntilDue());
}

void CIxoTimerDriver::ArmWakeUp(std::chrono::nanoseconds left) {
    using namespace std::chrono;
#ifdef __linux__
    if (timerFd_ >= 0) {
        // Zero would disarm the timer: a period due already wakes at once.
        const auto ns = std::max<nanoseconds::rep>(left.count(), 1);
        // The interval stays zero, so the descriptor fires once per arming.
        itimerspec at{};
        // 1.5 s left gives 1 second and 500,000,000 nanoseconds.
        at.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        at.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        if (timerfd_settime(timerFd_, 0, &at, nullptr) == 0) return;
    }
#endif
    // Rounded up: a pass that comes early only reschedules itself.
    const auto ms = duration_cast<milliseconds>(left + milliseconds(1) - nanoseconds(1));
    // 2.1 ms left waits 3 ms. The cap of one day keeps the count within an int; a longer wait is
    // armed again when it ends.
    timer_.start(static_cast<int>(std::min<milliseconds::rep>(ms.count(), 86'400'000)));
}

void CIxoTimerDriver::Disarm() {
    timer_.stop();
#ifdef __linux__
    if (timerFd_ >= 0) {
        // An all-zero time disarms the descriptor.
        const itimerspec never{};
        timerfd_settime(timerFd_, 0, &never, nullptr);
    }
#endif
}
