#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "service/ComPortConnection.h"
#include "service/ServiceTiming.h"

// The terminal's serial work on a thread of its own: it owns the connection,
// connects and writes in the order asked and reads every poll interval. Its
// reports come on that thread; the caller forwards them to the window.
class TerminalWorker {
public:
    struct Reports {
        // After each Connect; `opening` tells how the port's opening ended.
        std::function<void(bool connected, const PortOpening& opening)> connected;
        std::function<void(const std::string& text)> received;  // what arrived, never empty
    };

    explicit TerminalWorker(Reports reports);
    // Stops the thread and joins it; then the port is closed. Nothing is sent.
    ~TerminalWorker();
    TerminalWorker(const TerminalWorker&) = delete;
    TerminalWorker& operator=(const TerminalWorker&) = delete;

    void Connect();
    // Written only when connected at the time it comes up.
    void Write(const std::string& text);

private:
    struct Job {
        bool connect;
        std::string text;
    };
    void Run();
    void DoConnect();

    Reports reports_;
    ServiceTiming timing_;
    std::unique_ptr<ComPortConnection> connection_;  // only the worker's thread touches it
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

// The lines a read adds to the terminal: "\r" and ">" dropped, split at "\n",
// the rest after the last "\n" a line of its own, also when empty.
std::vector<std::string> TerminalLines(const std::string& received);
