#pragma once
// The one way the program runs work on a thread of its own that its owner can
// stop: a port's reader, a search, a save. The work gets a stop token and
// returns soon after a stop is requested; a wait inside it waits on the token
// too (std::condition_variable_any), so a request ends the wait at once.
//
// What every owner relies on:
// - Launch runs new work only once the last launch's work has returned: there
//   is never a second thread beside the first, also after a Stop that gave up.
// - Stop requests a stop and waits for the work at most the stop wait (1 s by
//   default), so a hung port cannot hang its owner; Join waits however long.
//   On the work's own thread Join returns at once.
// - The destructor requests a stop and joins: declare the thread after
//   everything its work uses.
// - Whatever the work throws ends only that work and goes to the console log.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

class StoppableThread {
public:
    using Work = std::function<void(std::stop_token stop)>;

    static constexpr std::chrono::milliseconds kStopWait{1000};

    explicit StoppableThread(std::chrono::milliseconds stopWait = kStopWait);
    ~StoppableThread();
    StoppableThread(const StoppableThread&) = delete;
    StoppableThread& operator=(const StoppableThread&) = delete;

    // Runs `work` on a new thread with a stop token of its own, which every
    // stop requested from now on reaches, even one before the work begins.
    // False, and nothing run, while the last launch's work still runs;
    // std::system_error when no thread can be had.
    bool Launch(Work work);
    // Any thread may ask.
    void RequestStop();
    // Requests a stop and waits for the work at most the stop wait. True when
    // work was launched and not stopped since, whether it has returned or not.
    bool Stop();
    // Waits until the last launch's work has returned.
    void Join();
    // From Launch until the work has returned.
    bool Running() const;

private:
    void RunWork(const Work& work, std::stop_token stop);

    const std::chrono::milliseconds stopWait_;
    mutable std::mutex mutex_;
    std::condition_variable returned_;
    bool running_ = false;
    bool stopped_ = true;
    std::stop_source stop_;
    std::thread::id workThread_;
    // Only the owner's calls touch it (RequestStop goes through stop_).
    std::jthread thread_;
};
