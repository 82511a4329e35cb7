#pragma once
// Physical working capacity: the workload in W at the target heart rate of a
// stored stepped test, taken as its run takes it when the test ends: from the
// last two completed stages, each with its stage heart rate (StageHeartRate)
// and the workload of its own stage. A test stopped within a stage is taken
// at the stages it completed.
#include <optional>
#include <string>
#include <vector>

#include "data/TestParams.h"

class PWCCalc {
public:
    // samples in any order; stored tests come back newest first.
    void SetInputs(int stageDuration, int targetHeartRate, int startWorkload, int workloadIncrease, double testDate,
                   std::vector<TestParams::TestData> samples);

    // W; none without two completed stages with a heart rate, or when the two
    // stages' heart rates are equal. A stage without a stage heart rate (a
    // chest belt that read too little) held the workload in the run and is no
    // point of the line.
    std::optional<double> Calculate() const;

private:
    int stageDuration_ = 0;
    int targetHeartRate_ = 0;
    int startWorkload_ = 0;
    int workloadIncrease_ = 0;
    std::string dateText_;
    std::vector<TestParams::TestData> samples_;
};
