#pragma once
// The YMCA submaximal test: three stages of three minutes, the first by sex,
// each later one chosen from the heart rate at the end of the stage before.
// A high heart rate after stage 1 ends the test after stage 2. With the
// cool-down setting on, one minute of cool-down follows. Workloads in kpm/min.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "exercise/frame/Test.h"

class YMCATest : public Test {
public:
    static constexpr unsigned kMaxWorkload = 1350;  // kpm/min
    // The second at which stage 3's heart rate is taken.
    static constexpr int kStage3End = 540;

    // Whether the samples of a run (index = second) reach the end of stage 3:
    // a test stopped a second short of it has no stage-3 heart rate.
    static bool PassedStage3(const std::vector<TestParams::TestData>& samples);

    // women: non-zero for a woman. Whether a cool-down runs is decided at its
    // time (Test::SetDecisions).
    YMCATest(const std::string& portName, int rpmRef, int women, bool cooldown, BikeSource bikes = {});

    // Sends any workload up to kMaxWorkload, at any time.
    bool SetWorkload(std::uint32_t kpmPerMinute);
    // Stage 1 to 3; 0 for any other number and for a stage not begun.
    std::uint32_t GetStageWorkload(std::int16_t stage) const;
    // Stage 1 to 3; 0 for any other number, for a stage not ended and for a
    // stage whose last 15 seconds read too little heart rate.
    std::int32_t GetStageHeartRate(std::int16_t stage) const;
    // The workload of the stage that begins at the current second; after a
    // stage without a heart rate the table's lightest one.
    std::uint32_t ChooseStageWorkload() const;
    // The protocol's table: stage 2 by the heart rate that ended stage 1, stage 3
    // by the stage 2 workload and the heart rate that ended stage 2 (0 for a
    // stage 2 workload the table does not know).
    static std::uint32_t SecondStageWorkload(bool woman, std::uint32_t heartRate);
    static std::uint32_t ThirdStageWorkload(bool woman, std::uint32_t secondStage, std::uint32_t heartRate);

    bool IsInCooldown() override { return inCooldown_; }

protected:
    bool BeginProtocol() override;
    bool StepSecond() override;
    TestParams::Message GetFinalStatus() override;

private:
    std::uint32_t FirstStageWorkload() const { return women_ ? 150 : 300; }
    // Takes the heart rate of the stage that ends now.
    void EndStage(int stage);
    void BeginStage(int stage);
    // True when the test is over.
    bool EndMainPhase();

    const std::int32_t women_;
    std::int32_t lastStageHeartRate_ = 0;
    std::array<std::uint32_t, 3> stageWorkloads_{};
    std::array<std::int32_t, 3> stageHeartRates_{};
    std::int32_t cooldownEnd_ = -1;
    bool finishAfterStage2_ = false;
    bool inCooldown_ = false;
};
