#pragma once
// The YMCA test as the R40E ergometer runs it: three stages of 180 s, the
// 15-sample mean heart rate at the end of each, and an end after stage 2 when
// stage 1 ended above 110 bpm. The stage workloads are not read from the
// stream but chosen from the protocol's table, as the ergometer chooses them.
#include "guided/TesvalR40Test.h"

class TesvalR40YmcaTest : public TesvalR40Test {
public:
    static constexpr int kStageSeconds = 180;
    static constexpr int kEarlyFinishAbove = 110;

    explicit TesvalR40YmcaTest(int women);

    // The workload (kpm/min) of the stage that begins at `second`, from the
    // heart rate that ended the stage before.
    int GetNextWorkload(int second) const;
    int StageHeartRate(int stage) const;  // 1 to 3; 0 until taken
    int StageWorkload(int stage) const;   // 2 or 3; 0 until chosen
    bool EndsAfterStage2() const { return endAfterStage2_; }

    // Stores the test as a YMCA test through `manager`, samples newest first.
    Saved SaveTest(CIxoPerson& person, int maxHeartRate, const std::string& supervisor,
                   const std::string& additionalInfo, CIxoBDataManager& manager) const;

protected:
    // The workload argument is not read.
    bool StepSecond(int second, int workload) override;
    TestParams::Message GetFinalStatus() override;
    void HandleMessage(const TestParams::Message& message, std::string& text, bool& newRow) override;

private:
    // The stage heart rate of `second`; 0 without one, which the window is told.
    int TakeStageHeartRate(int second);

    int stageHr_ = 0;
    int workload2_ = 0;
    int workload3_ = 0;
    int hr1_ = 0, hr2_ = 0, hr3_ = 0;
    bool endAfterStage2_ = false;
};
