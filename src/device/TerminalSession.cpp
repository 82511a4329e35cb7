#include "device/TerminalSession.h"

#include <thread>

#include "device/TesvalFactory.h"

TerminalSession::TerminalSession(std::string portName, Handler handler, DeviceToolTiming timing)
    : portName_(std::move(portName)), handler_(std::move(handler)), timing_(timing) {
    thread_.Launch([this](std::stop_token stop) { Run(stop); });
}

TerminalSession::~TerminalSession() {
    thread_.RequestStop();
    thread_.Join();
}

void TerminalSession::Connect() {
    std::lock_guard lock(mutex_);
    jobs_.push_back([this] { DoConnect(); });
    wake_.notify_all();
}

void TerminalSession::SendLine(const std::string& line) {
    std::lock_guard lock(mutex_);
    jobs_.push_back([this, text = line + "\r"] {
        if (connection_) connection_->WriteText(text);
    });
    wake_.notify_all();
}

void TerminalSession::Run(std::stop_token stop) {
    auto nextPoll = std::chrono::steady_clock::now() + timing_.terminalPoll;
    while (!stop.stop_requested()) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait_until(lock, stop, nextPoll, [&] { return !jobs_.empty(); });
            if (stop.stop_requested()) break;
            if (!jobs_.empty()) {
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
        }
        if (job) {
            job();
            continue;
        }
        nextPoll = std::chrono::steady_clock::now() + timing_.terminalPoll;
        if (!connection_) continue;
        std::string text = connection_->ReadAll();
        if (!text.empty()) handler_({Event::Received, std::move(text), {}});
    }
    connection_.reset();
}

void TerminalSession::DoConnect() {
    connection_.reset();
    auto [connection, opening] = TesvalFactory::Instance().GetComPortConnection(portName_);
    if (!connection || !WakeErgometer(*connection)) {
        handler_({Event::ConnectFailed, {}, std::move(opening)});
        return;
    }
    connection_ = std::move(connection);
    // A terminal that echoes gets the control codes that turn the echo off.
    CheckPass(18);
    CheckPass(20);
    connection_->Purge();
    handler_({Event::Connected, {}, {}});
}

bool TerminalSession::WakeErgometer(ComPortConnection& connection) {
    for (int i = 0; i < timing_.terminalTries; ++i) {
        connection.Purge();
        connection.WriteText("id\r");
        std::this_thread::sleep_for(timing_.terminalIdPause);
        if (!connection.ReadAll().empty()) return true;
    }
    return false;
}

void TerminalSession::CheckPass(unsigned char controlByte) {
    connection_->Purge();
    connection_->WriteText("check\r check\r check\r check\r");
    if (connection_->ReadAll().find("check") == std::string::npos) return;
    connection_->WriteChar(controlByte);
    connection_->WriteChar(13);
}

std::vector<std::string> TerminalSession::Lines(const std::string& received) {
    std::string text;
    for (const char c : received)
        if (c != '\r' && c != '>') text += c;
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}
