#pragma once
#include <atomic>
#include <mutex>
#include <thread>

#include "anaerobic/runframe/Mutex.h"

// Re-entrant over a plain mutex: the owner and the depth are kept here, so the
// common case (one lock, one unlock) costs what std::mutex costs. The logger
// takes its lock at every packet.
class RecursiveMutex : public Mutex {
public:
    void Lock() override {
        const std::thread::id self = std::this_thread::get_id();
        // Only this thread can have stored its own id, so a relaxed read suffices.
        if (owner_.load(std::memory_order_relaxed) == self) {
            ++depth_;
            return;
        }
        mutex_.lock();
        owner_.store(self, std::memory_order_relaxed);
        depth_ = 1;
    }
    void Unlock() override {
        if (--depth_ > 0) return;
        owner_.store(std::thread::id(), std::memory_order_relaxed);
        mutex_.unlock();
    }

private:
    std::mutex mutex_;
    std::atomic<std::thread::id> owner_{};
    int depth_ = 0;
};
