#pragma once

#include <QThreadPool>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace qt_suite_run {

inline bool APooledThreadStillRuns() {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "Thread (pooled)") return true;
    }
    return false;
}

}  // namespace qt_suite_run

// Runs every test, then ends Qt's pooled threads completely before the process
// exits. Qt runs them detached: its own teardown waits only until their work is
// finished, not until they are gone, and LeakSanitizer, which checks at exit,
// then sees the thread data a still-exiting thread holds as leaked.
inline int RunAllTestsThenEndPooledThreads() {
    const int result = RUN_ALL_TESTS();
    QThreadPool::globalInstance()->waitForDone();
    using namespace std::chrono_literals;
    for (auto waited = 0ms; qt_suite_run::APooledThreadStillRuns() && waited < 10s; waited += 1ms)
        std::this_thread::sleep_for(1ms);
    return result;
}
