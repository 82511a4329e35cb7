#include "service/TesvalCmdThread.h"

#include "service/TesvalFactory.h"

namespace {

// A terminal's answer to the identity query ESC "[c"; this ergometer takes it without a line end.
constexpr char kTerminalAnswer[] = "\x1b[?1;";

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

TesvalCmdThread::TesvalCmdThread(TesvalCmdReports& controller, int portNumber)
    : controller_(controller), portNumber_(portNumber), timing_(ServiceTiming::Current()) {
    // The window's pause runs its event loop; this thread must only sleep.
    timing_.pause = nullptr;
    // Set up as the detection does: a closed port's line settings are not reliable here.
    PortLink<ComPortConnection> opened =
        TesvalFactory::Instance().GetComPortConnection("COM" + std::to_string(portNumber), timing_);
    connection_ = std::move(opened.link);
    opening_ = std::move(opened.opening);
    hasPort_ = connection_ != nullptr;
    controller_.SetProgress(0);
    controller_.SetWaiting(true);
    thread_ = std::thread([this] { Execute(); });
}

TesvalCmdThread::~TesvalCmdThread() {
    RequestStop();
    Join();
    ClosePort();
}

void TesvalCmdThread::RequestStop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
}

void TesvalCmdThread::Join() {
    if (thread_.joinable()) thread_.join();
}

void TesvalCmdThread::ClosePort() {
    if (!connection_) return;
    connection_->Purge();
    connection_.reset();
}

void TesvalCmdThread::QueueWrite(const std::string& text) {
    std::lock_guard lock(mutex_);
    outbox_.push_back(text);
}

void TesvalCmdThread::Execute() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
        }
        WriteQueued();
        Pass();
        ++passes_;
    }
    WriteQueued();
}

void TesvalCmdThread::Pass() {
    const std::string chunk = ReadAvailable();
    if (state_ == QueryAnswered && Contains(chunk, ">")) {
        received_.clear();
        WriteText("env cmdtype\n\r");
        state_ = TypeAsked;
    }
    if (!chunk.empty()) {
        received_ += chunk;
        if (received_.size() > kReceivedCap) received_.erase(0, received_.size() - kReceivedCap);
    }
    const size_t at = received_.find("cmdtype=");
    if (at == std::string::npos) return;
    const size_t digit = at + 8;
    const int type =
        digit < received_.size() && received_[digit] >= '0' && received_[digit] <= '9' ? received_[digit] - '0' : -1;
    if (type != -1) {
        received_.clear();
        state_ = TypeRead;
    }
    // Once per change: a digit that is late would otherwise be reported on every pass.
    if (type != lastReported_) {
        lastReported_ = type;
        controller_.CommandTypeRead(type);
    }
}

std::string TesvalCmdThread::ReadAvailable() {
    if (!connection_) {
        Rest();
        return "";
    }
    const std::optional<std::string> read = connection_->ReadWaiting(timing_.resetPoll);
    if (!read) {
        // A failed read or a line that hung up answers at once; rest so as not to spin.
        Rest();
        return "";
    }
    if (Contains(*read, "[c")) {
        controller_.SetStatusText("Ergometer Found - Reading current command mode...");
        state_ = QueryAnswered;
        controller_.SetProgress(1);
        controller_.ErgometerFound(*this);
        WriteText(kTerminalAnswer);
    }
    return TrimControlCharacters(*read);
}

bool TesvalCmdThread::WriteText(const std::string& text) { return connection_ && connection_->WriteText(text); }

void TesvalCmdThread::WriteQueued() {
    std::vector<std::string> texts;
    {
        std::lock_guard lock(mutex_);
        texts.swap(outbox_);
    }
    for (const std::string& text : texts) WriteText(text);
}

void TesvalCmdThread::Rest() {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, timing_.resetPoll, [this] { return stop_; });
}
