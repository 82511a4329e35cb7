#pragma once
// The guided Åstrand test: one of nine workloads, changeable until 3:00, a
// heart rate typed every minute, and the end from the sixth minute on once
// two minutes differ by at most 4 bpm inside the workload's target band.
#include <array>
#include <string>
#include <vector>

#include "data/IxoTests.h"
#include "guided/GuidedScript.h"

class AstrandGuideView : public virtual GuidedView {
public:
    // The workload radio group: enabled or not, and its selected item.
    virtual void SetWorkloadChoice(bool enabled, int selected) = 0;
};

class GuidedAstrandScript : public GuidedScript {
public:
    static constexpr int kChoices = 9;
    static constexpr int kTolerance = 4;

    GuidedAstrandScript(AstrandGuideView& view, CIxoBDataManager& data, const CIxoPerson& person,
                        GuidedRunSettings run);

    // kpm/min: 300 + i × 150 for men, 300 + i × 75 for women.
    static std::array<int, kChoices> Workloads(bool man);
    // The radio items, lined up as the operator reads them.
    static std::vector<std::string> WorkloadTexts(bool man);
    bool Man() const { return man_; }

    // The operator picked another workload (allowed until 3:00).
    void SelectWorkload(int index);
    int Selected() const { return selected_; }
    int Minute() const { return minute_; }
    const std::vector<int>& HeartRates() const { return heartRates_; }
    const CIxoAstrand& Record() const { return record_; }
    int StoredTestId() const override { return record_.ID; }

protected:
    void StartTest() override;
    void AlarmReached(int minute, int second) override;

private:
    int HeartRate(int minute) const { return heartRates_[static_cast<size_t>(minute - 1)]; }
    int BandLow() const;
    bool InBand(int heartRate) const;
    void Prepare();
    void BeginEntry();
    void ReadMinute();
    void FinishTest();
    // One entry a second up to the end of the test, as the run windows store
    // it: each minute the workload its row shows (the one chosen at its
    // heart-rate entry), the last 15 s that of the last row.
    std::vector<int32_t> WorkloadPerSecond() const;

    AstrandGuideView& view_;
    const bool man_;
    const std::array<int, kChoices> workloads_;
    int selected_ = 0;
    int minute_ = 1;
    bool workloadFixed_ = false;
    // One per typed minute: a test that is never steady runs on, so the list grows.
    std::vector<int> heartRates_;
    int firstWorkload_ = 0;
    int currentWorkload_ = 0;
    std::vector<int> rowWorkloads_;  // the workload of each typed minute's row
    CIxoAstrand record_;
};
