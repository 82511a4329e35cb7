#include "exercise/frame/PWCCalc.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "base/FormatSettings.h"
#include "exercise/frame/InterfaceVersion.h"
#include "exercise/frame/StageHeartRate.h"

namespace {

struct PwcReading {
    int heartRate = 0;
    int power = 0;
};
using PwcReadings = std::map<long long, PwcReading>;  // second -> what it read

// How far a stage's recorded power may lie from its workload, W, or a fifth of it.
constexpr long long kPwcPowerTolerance = 10;

// What a stage's last 15 seconds (within the stage) read.
struct PwcStageReading {
    std::optional<int> heartRate;  // the stage heart rate
    std::optional<int> power;      // W, the mean of the seconds that read a power
};

// The heart rate of the seconds from..to, as the run takes it, and the power
// of those from powerFrom on (within the stage: not the one before it).
// `stageEnd` is where the stage ended, none for the stage the test stopped in.
PwcStageReading ReadPwcStage(const PwcReadings& readings, long long from, long long to, long long powerFrom,
                       std::optional<long long> stageEnd) {
    std::vector<int> heartRates;
    long long powerSum = 0;
    long long powerCount = 0;
    for (auto it = readings.lower_bound(from); it != readings.end() && it->first <= to; ++it) {
        heartRates.push_back(it->second.heartRate);
        if (it->first >= powerFrom && it->second.power > 0) {
            powerSum += it->second.power;
            ++powerCount;
        }
    }
    PwcStageReading stage;
    stage.heartRate = StageHeartRate(heartRates);
    // A record holding a single sample at the stage end, and no other second
    // of the window, was stored a stage at a time: that sample is the stage's.
    const auto only = readings.lower_bound(from);
    if (stageEnd && heartRates.size() == 1 && only->first == *stageEnd && only->second.heartRate > 0)
        stage.heartRate = only->second.heartRate;
    if (powerCount > 0) stage.power = static_cast<int>(powerSum / powerCount);
    return stage;
}

}  // namespace

void PWCCalc::SetInputs(int stageDuration, int targetHeartRate, int startWorkload, int workloadIncrease,
                        double testDate, std::vector<TestParams::TestData> samples) {
    stageDuration_ = stageDuration;
    startWorkload_ = startWorkload;
    dateText_ = Format::Date(testDate);
    value_.reset();
    gap_ = ResultGap::TooFewPwcStages;
    stairs_ = {{1, startWorkload}};
    if (samples.empty() || stageDuration <= 0) return;

    PwcReadings readings;
    for (const auto& sample : samples)
        readings.emplace(sample.Second, PwcReading{sample.HeartRate, sample.Power});
    const long long lastSecond = readings.rbegin()->first;
    const long long duration = stageDuration;

    // Only a stage whose window holds samples can read anything; the others
    // read nothing and so held the load, and need no visit however many
    // stages a stored test holds.
    std::map<long long, PwcStageReading> stages;  // stage number -> its reading
    for (const auto& entry : readings) {
        const long long second = entry.first;
        for (long long stage = (std::max<long long>(second, 1) + duration - 1) / duration;
             stage * duration < second + kStageHeartRateSeconds && stage * duration <= lastSecond; ++stage)
            if (!stages.count(stage)) {
                const long long end = stage * duration;
                const long long from = end - kStageHeartRateSeconds + 1;
                stages[stage] = ReadPwcStage(readings, from, end, std::max(from, end - duration + 1), end);
            }
    }
    // The stage the test stopped in, for the stairs only: it completed nothing.
    const long long running = lastSecond / duration + 1;
    const bool stoppedWithinStage = lastSecond % duration != 0;
    if (stoppedWithinStage) {
        const long long from = lastSecond - kStageHeartRateSeconds + 1;
        stages[running] =
            ReadPwcStage(readings, from, lastSecond, std::max(from, (running - 1) * duration + 1), std::nullopt);
    }

    const auto readingOf = [&stages](long long stage) {
        const auto it = stages.find(stage);
        return it == stages.end() ? PwcStageReading{} : it->second;
    };
    // Whether the stage after `stage`, at `workload`, ran one increase higher:
    // which of the two workloads its recorded power lies at. A version-3
    // ergometer brakes the least load for any workload below it.
    const auto raisedAfter = [&](long long stage, long long workload) {
        const bool replay = readingOf(stage).heartRate.has_value();
        const std::optional<int> power = readingOf(stage + 1).power;
        const auto braked = [](long long watts) {
            return std::max(watts, static_cast<long long>(kVersion3LeastWatts));
        };
        const long long held = braked(workload);
        const long long raised = braked(workload + workloadIncrease);
        if (!power || raised == held) return replay;
        const long long fromHeld = std::llabs(*power - held);
        const long long fromRaised = std::llabs(*power - raised);
        // A power at neither (no load followed, or a record not of the run) tells nothing.
        if (std::min(fromHeld, fromRaised) > std::max(kPwcPowerTolerance, std::max(held, raised) / 5))
            return replay;
        return fromRaised < fromHeld;
    };

    // Wide enough for whatever a stored test holds, however many stages.
    struct Point {
        long long heartRate;
        long long workload;
    };
    std::optional<Point> before;
    std::optional<Point> latest;
    long long workload = startWorkload;
    long long previous = 0;  // the stage visited last; 0: none yet
    for (const auto& [stage, reading] : stages) {
        // Between two visited stages only the first decision can raise: the
        // stages in between read nothing.
        if (previous > 0 && raisedAfter(previous, workload)) {
            workload += workloadIncrease;
            stairs_[previous + 1] = workload;
        }
        previous = stage;
        const bool completed = !(stoppedWithinStage && stage == running);
        if (!completed || !reading.heartRate) continue;
        before = latest;
        latest = Point{*reading.heartRate, workload};
    }
    if (!before) return;
    if (latest->heartRate == before->heartRate) {
        gap_ = ResultGap::EqualPwcHeartRates;
        return;
    }
    gap_ = ResultGap::None;
    value_ = static_cast<double>(latest->workload - before->workload) *
                 (targetHeartRate - before->heartRate) / (latest->heartRate - before->heartRate) +
             before->workload;
}

long long PWCCalc::WorkloadAt(int second) const {
    if (stageDuration_ <= 0) return startWorkload_;
    const long long stage = std::max(second, 0) / stageDuration_ + 1;
    return std::prev(stairs_.upper_bound(stage))->second;
}
