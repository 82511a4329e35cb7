/*
 * Runs each launched object on a thread of its own and keeps a Run for it until that thread is
 * joined. Launch enters the Run and starts Body, which runs the object, logs an exception that
 * leaves it and sets ended under mutex_ before it notifies a waiting Stop. Ended threads are
 * joined late: by ForgetIfEnded at the object's next Launch or Stop, or else by the destructor.
 */
#include "anaerobic/runframe/ThreadAOManager.h"

#include <exception>
#include <string>
#include <system_error>

#include "base/IxoConsoleLogger.h"

ThreadAOManager::ThreadAOManager(std::chrono::milliseconds stopWait) : stopWait_(stopWait) {}

ThreadAOManager::~ThreadAOManager() {
    std::unique_lock lock(mutex_);
    for (auto& [object, run] : runs_)
        if (!run->ended) object->RequestStop();
    auto runs = std::move(runs_);
    // Body takes mutex_ to mark its end, so a join under the lock would hang on a thread still
    // running.
    lock.unlock();
    for (auto& [object, run] : runs) run->thread.join();
}

bool ThreadAOManager::Launch(ActiveObject& object) {
    std::unique_lock lock(mutex_);
    if (!ForgetIfEnded(object, lock)) return false;
    PrepareObject(object);
    auto run = std::make_unique<Run>();
    // Body keeps this reference; the Run lies on the heap, so it stays valid when the destructor
    // moves the map.
    Run& entry = *run;
    // Entered before the thread starts, so the thread never runs unknown to the manager.
    runs_.emplace(&object, std::move(run));
    try {
        entry.thread = std::thread([this, &object, &entry] { Body(object, entry); });
    } catch (const std::system_error&) {
        runs_.erase(&object);
        throw ELaunchFailed();
    }
    return true;
}

bool ThreadAOManager::Stop(ActiveObject& object) {
    std::unique_lock lock(mutex_);
    const auto it = runs_.find(&object);
    if (it == runs_.end() || it->second->stopped) {
        ForgetIfEnded(object, lock);
        return false;
    }
    Run& run = *it->second;
    // A time-out also returns true: with 1000 ms and an object that needs 3 s more, Stop returns
    // after 1 s, the entry stays, and another Stop before the end returns false at once.
    ended_.wait_for(lock, stopWait_, [&] { return run.ended; });
    run.stopped = true;
    ForgetIfEnded(object, lock);
    return true;
}

bool ThreadAOManager::ForgetIfEnded(ActiveObject& object, std::unique_lock<std::mutex>& lock) {
    const auto it = runs_.find(&object);
    if (it == runs_.end()) return true;
    if (!it->second->ended) return false;
    std::unique_ptr<Run> run = std::move(it->second);
    runs_.erase(it);
    lock.unlock();
    run->thread.join();  // it has left Run and only returns
    lock.lock();
    return true;
}

void ThreadAOManager::Body(ActiveObject& object, Run& run) {
    try {
        RunObject(object);
    } catch (const std::exception& e) {
        CIxoConsoleLogger::Instance().Write(std::string("Active object ended on an error: ") + e.what());
    } catch (...) {
        CIxoConsoleLogger::Instance().Write("Active object ended on an error");
    }
    {
        std::lock_guard lock(mutex_);
        run.ended = true;
    }
    ended_.notify_all();
}
