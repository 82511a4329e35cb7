#pragma once
// A steady clock that moves only when the test moves it, and that any thread
// may read: a watch for silence on it never finds a line silent because a
// loaded machine held the test back.
#include <atomic>
#include <chrono>
#include <functional>

class SteppedClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    void Advance(std::chrono::steady_clock::duration step) { now_.store(now_.load() + step); }
    TimePoint Now() const { return now_.load(); }
    std::function<TimePoint()> Get() const {
        return [this] { return now_.load(); };
    }

private:
    std::atomic<TimePoint> now_{std::chrono::steady_clock::now()};
};
