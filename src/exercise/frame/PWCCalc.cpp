#include "exercise/frame/PWCCalc.h"

#include "base/FormatSettings.h"

void PWCCalc::SetInputs(int stageDuration, int targetHeartRate, int startWorkload, int workloadIncrease,
                        double testDate, std::vector<TestParams::TestData> samples) {
    stageDuration_ = stageDuration;
    targetHeartRate_ = targetHeartRate;
    startWorkload_ = startWorkload;
    workloadIncrease_ = workloadIncrease;
    dateText_ = Format::Date(testDate);
    samples_ = std::move(samples);
}

double PWCCalc::Calculate() const {
    if (samples_.empty()) return 0;
    const TestParams::TestData& last = samples_.front();
    const int t = last.Second;
    // The end of the stage before the last one; the oldest sample when there is none.
    const TestParams::TestData* previous = &samples_.back();
    for (const auto& sample : samples_) {
        if (sample.Second == t - stageDuration_) {
            previous = &sample;
            break;
        }
    }
    if (previous->Second == t) return 0;
    const int previousWorkload = (t / stageDuration_ - 2) * workloadIncrease_ + startWorkload_;
    if (last.HeartRate == previous->HeartRate) return -1;
    return static_cast<double>(targetHeartRate_ - previous->HeartRate) / (last.HeartRate - previous->HeartRate) *
               workloadIncrease_ +
           previousWorkload;
}
