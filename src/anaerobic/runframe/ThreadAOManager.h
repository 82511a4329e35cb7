#pragma once
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "anaerobic/runframe/ActiveObjectManager.h"

// One std::thread per launched object. Stop gives a thread a grace period to
// end; one that runs on is not abandoned: the object cannot be launched again
// until it has ended, and the destructor asks every object still running to
// stop and joins its thread. The manager must therefore go before the objects
// it ran (declare it after them).
class ThreadAOManager : public ActiveObjectManager {
public:
    static constexpr std::chrono::milliseconds kStopWait{1000};

    explicit ThreadAOManager(std::chrono::milliseconds stopWait = kStopWait);
    ~ThreadAOManager() override;
    ThreadAOManager(const ThreadAOManager&) = delete;
    ThreadAOManager& operator=(const ThreadAOManager&) = delete;

    bool Launch(ActiveObject& object) override;
    bool Stop(ActiveObject& object) override;

private:
    struct Run {
        std::thread thread;
        bool ended = false;    // the thread has left the object's Run
        bool stopped = false;  // Stop has given up waiting for it
    };

    void Body(ActiveObject& object, Run& run);
    // Joins and forgets the object's thread when it has ended; true when the
    // object is not (or no longer) known.
    bool ForgetIfEnded(ActiveObject& object, std::unique_lock<std::mutex>& lock);

    const std::chrono::milliseconds stopWait_;
    std::mutex mutex_;
    std::condition_variable ended_;
    std::map<ActiveObject*, std::unique_ptr<Run>> runs_;
};
