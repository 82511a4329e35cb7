#pragma once
// Drives a test kind tick by tick on a fake ergometer, as the run window's
// 500 ms tick would, and keeps every message the window receives.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/Settings.h"
#include "exercise/frame/Test.h"
#include "support/FakeBike.h"
#include "support/RecordingBeeper.h"

// Sets the cool-down setting for the scope.
class ScopedCooldownSetting {
public:
    explicit ScopedCooldownSetting(bool on) : previous_(Settings::Instance().Cooldown) {
        Settings::Instance().Cooldown = on;
    }
    ~ScopedCooldownSetting() { Settings::Instance().Cooldown = previous_; }
    ScopedCooldownSetting(const ScopedCooldownSetting&) = delete;
    ScopedCooldownSetting& operator=(const ScopedCooldownSetting&) = delete;

private:
    bool previous_;
};

struct Delivered {
    int second;
    TestParams::Message msg;
    friend bool operator==(const Delivered&, const Delivered&) = default;
};

// The kind, telling when its step ended the test.
template <class Kind>
class Observed : public Kind {
public:
    using Kind::Kind;
    bool stepEndedTest = false;

    // Puts the second counter at `second` without running the steps.
    void AtSecond(int second) { this->SetCurrentSample(TestParams::TestData{second}); }

protected:
    bool StepSecond() override { return stepEndedTest = Kind::StepSecond(); }
};

template <class Kind>
class EngineDriver {
public:
    // The interface version the fake ergometer reports (0: none).
    explicit EngineDriver(int interfaceVersion = 0) { ergometer->interfaceVersion = interfaceVersion; }

    // Builds the kind with the port, cadence reference and the kind's own
    // arguments before its cool-down flag.
    template <class... Args>
    Kind& Make(Args&&... args) {
        return MakeWith(std::forward<Args>(args)..., false);
    }

    // Builds the kind with the port, cadence reference and all its other
    // arguments, for kinds that take no cool-down flag.
    template <class... Args>
    Kind& MakeWith(Args&&... args) {
        auto ergometerOfBike = ergometer;
        test = std::make_unique<Observed<Kind>>("COM1", 60, std::forward<Args>(args)...,
                                                [ergometerOfBike](bool, const std::string&) {
                                                    return std::make_unique<FakeBike>(ergometerOfBike);
                                                });
        return *test;
    }

    // Starts and runs the first (display) tick at second 0.
    Kind& Start() {
        test->Start();
        Keep(test->Tick());
        return *test;
    }

    // Ticks on through `second` (its step tick and its display tick), giving
    // the ergometer the scripted heart rate before each step. Stops right
    // after the step that ends the test: the next tick gives the final status.
    void RunTo(int second) {
        while (current < second && !over) {
            ergometer->pulse = heartRate(current + 1);
            const auto step = test->Tick();
            current = step.Data.Second;
            Keep(step);
            over = test->stepEndedTest;
            if (!over) Keep(test->Tick());
        }
    }

    // The messages delivered in `second`.
    std::vector<int> CodesAt(int second) const {
        std::vector<int> codes;
        for (const auto& d : delivered)
            if (d.second == second) codes.push_back(d.msg.Code);
        return codes;
    }
    std::vector<int> ValuesOf(int code) const {
        std::vector<int> values;
        for (const auto& d : delivered)
            if (d.msg.Code == code) values.push_back(d.msg.Value);
        return values;
    }
    std::vector<int> SecondsOf(int code) const {
        std::vector<int> seconds;
        for (const auto& d : delivered)
            if (d.msg.Code == code) seconds.push_back(d.second);
        return seconds;
    }

    std::shared_ptr<FakeErgometer> ergometer = std::make_shared<FakeErgometer>();
    std::unique_ptr<Observed<Kind>> test;
    std::function<int(int)> heartRate = [](int) { return 120; };
    std::vector<Delivered> delivered;
    int current = 0;
    bool over = false;

private:
    void Keep(const TestParams::TickResult& r) {
        if (r.Msg.Code != TestMessageCode::None) delivered.push_back({r.Data.Second, r.Msg});
    }
};
