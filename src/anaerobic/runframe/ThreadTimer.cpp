/*
 * Drives the task from one thread, which the first Start creates and the destructor joins. Loop
 * sleeps until the schedule is due, lets it pass and calls Fire with the lock released. Start,
 * Stop and the destructor change the shared state under mutex_ and then notify changed_, so a
 * sleeping Loop looks at it again.
 */
#include "anaerobic/runframe/ThreadTimer.h"

#include <exception>
#include <string>
#include <system_error>

#include "base/IxoConsoleLogger.h"

ThreadTimer::ThreadTimer(std::unique_ptr<Task>&& task, std::uint32_t intervalMs)
    : Timer(std::move(task), CheckedInterval(intervalMs)),
      schedule_(
          true, [this] { due_ = true; }, intervalMs) {}

ThreadTimer::~ThreadTimer() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

// Called while the base's arguments are evaluated, so it throws before Timer can take the task.
std::uint32_t ThreadTimer::CheckedInterval(std::uint32_t intervalMs) {
    if (intervalMs == 0) throw EIntervalOutOfRange();
    return intervalMs;
}

void ThreadTimer::Start() {
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) {
            try {
                // Loop first waits for mutex_, held here, so it meets the schedule already
                // resumed.
                thread_ = std::thread([this] { Loop(); });
            } catch (const std::system_error&) {
                throw ETimerInitError();
            }
        }
        schedule_.Resume();
    }
    changed_.notify_all();
}

void ThreadTimer::Stop() {
    {
        std::lock_guard lock(mutex_);
        schedule_.Pause();
    }
    changed_.notify_all();
}

void ThreadTimer::Loop() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (schedule_.IsPaused()) {
            changed_.wait(lock);
            continue;
        }
        if (const auto left = schedule_.TimeUntilDue(); left.count() > 0) {
            changed_.wait_for(lock, left);
            // Back to the top after each wait: a wake-up may mean quit, pause, a new schedule or
            // nothing at all.
            continue;
        }
        due_ = false;
        // Pass reports a beat through the constructor's callback, which sets due_; without one
        // there is nothing to fire.
        schedule_.Pass();
        if (!due_) continue;
        lock.unlock();
        try {
            Fire();
        } catch (const std::exception& e) {
            CIxoConsoleLogger::Instance().Write(std::string("Timer task failed, the timer stops: ") +
                                                e.what());
            return;
        } catch (...) {
            CIxoConsoleLogger::Instance().Write("Timer task failed, the timer stops");
            return;
        }
        lock.lock();
    }
}
