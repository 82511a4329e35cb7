#pragma once
// The PWC test: stages of 120 s whose workload rises by a fixed increase until
// the stage heart rate (StageHeartRate: the mean of the stage's last 15 s
// that read one) reaches the target. A stage without a stage heart rate holds
// the workload instead.
// The run window sends the first workload and interpolates the PWC value from
// the last two stages when the test ends.
#include <optional>
#include <string>

#include "exercise/frame/Test.h"
#include "exercise/frame/LeastPowerRule.h"

class PWCTest : public Test {
public:
    static constexpr int kStageSeconds = 120;

    PWCTest(const std::string& portName, int rpmRef, bool cooldown, BikeSource bikes = {});
    // Leaves the ergometer at 50 W, which is its only unloading after a test that ended by its own step.
    ~PWCTest() override = default;

    void SetHRLimit(int bpm) { hrLimit_ = bpm; }
    void SetIncreaseWatt(int watts) { increaseWatt_ = watts; }
    void SetStartWatt(int watts) { startWatt_ = watts; workload_ = watts; }
    int GetWorkload() const { return workload_; }
    int GetHRLimit() const { return hrLimit_; }
    int GetIncreaseWatt() const { return increaseWatt_; }
    int GetStartWatt() const { return startWatt_; }

    // Sends a workload; a version-3 link takes no less than 15 W. Always true.
    bool SetWorkload(int watts);

    int PrevStageHR() const { return prevStageHr_; }
    int LastStageHR() const { return lastStageHr_; }
    int PrevStageWorkload() const { return prevStageWorkload_; }
    int LastStageWorkload() const { return lastStageWorkload_; }

    bool IsInCooldown() override { return false; }

protected:
    bool BeginProtocol() override { return true; }
    bool StepSecond() override;
    TestParams::Message GetFinalStatus() override;

private:
    int workload_ = 0;
    int hrLimit_ = 0;
    int increaseWatt_ = 0;
    int startWatt_ = 0;
    LeastPowerRule leastPower_;
    int prevStageWorkload_ = 0;
    int lastStageWorkload_ = 0;
    int prevStageHr_ = 0;
    int lastStageHr_ = 0;
    int stagesWithHeartRate_ = 0;
};

// The workload at which the heart rate reaches hrLimit, interpolated between
// the last two stages; none when their heart rates are equal.
std::optional<float> PwcValue(int hrLimit, int prevStageHr, int lastStageHr, int increaseWatt,
                              int prevStageWorkload);
