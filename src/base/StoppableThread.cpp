/*
 * Runs one piece of work at a time on a jthread, with running_ as the gate: Launch sets it,
 * RunWork clears it and signals returned_. Stop waits on that signal under mutex_ for a limited
 * time, then leaves the joining to Join. thread_ itself is joined outside the lock once work may
 * be running.
 */
#include "base/StoppableThread.h"

#include <exception>
#include <string>

#include "base/IxoConsoleLogger.h"

StoppableThread::StoppableThread(std::chrono::milliseconds stopWait) : stopWait_(stopWait) {}

StoppableThread::~StoppableThread() {
    RequestStop();
    Join();
}

bool StoppableThread::Launch(Work work) {
    std::lock_guard lock(mutex_);
    if (running_) return false;
    // The last work has returned, so this only lets its thread go.
    if (thread_.joinable()) thread_.join();
    running_ = true;
    try {
        // RunWork needs mutex_ to clear running_, so even very short work cannot finish its
        // bookkeeping before Launch has filled in the fields below.
        thread_ = std::jthread([this, work = std::move(work)](std::stop_token stop) { RunWork(work, stop); });
    } catch (...) {
        running_ = false;
        throw;
    }
    // Under the lock from the thread's start: no request can reach the old source instead.
    stop_ = thread_.get_stop_source();
    workThread_ = thread_.get_id();
    stopped_ = false;
    return true;
}

void StoppableThread::RequestStop() {
    std::lock_guard lock(mutex_);
    stop_.request_stop();
}

bool StoppableThread::Stop() {
    std::unique_lock lock(mutex_);
    stop_.request_stop();
    const bool launched = !stopped_;
    stopped_ = true;
    if (launched) returned_.wait_for(lock, stopWait_, [this] { return !running_; });
    const bool returned = !running_;
    // Join locks mutex_ itself, and the mutex is not recursive.
    lock.unlock();
    if (returned) Join();
    return launched;
}

void StoppableThread::Join() {
    {
        std::lock_guard lock(mutex_);
        if (workThread_ == std::this_thread::get_id()) return;
    }
    if (!thread_.joinable()) return;
    // Joined without mutex_, because RunWork must take it before the thread can end; holding it
    // here would deadlock.
    thread_.join();
    // A thread made later may get the same id.
    std::lock_guard lock(mutex_);
    workThread_ = {};
}

bool StoppableThread::Running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void StoppableThread::RunWork(const Work& work, std::stop_token stop) {
    try {
        work(stop);
    } catch (const std::exception& e) {
        CIxoConsoleLogger::Instance().Write(std::string("A thread's work ended on an error: ") + e.what());
    } catch (...) {
        CIxoConsoleLogger::Instance().Write("A thread's work ended on an error");
    }
    {
        std::lock_guard lock(mutex_);
        running_ = false;
    }
    returned_.notify_all();
}
