#pragma once
// The free-running manual test as an engine: the set value of one of six
// workload modes goes to the ergometer, the samples are taken by the Test
// frame, distance and energy add up, and every full minute reports the
// 15-second mean heart rate. It never ends by itself. The multi-ergometer
// tests run one per ergometer.
#include <string>

#include "exercise/frame/InterfaceVersion.h"
#include "exercise/frame/Test.h"
#include "exercise/frame/LeastPowerRule.h"
#include "exercise/manual/ManualMode.h"
#include "exercise/manual/RideTotals.h"

class ManualTest : public Test {
public:
    static constexpr int kLeastWatts = static_cast<int>(kVersion3LeastWatts);
    static constexpr int kLeastKpm = 90;  // on a version-3 link

    // mode is a ManualModeIndex; weightKg serves the per-kilogram uptake.
    // The female flag and age are kept for the caller only.
    ManualTest(const std::string& portName, int rpmRef, int female, int age, bool cooldown, int modeIndex,
               float weightKg, BikeSource bikes = {});

    // Sends the set value in the unit of the mode, after a successful Start.
    // False, sending nothing, when a version-3 link cannot hold the mode.
    bool SetWorkload(int value);

    bool IsInCooldown() override { return inCooldown_; }

    int Female() const { return female_; }
    int Age() const { return age_; }

    float Distance = 0;  // metres
    float KCal = 0;

protected:
    bool BeginProtocol() override;
    bool StepSecond() override;
    TestParams::Message GetFinalStatus() override;

private:
    const int female_;
    const int age_;
    const int mode_;
    const float weight_;
    LeastPowerRule leastPower_;
    bool inCooldown_ = false;
};
