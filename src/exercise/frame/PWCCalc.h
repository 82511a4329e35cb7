#pragma once
// Physical working capacity: the workload in W at the target heart rate,
// interpolated between the last two stages of a stepped test.
#include <string>
#include <vector>

#include "data/TestParams.h"

class PWCCalc {
public:
    // samples newest first, as stored tests come back from the database.
    void SetInputs(int stageDuration, int targetHeartRate, int startWorkload, int workloadIncrease, double testDate,
                   std::vector<TestParams::TestData> samples);

    // 0 without samples or without an earlier stage; -1 when both stages end on
    // the same heart rate.
    double Calculate() const;

private:
    int stageDuration_ = 0;
    int targetHeartRate_ = 0;
    int startWorkload_ = 0;
    int workloadIncrease_ = 0;
    std::string dateText_;
    std::vector<TestParams::TestData> samples_;
};
