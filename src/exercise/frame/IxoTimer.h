#pragma once
// A fixed-period beat for the run windows' test tick and live-reading poll.
// This class is the schedule alone: whoever drives it (the Qt delivery on the
// main thread, or a test with a fake clock) calls Pass() often, and each pass
// delivers at most one due period. The schedule is fixed to the moment it
// started, so a late pass catches up one period per pass and drops none.
#include <chrono>
#include <cstdint>
#include <functional>

class CIxoTimer {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Callback = std::function<void()>;

    // Starts beating at once unless createSuspended. An empty clock means the
    // steady clock.
    CIxoTimer(bool createSuspended, Callback callback, std::int64_t intervalMs, Clock clock = {});

    // An empty callback lets the beat run silently.
    void SetCallback(Callback callback);

    // Pausing a paused timer changes nothing, so one Resume always restarts it.
    void Pause();
    // Restarts the schedule: the first period falls due one interval from now,
    // and periods that fell into the pause are never delivered. Resuming a
    // beating timer changes nothing.
    void Resume();
    bool IsPaused() const { return paused_; }
    // As Resume, with the first period due one interval after `start` (a
    // moment of this timer's clock, now or just before), so that beats started
    // together fall due together.
    void ResumeFrom(std::chrono::steady_clock::time_point start);

    // One polling pass: when a period is due, advances the schedule by exactly
    // one interval and runs the callback. Returns whether a period was due.
    bool Pass();

    // How long until the next period falls due; zero when one is due already.
    std::chrono::nanoseconds TimeUntilDue() const;

private:
    Clock clock_;
    Callback callback_;
    std::chrono::nanoseconds step_;
    std::chrono::steady_clock::time_point next_{};
    bool paused_ = true;
};
