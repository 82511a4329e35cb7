#pragma once
// The guided WHO test: three levels of four minutes. Each level's workload is
// typed within the range proposed for the person's sex, weight and age; the
// heart rate is typed at 4, 8 and 12 minutes.
#include <array>
#include <string>

#include "data/IxoTests.h"
#include "guided/GuidedScript.h"
#include "guided/WhoPowerLimits.h"

class WhoGuideView : public virtual GuidedView {
public:
    // The proposed power range and heart-rate hint of each level.
    virtual void ShowLevelHints(const std::array<std::string, 3>& power,
                                const std::array<std::string, 3>& heartRate) = 0;
};

class GuidedWhoScript : public GuidedScript {
public:
    // Which entry is open: none, the heart rate or the workload.
    enum class EntryMode { None, HeartRate, Workload };

    // `today` is the day the age is counted to.
    GuidedWhoScript(WhoGuideView& view, CIxoBDataManager& data, const CIxoPerson& person,
                    GuidedRunSettings run, const WhoPowerLimits& menLimits, const WhoPowerLimits& womenLimits,
                    double today);

    // Fills the level hints of the view; the window calls it once it is built.
    void ShowTestInfo();
    // The pendulum force of a typed workload, "???" when it is no integer.
    std::string ForceOfTyped(const std::string& text) const;

    int Age() const { return age_; }
    int AgeGroup() const { return ageGroup_; }
    int WeightClass() const { return weightClass_; }
    const WhoPowerLimits::Levels& Limits() const { return limits_; }
    int Level() const { return level_; }
    const CIxoWHO& Record() const { return record_; }
    int StoredTestId() const override { return record_.ID; }

protected:
    void StartTest() override;
    void AlarmReached(int minute, int second) override;
    void StopTest() override;

private:
    int BaseHeartRate(int level) const { return 110 + 15 * level; }
    std::string HeartRateAdvice(int level) const;
    void SetEntryMode(EntryMode mode);
    bool ReadWorkload(int& watts);
    void ShowLevelRow(int level);
    void BeginWorkloadEntry(int level);
    void EndWorkloadEntry(int level, const std::string& comment);
    void BeginHeartRateEntry(const std::string& instruction);
    void FinishTest();

    WhoGuideView& view_;
    int age_ = 0;
    int ageGroup_ = 0;
    int weightClass_ = 0;
    WhoPowerLimits::Levels limits_{};
    int level_ = 1;
    int entryLow_ = 0, entryHigh_ = 0;
    std::array<int, 3> workloads_{};
    std::array<int, 3> heartRates_{};
    CIxoWHO record_;
};
