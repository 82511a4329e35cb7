/*
 * Extrapolates the completed stages of an incremental test to the maximal heart rate, giving a
 * maximal workload and an uptake. CalculateIncrementalResult sorts the stages first, then rejects
 * too few stages or a line that does not rise, and only then picks a formula by the number of
 * stages. Each early return records its gap, so a caller can tell why a value is missing. The two
 * small functions at the end read the stage list of a finished result.
 */
#include "exercise/frame/IncrementalResult.h"

#include "device/Flywheel.h"
#include "exercise/frame/WHOCalc.h"

namespace {

// The completed stages into `result`, and what the others lack.
void SortIncrementalStages(const CIxoRamp& t, IncrementalResult& result) {
    const float powers[] = {t.Power1, t.Power2, t.Power3};
    const int rates[] = {t.Rate1, t.Rate2, t.Rate3};
    bool noWorkload = false, noHeartRate = false;
    for (int i = 0; i < 3; ++i) {
        // Truncation comes before the test, so 0.9 W becomes 0 and the stage counts as lacking its
        // workload.
        const int power = Flywheel::TruncateToInt(powers[i]);
        if (power > 0 && rates[i] > 0) {
            // The original number is kept because a skipped stage shifts the positions in the
            // list; StageLeftOut depends on it.
            result.stages.push_back({i + 1, power, rates[i]});
            continue;
        }
        noWorkload = noWorkload || power <= 0;
        noHeartRate = noHeartRate || rates[i] <= 0;
    }
    result.lacking = noWorkload && noHeartRate ? StageLack::Both
                     : noWorkload              ? StageLack::Workload
                     : noHeartRate             ? StageLack::HeartRate
                                               : StageLack::Nothing;
}

// The step the line takes: three stages run from the mean of the first two
// (integer halves, as the three-level formula takes them) to the third.
struct Step {
    int power = 0;
    int heartRate = 0;
};

Step LineStep(const std::vector<IncrementalStage>& s) {
    if (s.size() == 3)
        return {WHOCalc::ThreeLevelStep(s[0].power, s[1].power, s[2].power),
                WHOCalc::ThreeLevelStep(s[0].heartRate, s[1].heartRate, s[2].heartRate)};
    return {s[1].power - s[0].power, s[1].heartRate - s[0].heartRate};
}

struct Line {
    float wmax = 0;
    // Negative means no uptake; only a value above 0 is passed on to the result.
    float vo2 = -1;
};

Line ThreeStages(const std::vector<IncrementalStage>& s, const CIxoRamp& t, int age) {
    WHOCalc calc;
    calc.SetPerson(age, t.MaxHeartRate, static_cast<float>(t.PersonWeight));
    calc.SetLevels(s[0].heartRate, s[1].heartRate, s[2].heartRate, s[0].power, s[1].power, s[2].power);
    const float vo2 = calc.Calculate();
    return {calc.GetMaxWorkload(), vo2};
}

Line TwoStages(const IncrementalStage& a, const IncrementalStage& b, const CIxoRamp& t) {
    const auto dP = static_cast<float>(b.power - a.power);
    const auto dR = static_cast<float>(b.heartRate - a.heartRate);
    // Runs the line on from the later stage: 100 W at 120 and 150 W at 140 with a maximum of 180
    // give 150 + 40 * 50 / 20 = 250 W. Dividing by dR relies on the caller having turned away a
    // flat heart rate.
    const float wmax =
        static_cast<float>(b.power) + static_cast<float>(t.MaxHeartRate - b.heartRate) * dP / dR;
    return {wmax, WHOCalc::VO2FromWorkload(wmax, static_cast<float>(t.PersonWeight))};
}

}  // namespace

IncrementalResult CalculateIncrementalResult(const CIxoRamp& test, int age) {
    IncrementalResult result;
    SortIncrementalStages(test, result);
    const auto& stages = result.stages;
    if (stages.size() < 2) {
        result.gap = IncrementalGap::TooFewStages;
        return result;
    }
    const Step step = LineStep(stages);
    if (!WHOCalc::Rises(step.power, step.heartRate)) {
        result.gap = IncrementalGap::HeartRateNotRising;
        return result;
    }

    const IncrementalStage& last = stages.back();
    Line line;
    // Must come before the formulas: with the last stage 150 W at 182, the one before 100 W at 162
    // and a maximum of 180, the line would give 145 W, less than was done. It also precedes the
    // equal-workload case, so such a test still gets an uptake.
    if (last.heartRate >= test.MaxHeartRate) {
        line.wmax = static_cast<float>(last.power);
        line.vo2 = WHOCalc::VO2FromWorkload(line.wmax, static_cast<float>(test.PersonWeight));
    } else if (step.power == 0) {
        // The three-level formula adds nothing along a workload that did not
        // rise: Wmax is the last stage's, and the formula gives no uptake.
        result.wmax = last.power;
        result.gap = IncrementalGap::WorkloadNotRising;
        return result;
    } else if (stages.size() == 3) {
        line = ThreeStages(stages, test, age);
    } else {
        line = TwoStages(stages[0], stages[1], test);
    }
    result.wmax = Flywheel::TruncateToInt(line.wmax);
    if (line.vo2 > 0) result.vo2mlkgmin = line.vo2;
    return result;
}

bool HasClassifiableStages(const IncrementalResult& result) { return result.stages.size() == 3; }

std::optional<int> StageLeftOut(const IncrementalResult& result) {
    // Stages 1 and 3 give 6 - 1 - 3 = 2, the missing one.
    if (result.stages.size() != 2) return std::nullopt;
    // The numbers 1, 2 and 3 add up to 6.
    return 6 - result.stages[0].number - result.stages[1].number;
}
