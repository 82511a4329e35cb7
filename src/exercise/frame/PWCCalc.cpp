#include "exercise/frame/PWCCalc.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/FormatSettings.h"
#include "exercise/frame/StageHeartRate.h"

namespace {

using HeartRates = std::map<int, int>;  // second -> bpm

// The stage heart rate of the sampled seconds end - 14 to end.
std::optional<int> StageEndHeartRate(const HeartRates& rates, int end) {
    std::vector<int> window;
    for (auto it = rates.lower_bound(end - kStageHeartRateSeconds + 1); it != rates.end() && it->first <= end;
         ++it)
        window.push_back(it->second);
    return StageHeartRate(window);
}

}  // namespace

void PWCCalc::SetInputs(int stageDuration, int targetHeartRate, int startWorkload, int workloadIncrease,
                        double testDate, std::vector<TestParams::TestData> samples) {
    stageDuration_ = stageDuration;
    targetHeartRate_ = targetHeartRate;
    startWorkload_ = startWorkload;
    workloadIncrease_ = workloadIncrease;
    dateText_ = Format::Date(testDate);
    samples_ = std::move(samples);
}

std::optional<double> PWCCalc::Calculate() const {
    if (samples_.empty() || stageDuration_ <= 0) return std::nullopt;
    HeartRates rates;
    for (const auto& sample : samples_) rates.emplace(sample.Second, sample.HeartRate);
    const long long lastSecond = rates.rbegin()->first;
    // Only a stage end with samples in its last 15 seconds can have a stage
    // heart rate; the others hold the workload, so they need no visit.
    std::set<long long> stageEnds;
    for (const auto& [second, rate] : rates) {
        const long long firstEnd =
            (std::max<long long>(second, 1) + stageDuration_ - 1) / stageDuration_ * stageDuration_;
        for (long long end = firstEnd;
             end < static_cast<long long>(second) + kStageHeartRateSeconds && end <= lastSecond;
             end += stageDuration_)
            stageEnds.insert(end);
    }

    // Wide enough for whatever a stored test holds, however many stages.
    struct Stage {
        long long heartRate;
        long long workload;
    };
    std::optional<Stage> before;
    std::optional<Stage> latest;
    long long workload = startWorkload_;
    for (const long long end : stageEnds) {
        const std::optional<int> heartRate = StageEndHeartRate(rates, static_cast<int>(end));
        if (!heartRate) continue;
        before = latest;
        latest = Stage{*heartRate, workload};
        workload += workloadIncrease_;
    }
    if (!before || latest->heartRate == before->heartRate) return std::nullopt;
    return static_cast<double>(latest->workload - before->workload) * (targetHeartRate_ - before->heartRate) /
               (latest->heartRate - before->heartRate) +
           before->workload;
}
