#pragma once
// Timers that tick only when the test says so. While a HandFiredTimers lives,
// the system factory makes every timer of the run as a hand-fired one
// registered here; Tick() runs the task of every started timer once, on the
// test's thread. Timers deleted by their owners leave the register.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "anaerobic/runframe/Timer.h"
#include "support/ScopedFactoryCreators.h"

class HandFiredTimers;

class HandFiredTimer : public Timer {
public:
    HandFiredTimer(std::unique_ptr<Task>&& task, std::uint32_t intervalMs, HandFiredTimers* timers);
    ~HandFiredTimer() override;

    void Start() override {
        running_ = true;
        ++starts_;
    }
    void Stop() override { running_ = false; }
    bool Running() const { return running_; }
    int Starts() const { return starts_; }
    // Fires when started.
    void Tick() {
        if (running_) Fire();
    }

private:
    HandFiredTimers* timers_;
    bool running_ = false;
    int starts_ = 0;
};

class HandFiredTimers {
public:
    HandFiredTimers() : creators_(Creators(this)) {}

    // One tick of every started timer.
    void Tick() {
        const std::vector<HandFiredTimer*> timers = timers_;  // a task may delete or make a timer
        for (HandFiredTimer* timer : timers)
            if (std::find(timers_.begin(), timers_.end(), timer) != timers_.end()) timer->Tick();
    }
    const std::vector<HandFiredTimer*>& Timers() const { return timers_; }

    void Add(HandFiredTimer* timer) { timers_.push_back(timer); }
    void Remove(HandFiredTimer* timer) { std::erase(timers_, timer); }

private:
    static SystemFactory::Creators Creators(HandFiredTimers* self) {
        SystemFactory::Creators c = SystemFactory::Instance().GetCreators();
        c.timer = [self](std::unique_ptr<Task>&& task, std::uint32_t intervalMs) -> std::unique_ptr<Timer> {
            return std::make_unique<HandFiredTimer>(std::move(task), intervalMs, self);
        };
        return c;
    }

    std::vector<HandFiredTimer*> timers_;
    ScopedFactoryCreators creators_;
};

inline HandFiredTimer::HandFiredTimer(std::unique_ptr<Task>&& task, std::uint32_t intervalMs,
                                      HandFiredTimers* timers)
    : Timer(std::move(task), intervalMs), timers_(timers) {
    if (timers_) timers_->Add(this);
}

inline HandFiredTimer::~HandFiredTimer() {
    if (timers_) timers_->Remove(this);
}
