#pragma once
// Physical working capacity: the workload in W at the target heart rate of a
// stored stepped test, taken as its run takes it when the test ends: from the
// last two completed stages, each with its stage heart rate (StageHeartRate)
// and the workload it ran at. A test stopped within a stage is taken at the
// stages it completed.
//
// Which stages held the load is read from the stored samples, not replayed
// from today's rule: a test recorded under an earlier rule raised its load
// after stages today's run holds at. A stage held the load when the next
// stage's recorded power lies at its workload rather than one increase
// higher; the workloads stay the protocol's (start + k x increase). Only
// where the power cannot tell (no power recorded, a power at neither
// workload, or a raise that stays within the least load a version-3
// ergometer brakes at) does today's rule decide: a stage without a stage
// heart rate held the load.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/TestParams.h"
#include "exercise/frame/ResultGap.h"

class PWCCalc {
public:
    // samples in any order; stored tests come back newest first. Computes
    // everything the getters answer.
    void SetInputs(int stageDuration, int targetHeartRate, int startWorkload, int workloadIncrease, double testDate,
                   std::vector<TestParams::TestData> samples);

    // W; none without two completed stages with a heart rate, or when the two
    // stages' heart rates are equal. A stage without a stage heart rate (a
    // chest belt that read too little) is no point of the line.
    std::optional<double> Calculate() const { return value_; }
    // Why Calculate gives none: TooFewPwcStages or EqualPwcHeartRates.
    ResultGap Gap() const { return gap_; }
    // The workload (W) the test ran at in `second`: the protocol's stairs,
    // held after a stage that held the load. The start workload without a
    // stage length.
    long long WorkloadAt(int second) const;

private:
    int stageDuration_ = 0;
    long long startWorkload_ = 0;
    std::string dateText_;
    std::optional<double> value_;
    ResultGap gap_ = ResultGap::None;
    // Stage number (1 the first) -> the workload from that stage on.
    std::map<long long, long long> stairs_;
};
