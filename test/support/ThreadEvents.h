#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "support/WaitLimit.h"

// Collects the events a worker thread reports, for a test on another thread.
// `onEvent` runs on the reporting thread before the event is stored.
template <class Event>
class ThreadEvents {
public:
    std::function<void(const Event&)> onEvent;

    std::function<void(const Event&)> Handler() {
        return [this](const Event& e) {
            if (onEvent) onEvent(e);
            {
                std::lock_guard lock(mutex_);
                events_.push_back(e);
            }
            changed_.notify_all();
        };
    }
    std::vector<Event> Events() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    bool WaitForCount(size_t count, std::chrono::milliseconds timeout = kWaitLimit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return events_.size() >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Event> events_;
};
