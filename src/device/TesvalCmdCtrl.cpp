#include "device/TesvalCmdCtrl.h"

#include "config/TextCtrl.h"

TesvalCmdCtrl::TesvalCmdCtrl(int portNumber, TesvalCmdView& view, DeviceToolTiming timing)
    : view_(view), timing_(timing) {
    threads_.push_back(std::make_unique<TesvalCmdThread>(portNumber, *this, view_, timing_.resetPoll));
    // A refused port never hears the ergometer power up: the dialog says why at once instead of
    // asking to switch it off and on. Said after the thread's own reports, so the waiting stays off.
    const PortOpening& opening = threads_.front()->Opening();
    if (opening.IsRefused()) {
        view_.SetWaiting(false);
        view_.SetStatusText(opening.Refusal());
    }
}

TesvalCmdCtrl::~TesvalCmdCtrl() {
    rebooter_.RequestStop();
    rebooter_.Join();
    for (auto& thread : threads_) thread->RequestStop();
    for (auto& thread : threads_) thread->Join();
    for (auto& thread : threads_) thread->ClosePort();
}

void TesvalCmdCtrl::Start() {
    for (auto& thread : threads_) thread->Start();
}

void TesvalCmdCtrl::ErgometerFound(TesvalCmdThread& thread) {
    {
        std::lock_guard lock(mutex_);
        active_ = &thread;
    }
    view_.SetWaiting(false);
    for (auto& other : threads_)
        if (other.get() != &thread) other->RequestStop();
}

void TesvalCmdCtrl::CommandTypeRead(int type) {
    {
        std::lock_guard lock(mutex_);
        // The ergometer echoes the new type; that is no reason to offer the choice again.
        if (sending_) return;
    }
    view_.SetChoiceEnabled(true);
    view_.SetCommandType(type);
    view_.SetStatusText(TextCtrl::Instance().GetText("TesvalCmdCtrl", "_SetNewCommand"));
}

bool TesvalCmdCtrl::SendCommandType(int type) {
    TesvalCmdThread* active = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!active_ || sending_) return false;
        active = active_;
        sending_ = true;
    }
    view_.SetChoiceEnabled(false);
    view_.SetStatusText(TextCtrl::Instance().GetText("TesvalCmdCtrl", "_SendingNewCommand"));
    active->QueueWrite("env cmdtype=" + std::to_string(type) + "\r\n");
    active->QueueWrite("save\r\n");
    active->QueueWrite("reboot\r\n");
    rebooter_.Launch([this, active](std::stop_token stop) { RebootWait(stop, active); });
    return true;
}

void TesvalCmdCtrl::RebootWait(std::stop_token stop, TesvalCmdThread* active) {
    std::mutex waitMutex;
    std::unique_lock lock(waitMutex);
    const auto pause = [&](std::chrono::milliseconds duration) {
        return !wake_.wait_for(lock, stop, duration, [] { return false; }) && !stop.stop_requested();
    };
    if (!pause(timing_.sendPause)) return;
    // The writes go out before the thread ends; its port is closed only after it has.
    active->RequestStop();
    active->Join();
    view_.SetChoiceEnabled(false);
    view_.SetProgress(0);
    view_.SetStatusText(TextCtrl::Instance().GetText("TesvalCmdCtrl", "_RebootingErgometer"));
    for (int i = 0; i < timing_.rebootSteps; ++i) {
        if (!pause(timing_.rebootStep)) return;
        view_.SetProgress(i);
    }
    active->ClosePort();
    view_.CloseDialog();
}
