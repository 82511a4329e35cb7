#pragma once
// The single-stage submaximal Astrand cycle test: one workload in kpm/min for a
// nominal six minutes, lengthened by whole minutes until the heart rate of the
// last minute is steady, with an optional automatic workload control in the
// first three minutes and an optional one-minute cooldown. The test only
// proposes increases; its window asks the operator and calls SetWorkload.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "exercise/frame/Test.h"

class AstrandTest : public Test {
public:
    static constexpr unsigned kNominalDuration = 360;
    static constexpr int kMinimumWorkload = 300;

    AstrandTest(const std::string& portName, int rpmRef, int women, int age, bool automatic, bool cooldown,
                BikeSource bikes = {});

    // False, changing nothing, after second D - 180 or for a value off the
    // sex's grid (300 to its maximum in its step).
    bool SetWorkload(int kpm);
    int GetWorkload() const { return workload_; }
    static void GetTargetHrBand(int& low, int& high, int women, int workload);
    // Before the last three minutes: back to second 0 with the nominal length.
    // In them: back to D - 180, the length kept. At or after D: nothing.
    // Answers the current second.
    unsigned Reset();
    void ExtendDuration() { duration_ += 60; }
    // Cuts an increase that would pass the sex's maximum; false when it did.
    bool LimitIncrease(int& increase) const;
    unsigned GetDuration() const { return duration_; }

    bool IsInCooldown() override { return cooldownRunning_; }

protected:
    bool BeginProtocol() override;
    bool StepSecond() override;
    TestParams::Message GetFinalStatus() override;

private:
    struct Thresholds {
        int t1, t2, t3, t4, t5;
    };
    Thresholds ThresholdsForAge() const;
    int MaximumWorkload() const { return women_ ? 900 : 1500; }
    int WorkloadStep() const { return women_ ? 75 : 150; }
    // The automatic control's heart rate of the five seconds before a
    // decision second: the mean of those that read one, none with fewer than 3.
    std::optional<int> ControlHeartRate(unsigned decisionSecond) const;
    void RunAutomaticControl(unsigned t);
    void Propose(int increase);
    void EndControl();
    // Returns what StepSecond answers after an acceptance.
    bool Accept(unsigned t, int mean, bool fromFiveSecondCheck);

    const int women_;
    unsigned duration_ = kNominalDuration;
    int referenceHr_ = 0;  // 0: no heart rate
    int workload_ = kMinimumWorkload;
    const int age_;
    bool extended_ = false;
    int meanCount_ = 0;
    std::vector<int> fiveSecondMeans_;  // 0 where the mean had no value
    int bandLow_ = 0;
    int bandHigh_ = 0;
    bool cooldownRunning_ = false;
    static constexpr unsigned kControlSeconds = 5;
    static constexpr int kLeastControlSeconds = 3;
    // The control's heart rates H1 to H3 of seconds 55-59, 115-119 and
    // 175-179, each taken at its decision; none without one.
    std::array<std::optional<int>, 3> minuteHr_{};
    bool controlActed_ = false;
    bool controlEnded_ = false;
    // Kept; the decisions (Test::SetDecisions) say when the control runs.
    [[maybe_unused]] const bool automatic_;
};
