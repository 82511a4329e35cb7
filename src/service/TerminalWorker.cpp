/*
 * Runs the terminal's serial traffic on one worker thread. Connect and Write only queue jobs under
 * the mutex and wake Run, which takes them in order and, when none is waiting, polls for input at
 * the set interval. The connection is used outside the lock, because no other thread touches it
 * until the destructor has joined.
 */
#include "service/TerminalWorker.h"

#include <vector>

#include "service/ServiceTiming.h"
#include "service/TesvalFactory.h"
#include "service/TesvalInterface.h"

TerminalWorker::TerminalWorker(Reports reports) : reports_(std::move(reports)), timing_(ServiceTiming::Current()) {
    timing_.pause = nullptr;  // the window's pause lets its events through; this thread just sleeps
    // Started last, when everything Run uses has been set up.
    thread_ = std::thread([this] { Run(); });
}

TerminalWorker::~TerminalWorker() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the change cannot slip between Run's check and its wait.
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    connection_.reset();
}

void TerminalWorker::Connect() {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({true, {}});
    }
    wake_.notify_all();
}

void TerminalWorker::Write(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({false, text});
    }
    wake_.notify_all();
}

void TerminalWorker::Run() {
    auto nextRead = std::chrono::steady_clock::now() + timing_.terminalPoll;
    for (;;) {
        Job job{};
        bool haveJob = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait_until(lock, nextRead, [this] { return stop_ || !jobs_.empty(); });
            // Tested before the queue, so jobs still waiting are dropped.
            if (stop_) return;
            if (!jobs_.empty()) {
                job = std::move(jobs_.front());
                jobs_.pop_front();
                haveJob = true;
            }
        }
        try {
            if (haveJob && job.connect) {
                DoConnect();
            } else if (haveJob) {
                if (connection_) connection_->WriteText(job.text);
            } else {
                // Taken before the read, so the interval runs from start to start.
                nextRead = std::chrono::steady_clock::now() + timing_.terminalPoll;
                if (connection_) {
                    const std::string text = connection_->ReadAll();
                    if (!text.empty()) reports_.received(text);
                }
            }
        } catch (const std::exception&) {
            // A line that failed under the terminal stays as it is; the next read tells.
        }
    }
}

void TerminalWorker::DoConnect() {
    PortLink<ComPortConnection> port = TesvalFactory::Instance().GetComPortConnection();
    connection_ = std::move(port.link);
    if (connection_) {
        connection_->Purge();
        connection_->WriteText("id\r");
        timing_.Pause(timing_.terminalIdPause);
        // An open port alone is not enough: without a reply to "id" it is closed again and
        // reported as not connected.
        if (connection_->ReadAll().empty()) {
            connection_.reset();
        } else {
            WakeCommandShell(*connection_);
        }
    }
    reports_.connected(connection_ != nullptr, port.opening);
}

// For example, "id\r\nV11\r\n>" gives "id", "V11" and an empty last line; empty input gives one
// empty line.
std::vector<std::string> TerminalLines(const std::string& received) {
    std::string text;
    for (char c : received)
        if (c != '\r' && c != '>') text += c;
    std::vector<std::string> lines;
    for (size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n')) {
        lines.push_back(text.substr(0, nl));
        text.erase(0, nl + 1);
    }
    lines.push_back(text);
    return lines;
}
