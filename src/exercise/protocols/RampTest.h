#pragma once
// The incremental (ramp) test: an optional warm-up at a fixed workload, then
// steps whose workload rises by a fixed amount after every step duration
// until the supervisor stops, and an optional cool-down that the stop starts.
// It keeps the workload and the 15-second mean heart rate of the last three
// completed steps, and raises an alarm each step second at or above 85 % of
// the maximal heart rate.
//
// Workloads are in the protocol's unit (Mode 1 kpm/min, Mode 2 N, any other
// Mode W) and go to the ergometer in that unit.
#include <cstdint>
#include <string>

#include "exercise/frame/Test.h"

class CIxoRampProtocol;

class RampTest : public Test {
public:
    // Largest workloads sent, by unit; a larger request is refused.
    static constexpr std::int32_t kMaxWatts = 1350;
    static constexpr std::int32_t kMaxKpm = 8100;  // 1350 W
    static constexpr std::int32_t kMaxNewtons = 70;
    // The version-3 link's least load in kpm/min (15 W).
    static constexpr std::int32_t kVersion3LeastKpm = 90;

    // `protocol` is not owned and must outlive the test; it may be null until
    // SetProtocol, which must come before Start.
    RampTest(const std::string& portName, int rpmRef, int maxHeartRate, const CIxoRampProtocol* protocol,
             BikeSource bikes = {});

    void SetProtocol(const CIxoRampProtocol* protocol) { protocol_ = protocol; }
    void SetMaxHeartRate(int maxHeartRate) { maxHeartRate_ = maxHeartRate; }
    // Sends a workload in the protocol's unit; false when it exceeds the
    // unit's largest workload (nothing is sent). Never changes the current
    // workload: a workload set from outside lasts until the next step.
    bool SetWorkload(std::int32_t workload);
    // Enters the cool-down, or restarts it from now when it runs already.
    void StartCooldown();

    std::uint32_t GetCurrentWorkload() const { return static_cast<std::uint32_t>(currentWorkload_); }
    // P1 to P3 / R1 to R3 for index 1 to 3 (1 the earliest of the last three
    // completed steps); 0 for any other index and for steps not completed. A
    // step whose last 15 seconds read too little heart rate has heart rate 0
    // (Test::GetMeanHeartRate), and its analysis leaves it out. Powers are in
    // the protocol's unit.
    std::uint32_t GetStagePower(std::int16_t index) const;
    std::uint32_t GetStageHeartRate(std::int16_t index) const;
    // P1 to P3 in W, as stored tests hold them: kpm/min as the ergometer link
    // converts them, a constant force as the power the ergometer measured over
    // the same 15 seconds as the stage's heart rate.
    float GetStageWatts(std::int16_t index) const;

    bool IsInCooldown() override { return inCooldown_; }

protected:
    // False without a protocol, and for a force protocol on a version-3
    // ergometer, which has no constant force.
    bool BeginProtocol() override;
    bool StepSecond() override;
    // {7, mean heart rate} passed, {10, 0} failed.
    TestParams::Message GetFinalStatus() override;

private:
    struct Unit {
        std::int32_t least;    // version-3 minimum; 0: none
        std::int32_t largest;  // refused above
    };
    Unit WorkloadUnit() const;
    void SendInUnit(std::int32_t workload);
    int Second() const { return building_.Second; }
    std::int32_t MeanHeartRate() const { return MeanHeartRateOrZero(); }
    float WattsOfEndingStep() const;
    void EndStep();

    const CIxoRampProtocol* protocol_;
    int maxHeartRate_;
    std::int32_t currentWorkload_ = 0;
    std::int32_t lastRequest_ = 0;  // before the raise to the version-3 minimum
    bool restrictionPending_ = true;
    bool inWarmup_ = false;
    bool inCooldown_ = false;
    int cooldownEnd_ = -1;
    std::uint32_t stagePower_[3] = {};
    std::uint32_t stageHeartRate_[3] = {};
    float stageWatts_[3] = {};
};
