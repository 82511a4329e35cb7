/*
 * Holds the link to one ergometer and lends it to a background save. mutex_ guards ergometer_ and
 * saving_ together. StartSave claims saving_ and launches Save, which moves the link out, writes
 * and restarts, then puts a new link back and clears saving_; meanwhile ReadType answers 0.
 */
#include "device/CommandTypeSession.h"

#include "base/FormatSettings.h"
#include "device/TesvalFactory.h"

CommandTypeSession::CommandTypeSession(std::string portName, DeviceToolTiming timing)
    : portName_(std::move(portName)), timing_(timing) {}

// Joining comes first because a finishing save puts its link back into ergometer_; after that no
// other thread of this object touches it.
CommandTypeSession::~CommandTypeSession() {
    saver_.RequestStop();
    saver_.Join();
    if (ergometer_) ergometer_->SetServo(true);
}

CommandTypeSession::Connection CommandTypeSession::Connect() {
    std::lock_guard lock(mutex_);
    PortOpening opening = PortOpening::Opened();
    // A link already held is used again instead of opening its port a second time, but its mode is
    // still checked.
    if (!ergometer_) {
        auto found = TesvalFactory::Instance().GetTesvalInterface(portName_);
        ergometer_ = std::move(found.link);
        opening = std::move(found.opening);
    }
    if (!ergometer_) return {Found::None, std::move(opening)};
    if (ergometer_->IsSpecialMode()) {
        ergometer_.reset();
        return {Found::Special, std::move(opening)};
    }
    return {Found::Ordinary, std::move(opening)};
}

int CommandTypeSession::ReadType() {
    std::lock_guard lock(mutex_);
    if (!ergometer_ || saving_) return 0;
    const auto value = Format::ParseInt(ergometer_->GetEnv("env cmdtype"));
    // A reply of 2 gives 2; 4, -1 or text that is no number gives 0, which callers cannot tell
    // from a real type 0.
    return value && *value >= 0 && *value < kTypes ? static_cast<int>(*value) : 0;
}

bool CommandTypeSession::IsSaving() const {
    std::lock_guard lock(mutex_);
    return saving_;
}

bool CommandTypeSession::HasErgometer() const {
    std::lock_guard lock(mutex_);
    return ergometer_ != nullptr;
}

bool CommandTypeSession::StartSave(int type, std::function<void(bool written)> done) {
    {
        std::lock_guard lock(mutex_);
        // Test and claim happen under one lock, so of two calls at the same time only one starts a
        // save.
        if (saving_) return false;
        saving_ = true;
    }
    // The last save has told its end and only returns.
    saver_.Join();
    saver_.Launch([this, type, done = std::move(done)](std::stop_token stop) { Save(stop, type, done); });
    return true;
}

void CommandTypeSession::Save(std::stop_token stop, int type, const std::function<void(bool)>& done) {
    std::unique_ptr<TesvalInterface> ergometer;
    {
        std::lock_guard lock(mutex_);
        // Moved out so that the slow exchange and the reboot wait run without mutex_, and IsSaving
        // can answer meanwhile.
        ergometer = std::move(ergometer_);
    }
    if (!ergometer) ergometer = TesvalFactory::Instance().GetTesvalInterface(portName_).link;
    const bool written = ergometer != nullptr;
    if (ergometer) {
        ergometer->SetEnv("cmdtype", std::to_string(type));
        ergometer->SendCommand("save");
        ergometer->SendCommand("reboot");
        std::mutex waitMutex;
        std::unique_lock waitLock(waitMutex);
        for (int i = 0; i < timing_.rebootSteps && !stop.stop_requested(); ++i)
            wake_.wait_for(waitLock, stop, timing_.rebootStep, [] { return false; });
        ergometer->SetServo(true);
        // The old link has to go before the search, or its hold on the port would stand in the way
        // of the new one.
        ergometer.reset();
        if (!stop.stop_requested()) ergometer = TesvalFactory::Instance().GetTesvalInterface(portName_).link;
    }
    {
        std::lock_guard lock(mutex_);
        ergometer_ = std::move(ergometer);
        saving_ = false;
    }
    // Called after the lock is released, so `done` may ask IsSaving or HasErgometer without a
    // deadlock.
    if (done) done(written);
}
