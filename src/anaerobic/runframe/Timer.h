#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "anaerobic/runframe/Task.h"

// Runs its task once per interval while started. Start and Stop may be called
// repeatedly, in any order.
class Timer {
public:
    // No timer could be set up (no thread for it).
    class ETimerInitError : public std::runtime_error {
    public:
        ETimerInitError() : std::runtime_error("the timer could not be set up") {}
    };
    // The interval is outside what the timer can keep.
    class EIntervalOutOfRange : public std::runtime_error {
    public:
        EIntervalOutOfRange() : std::runtime_error("the timer interval is out of range") {}
    };

    // The timer owns the task from here on. A realisation that throws from its
    // constructor before this runs leaves the task with the caller.
    Timer(std::unique_ptr<Task>&& task, std::uint32_t intervalMs);
    virtual ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    virtual void Start() = 0;
    virtual void Stop() = 0;

    // Runs the task once; the realisations call it on every period.
    void Fire();
    std::uint32_t Interval() const { return interval_; }

private:
    std::unique_ptr<Task> task_;
    std::uint32_t interval_;
};
