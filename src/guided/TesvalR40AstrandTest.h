#pragma once
// The Astrand test as the R40E ergometer runs it: the workload of second 180
// is the test workload, a record every full minute, from second 360 on a
// steady-state check every fifth second (the last 15 samples against the 15
// ending five samples earlier, at most 4 bpm apart; a mean without a heart
// rate is never steady), and the accepted heart rate judged against the
// target band of the test workload. Workloads in kpm/min.
#include "guided/TesvalR40Test.h"

class TesvalR40AstrandTest : public TesvalR40Test {
public:
    static constexpr int kDuration = 360;
    static constexpr int kLockSecond = kDuration - 180;
    static constexpr int kStartWorkload = 300;
    static constexpr int kTolerance = 4;

    // `women` chooses the band table; the age is kept with the test.
    TesvalR40AstrandTest(int women, int age);

    // The heart rate of the 15 samples that end five samples before the last,
    // as GetMeanHeartRate; 0 with fewer than 20 or without one.
    int GetPreviousMeanHeartRate() const;
    int LockedWorkload() const { return workload_; }
    int AcceptedHeartRate() const { return acceptedHr_; }
    int Age() const { return age_; }

    // Stores the test as an Astrand test through `manager`, samples newest first.
    Saved SaveTest(CIxoPerson& person, int maxHeartRate, const std::string& supervisor,
                   const std::string& additionalInfo, CIxoBDataManager& manager) const;

protected:
    bool StepSecond(int second, int workload) override;
    TestParams::Message GetFinalStatus() override;
    void HandleMessage(const TestParams::Message& message, std::string& text, bool& newRow) override;

private:
    const int age_;
    int acceptedHr_ = 0;
    int workload_ = kStartWorkload;
    std::vector<std::int32_t> workloads_;  // one per processed second
    bool notSteadyShown_ = false;
    bool missingShown_ = false;  // the last check's reason was a missing heart rate
    bool workloadChangeShown_ = false;
};
