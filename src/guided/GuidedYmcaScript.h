#pragma once
// The guided YMCA test: three stages of three minutes. The heart rate typed
// at 3:00 chooses the second stage's workload, the one at 6:00 the third's;
// the workload tree shows which range leads where. A first heart rate above
// 110 ends the test after stage 2; the operator may also stop before stage 3.
#include <array>
#include <string>

#include "data/IxoTests.h"
#include "guided/GuidedScript.h"

// The tree under the current pendulum force: heart-rate ranges and the force each leads to.
struct YmcaWorkloadTree {
    std::string current;
    std::string left, middle, right;
    std::string heartRateLeft, heartRateMiddle, heartRateRight;
    bool middleShown = true;  // women's trees have two branches
};

class YmcaGuideView : public virtual GuidedView {
public:
    virtual void ShowTree(const YmcaWorkloadTree& tree) = 0;
    // The branch taken (0 left, 1 middle, 2 right) shows greyed; the current force enabled.
    virtual void MarkBranchTaken(int branch) = 0;
    virtual void EnableStopButton(bool enabled) = 0;
};

class GuidedYmcaScript : public GuidedScript {
public:
    static constexpr int kEarlyEndAbove = 110;

    GuidedYmcaScript(YmcaGuideView& view, CIxoBDataManager& data, const CIxoPerson& person,
                     GuidedRunSettings run);

    int FirstStageWorkload() const { return man_ ? 300 : 150; }
    // The operator ends the test before the third stage.
    void StopBeforeThirdStage();
    const std::array<int, 3>& HeartRates() const { return heartRates_; }
    int Workload2() const { return workload2_; }
    int Workload3() const { return workload3_; }
    const CIxoYMCA& Record() const { return record_; }
    int StoredTestId() const override { return record_.ID; }

protected:
    void StartTest() override;
    void AlarmReached(int minute, int second) override;
    void StopTest() override;

private:
    int StageWorkload(int stage) const;
    // The tree of the stage to come after `current`; stage 2 after the first workload.
    void ShowTreeAfter(int current);
    void ChooseSecondStage();
    void ChooseThirdStage();
    void SetRateEntry(bool on);
    void ShowStageRow(int stage);
    void BeginEntry(int stage, const std::string& instruction);
    void Continue(const std::string& comment, int alarmMinute);
    void FinishTest();

    YmcaGuideView& view_;
    const bool man_;
    int entry_ = 0;
    int workload2_ = 0, workload3_ = 0;
    std::array<int, 3> heartRates_{};
    bool passed3_ = false;
    bool stopAllowed_ = false;
    CIxoYMCA record_;
};
