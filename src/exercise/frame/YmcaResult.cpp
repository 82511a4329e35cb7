#include "exercise/frame/YmcaResult.h"

#include "device/Flywheel.h"
#include "exercise/frame/YMCACalc.h"

namespace {

// Above the table's highest value: not a result.
constexpr double kHighestValid = 5.1;  // l/min

}  // namespace

YmcaResult CalculateYmcaResult(const CIxoYMCA& test, int age, const std::string& sex) {
    YmcaResult result;
    const bool completed = test.Passed3 ? test.Rate2 > 0 && test.Rate3 > 0 : test.Rate1 > 0 && test.Rate2 > 0;
    if (!completed) return result;
    YMCACalc calc;
    calc.SetPerson(age, sex, test.MaxHeartRate);
    calc.SetStages(test.Rate1, test.Rate2, test.Rate3, test.Workload2, test.Workload3, test.Passed3);
    const float vo2 = calc.Calculate();
    result.maxWorkload = Flywheel::TruncateToInt(calc.GetMaxWorkload());
    if (vo2 > 0 && vo2 <= kHighestValid) result.vo2lmin = vo2;
    return result;
}
