#pragma once
// Holds a worker thread at each of its pauses until the test lets it go on, so
// that the test acts between two rounds of the worker's choosing however
// loaded the machine is. Opened (and on destruction) it holds nothing more.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class SteppedPauses {
public:
    SteppedPauses() = default;
    ~SteppedPauses() { Open(); }
    SteppedPauses(const SteppedPauses&) = delete;
    SteppedPauses& operator=(const SteppedPauses&) = delete;

    // What the worker calls for a pause.
    std::function<void(std::chrono::milliseconds)> Pause() {
        return [this](std::chrono::milliseconds) {
            std::unique_lock lock(mutex_);
            const int mine = ++entered_;
            changed_.notify_all();
            changed_.wait(lock, [&] { return open_ || allowed_ >= mine; });
        };
    }
    // Whether the worker waits at a pause not yet let go.
    bool Held() const {
        std::lock_guard lock(mutex_);
        return !open_ && entered_ > allowed_;
    }
    // Lets the worker go on from the pause it waits at (or the next one it reaches).
    void Step() {
        std::lock_guard lock(mutex_);
        ++allowed_;
        changed_.notify_all();
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int entered_ = 0;
    int allowed_ = 0;
    bool open_ = false;
};
