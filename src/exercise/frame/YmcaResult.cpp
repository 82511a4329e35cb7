/*
 * Turns a stored test into a maximal workload and an uptake, or a reason why the uptake is
 * missing. Passed3 picks the two stages checked here and is also handed to the calculation, so
 * both work on the same line.
 */
#include "exercise/frame/YmcaResult.h"

#include "device/Flywheel.h"
#include "exercise/frame/WHOCalc.h"
#include "exercise/frame/YMCACalc.h"

namespace {

// Above the table's highest value: not a result.
constexpr double kHighestValid = 5.1;  // l/min

}  // namespace

YmcaResult CalculateYmcaResult(const CIxoYMCA& test, int age, const std::string& sex) {
    YmcaResult result;
    // The line runs through stages 2 and 3, or 1 and 2 when the test ended after stage 2.
    const int rateFrom = test.Passed3 ? test.Rate2 : test.Rate1;
    const int rateTo = test.Passed3 ? test.Rate3 : test.Rate2;
    if (rateFrom <= 0 || rateTo <= 0) {
        result.gap = ResultGap::StageWithoutHeartRate;
        return result;
    }
    const float workloadFrom = test.Passed3 ? test.Workload2 : YMCACalc::FirstStageWorkload(sex);
    const float workloadTo = test.Passed3 ? test.Workload3 : test.Workload2;
    // The workload step is truncated to whole kpm/min, so a difference below 1 counts as equal
    // workloads, which pass only with a rising heart rate.
    if (!WHOCalc::Rises(Flywheel::TruncateToInt(workloadTo - workloadFrom), rateTo - rateFrom)) {
        result.gap = ResultGap::HeartRateNotRising;
        return result;
    }
    YMCACalc calc;
    calc.SetPerson(age, sex, test.MaxHeartRate);
    calc.SetStages(test.Rate1, test.Rate2, test.Rate3, test.Workload2, test.Workload3, test.Passed3);
    const float vo2 = calc.Calculate();
    // Filled before the uptake is judged: a workload of 2250 is reported although the table ends
    // at 2100 and the gap becomes OutOfTable.
    if (calc.HasMaxWorkload()) result.maxWorkload = Flywheel::TruncateToInt(calc.GetMaxWorkload());
    if (vo2 > 0 && vo2 <= kHighestValid)
        result.vo2lmin = vo2;
    else
        result.gap = ResultGap::OutOfTable;
    return result;
}
