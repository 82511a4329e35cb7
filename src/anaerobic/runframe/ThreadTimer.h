#pragma once
#include <condition_variable>
#include <mutex>
#include <thread>

#include "anaerobic/runframe/Timer.h"
#include "exercise/frame/IxoTimer.h"

// The bout's precise tick: a thread of its own sleeps to each due time of a
// fixed schedule and runs the task there, outside the timer's lock. Stop only
// pauses the schedule and never waits for a tick under way, since that tick
// may be waiting for a lock the stopping thread holds; a tick that has not
// begun when Stop returns does not run.
class ThreadTimer : public Timer {
public:
    // EIntervalOutOfRange for an interval of 0; the task then stays with the caller.
    ThreadTimer(std::unique_ptr<Task>&& task, std::uint32_t intervalMs);
    // Stops and waits for the thread; do not destroy the timer from its own task.
    ~ThreadTimer() override;

    // The first tick falls due one interval later. Starting a started timer
    // keeps its schedule. ETimerInitError when no thread can be had.
    void Start() override;
    void Stop() override;

private:
    static std::uint32_t CheckedInterval(std::uint32_t intervalMs);
    void Loop();

    std::mutex mutex_;
    std::condition_variable changed_;
    CIxoTimer schedule_;
    bool due_ = false;
    bool quit_ = false;
    std::thread thread_;
};
