/*
 * Checks the levels of a stored test before extrapolating them, so that a missing figure comes
 * with its reason. Heart rates are checked first, then the rise of the line, then the uptake.
 */
#include "exercise/frame/WhoResult.h"

#include "device/Flywheel.h"
#include "exercise/frame/WHOCalc.h"

WhoResult CalculateWhoResult(const CIxoWHO& test, int age) {
    WhoResult result;
    if (test.Rate1 <= 0 || test.Rate2 <= 0 || test.Rate3 <= 0) {
        result.gap = ResultGap::LevelWithoutHeartRate;
        return result;
    }
    const int power1 = Flywheel::TruncateToInt(test.Power1);
    const int power2 = Flywheel::TruncateToInt(test.Power2);
    const int power3 = Flywheel::TruncateToInt(test.Power3);
    // These are the steps Calculate itself uses. A heart rate step of 0 ends here, so the
    // Calculate below always sets the workload that is read after it.
    if (!WHOCalc::Rises(WHOCalc::ThreeLevelStep(power1, power2, power3),
                        WHOCalc::ThreeLevelStep(test.Rate1, test.Rate2, test.Rate3))) {
        result.gap = ResultGap::HeartRateNotRising;
        return result;
    }
    WHOCalc calc;
    calc.SetPerson(age, test.MaxHeartRate, static_cast<float>(test.PersonWeight));
    calc.SetLevels(test.Rate1, test.Rate2, test.Rate3, power1, power2, power3);
    const float vo2 = calc.Calculate();
    result.maxWorkload = Flywheel::TruncateToInt(calc.GetMaxWorkload());
    if (vo2 > 0) {
        result.vo2mlkgmin = vo2;
        return result;
    }
    // Whether the levels alone give a value: any weight tells.
    WHOCalc weighed = calc;
    // The weight only divides the uptake, so 1 kg shows whether the levels alone would have given
    // a positive one.
    weighed.SetPerson(age, test.MaxHeartRate, 1);
    result.gap =
        test.PersonWeight <= 0 && weighed.Calculate() > 0 ? ResultGap::NoBodyWeight : ResultGap::NoUptake;
    return result;
}
