/*
 * Keeps a fixed beat by holding the next due moment and moving it on one interval per delivered
 * period. The driver polls Pass, which runs the callback on its own thread of control; Resume sets
 * the first due moment.
 */
#include "exercise/frame/IxoTimer.h"

#include <utility>

CIxoTimer::CIxoTimer(bool createSuspended, Callback callback, std::int64_t intervalMs, Clock clock)
    : clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      callback_(std::move(callback)),
      step_(std::chrono::milliseconds(intervalMs)) {
    if (!createSuspended) Resume();
}

void CIxoTimer::SetCallback(Callback callback) { callback_ = std::move(callback); }

void CIxoTimer::Pause() { paused_ = true; }

void CIxoTimer::Resume() { ResumeFrom(clock_()); }

void CIxoTimer::ResumeFrom(std::chrono::steady_clock::time_point start) {
    // Without this, resuming a beating timer would shift its schedule and lose periods still owed.
    if (!paused_) return;
    paused_ = false;
    next_ = start + step_;
}

bool CIxoTimer::Pass() {
    if (paused_ || clock_() < next_) return false;
    // Steps from the due moment, not from now, so lateness does not add up. It comes before the
    // callback, so a pause and resume made there keeps the new schedule.
    next_ += step_;
    // A copy, so that a callback may replace or clear itself.
    if (Callback callback = callback_) callback();
    return true;
}

std::chrono::nanoseconds CIxoTimer::TimeUntilDue() const {
    const auto left = next_ - clock_();
    return left.count() > 0 ? std::chrono::duration_cast<std::chrono::nanoseconds>(left)
                            : std::chrono::nanoseconds::zero();
}
