#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/Bike.h"
#include "support/FakeInterface.h"

// What a fake ergometer reports and what was asked of it. Shared by the
// FakeBike objects built on it, so a test can look after a test engine has
// deleted its bike.
struct FakeErgometer {
    std::atomic<int> pulse{0}, rpm{0}, power{0}, force{0};
    // Whether the ergometer has a reading to give, and whether its link counts as lost.
    std::atomic<bool> reading{true}, linkLost{false};
    // Protocol version of the command interface the bike reports (one that
    // does no I/O); 0: none.
    std::atomic<int> interfaceVersion{0};

    void Record(std::string call) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex);
        return calls;
    }
    // The commands only ("SetPower 50", ...), in order.
    std::vector<std::string> Commands() const {
        std::vector<std::string> out;
        for (const auto& c : Calls())
            if (c.rfind("Set", 0) == 0 || c.rfind("Request", 0) == 0) out.push_back(c);
        return out;
    }
    void Clear() {
        std::lock_guard lock(mutex);
        calls.clear();
    }

    mutable std::mutex mutex;
    std::vector<std::string> calls;
};

class FakeBike : public Bike {
public:
    explicit FakeBike(std::shared_ptr<FakeErgometer> ergometer, bool connected = true, bool specialMode = false)
        : ergometer_(std::move(ergometer)) {
        Connected = connected;
        SpecialMode = specialMode;
    }

    bool GetReading(Reading& r) override {
        ergometer_->Record("GetReading");
        if (!ergometer_->reading) return false;
        r = {ergometer_->pulse, ergometer_->power, ergometer_->rpm, ergometer_->force};
        return true;
    }
    bool IsLinkLost() override { return ergometer_->linkLost; }
    int GetState() override { return 0; }
    int GetRpm() override { return Read("GetRpm", ergometer_->rpm); }
    int GetPulse() override { return Read("GetPulse", ergometer_->pulse); }
    int GetPower() override { return Read("GetPower", ergometer_->power); }
    int GetForce() override { return Read("GetForce", ergometer_->force); }
    bool IsServoStateKnown() override { return false; }
    bool IsServoOff() override { return false; }
    void SetRpmRef(unsigned rpm) override { Command("SetRpmRef", rpm); }
    void SetPower(unsigned watts) override { Command("SetPower", watts); }
    void SetForce(unsigned force) override { Command("SetForce", force); }
    void SetPulseRef(unsigned bpm) override { Command("SetPulseRef", bpm); }
    void RequestServoState() override { ergometer_->Record("RequestServoState"); }
    void SetPowerKpm(unsigned kpm) override { Command("SetPowerKpm", kpm); }
    void SetMetronomeLed(bool on) override { Command("SetMetronomeLed", on ? 1 : 0); }
    TesvalInterface* GetInterface() override {
        const int version = ergometer_->interfaceVersion;
        if (version == 0) return nullptr;
        if (!interface_ || interface_->GetVersion() != version) interface_ = std::make_unique<FakeInterface>(version);
        return interface_.get();
    }

private:
    int Read(const char* name, const std::atomic<int>& value) {
        ergometer_->Record(name);
        return value;
    }
    void Command(const char* name, unsigned value) { ergometer_->Record(std::string(name) + " " + std::to_string(value)); }

    std::shared_ptr<FakeErgometer> ergometer_;
    std::unique_ptr<FakeInterface> interface_;
};
