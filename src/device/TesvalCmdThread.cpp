#include "device/TesvalCmdThread.h"

#include <thread>

#include "config/TextCtrl.h"
#include "device/TesvalFactory.h"

namespace {

// The answer of a terminal to the ergometer's identity query ESC "[c".
constexpr char kTerminalAnswer[] = "\x1b[?1;\r\n";

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

TesvalCmdThread::TesvalCmdThread(int portNumber, TesvalCmdEvents& controller, TesvalCmdView& view,
                                 std::chrono::milliseconds poll)
    : portNumber_(portNumber), controller_(controller), view_(view), poll_(poll) {
    // Reads come back after a short wait in poll() instead of spinning; the
    // line is set up as the detection set it, since a closed port's settings
    // are not reliable.
    LinkTiming timing = LinkTiming::Current();
    timing.readPerByte = std::chrono::milliseconds(0);
    timing.readConstant = poll_;
    PortLink<ComPortConnection> opened =
        TesvalFactory::Instance().GetComPortConnection("COM" + std::to_string(portNumber), timing);
    connection_ = std::move(opened.link);
    opening_ = std::move(opened.opening);
    view_.SetProgress(0);
    view_.SetWaiting(true);
}

TesvalCmdThread::~TesvalCmdThread() {
    RequestStop();
    Join();
    ClosePort();
}

void TesvalCmdThread::Start() {
    thread_.Launch([this](std::stop_token stop) {
        while (!stop.stop_requested()) Turn();
        WriteQueued();
    });
}

void TesvalCmdThread::RequestStop() { thread_.RequestStop(); }

void TesvalCmdThread::Join() { thread_.Join(); }

void TesvalCmdThread::QueueWrite(const std::string& text) {
    std::lock_guard lock(outboxMutex_);
    outbox_.push_back(text);
}

void TesvalCmdThread::WriteQueued() {
    std::vector<std::string> texts;
    {
        std::lock_guard lock(outboxMutex_);
        texts.swap(outbox_);
    }
    if (!connection_) return;
    for (const std::string& text : texts) connection_->WriteBytes(text);
}

void TesvalCmdThread::ClosePort() {
    if (!connection_) return;
    connection_->Purge();
    connection_.reset();
}

std::string TesvalCmdThread::ReadAvailable() {
    if (!connection_) {
        // Without a port there is nothing to wait for; rest as a read would.
        std::this_thread::sleep_for(poll_);
        return "";
    }
    const std::string chunk = connection_->ReadAll();
    if (connection_->LastCallFailed()) std::this_thread::sleep_for(poll_);
    if (Contains(chunk, "[c")) {
        view_.SetStatusText(TextCtrl::Instance().GetText("TesvalCmdThread", "_ErgometerFound"));
        state_ = AwaitingPrompt;
        view_.SetProgress(1);
        controller_.ErgometerFound(*this);
        connection_->WriteBytes(kTerminalAnswer);
    }
    return chunk;
}

void TesvalCmdThread::Turn() {
    WriteQueued();
    const std::string chunk = ReadAvailable();
    if (state_ == AwaitingPrompt && Contains(chunk, ">")) {
        collected_.clear();
        if (connection_) connection_->WriteBytes("env cmdtype\n\r");
        state_ = TypeAsked;
    }
    if (!chunk.empty()) {
        collected_ += chunk;
        if (collected_.size() > kCollectedCap) collected_.erase(0, collected_.size() - kCollectedCap);
    }
    const size_t at = collected_.find("cmdtype=");
    if (at == std::string::npos) return;
    const size_t digit = at + 8;
    const int type = digit < collected_.size() && collected_[digit] >= '0' && collected_[digit] <= '9'
                         ? collected_[digit] - '0'
                         : -1;
    // Reported once per change: a digit that is late would otherwise be reported on every turn.
    if (type != lastReported_) {
        lastReported_ = type;
        controller_.CommandTypeRead(type);
    }
    if (type != -1) {
        collected_.clear();
        state_ = TypeRead;
    }
}
