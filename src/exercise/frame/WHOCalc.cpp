/*
 * Extends the line from the mean of levels 1 and 2 through level 3 to the maximal heart rate, and
 * converts the workload found there to uptake per kg. SetPerson and SetLevels must come before
 * Calculate, which leaves the workload for GetMaxWorkload.
 */
#include "exercise/frame/WHOCalc.h"

#include <cmath>

void WHOCalc::SetPerson(int age, int maxHeartRate, float weightKg) {
    age_ = age;
    maxHeartRate_ = maxHeartRate;
    weight_ = weightKg;
}

void WHOCalc::SetLevels(int rate1, int rate2, int rate3, int power1, int power2, int power3) {
    rate1_ = rate1;
    rate2_ = rate2;
    rate3_ = rate3;
    power1_ = power1;
    power2_ = power2;
    power3_ = power3;
}

float WHOCalc::Calculate() {
    vo2max_ = -1;
    // The line runs from the mean of levels 1 and 2 to level 3.
    const float dP = static_cast<float>(ThreeLevelStep(power1_, power2_, power3_));
    const float dR = static_cast<float>(ThreeLevelStep(rate1_, rate2_, rate3_));
    if (dR == 0) return vo2max_;  // the workload is left as it was

    // Rates 100, 120, 140 and powers 50, 100, 150 W give dR 30 and dP 75; a maximum of 180 bpm
    // adds 40 * 75 / 30 = 100 W, so 250 W.
    const float increment = static_cast<float>(maxHeartRate_ - rate3_) * dP / dR;
    maxWorkload_ = static_cast<float>(power3_) + increment;
    if (increment == 0 || dP == 0 || !std::isfinite(maxWorkload_)) return vo2max_;
    vo2max_ = VO2FromWorkload(maxWorkload_, weight_);
    return vo2max_;
}

float WHOCalc::VO2FromWorkload(float maxWorkload, float weightKg) {
    if (weightKg == 0) return -1;
    const float vo2 = static_cast<float>((maxWorkload * 12.48 + 217) / weightKg);
    return std::isfinite(vo2) ? vo2 : -1;
}

bool WHOCalc::Rises(int workloadStep, int heartRateStep) {
    if (heartRateStep > 0) return workloadStep >= 0;
    // Two negative steps also make a positive slope.
    return heartRateStep < 0 && workloadStep < 0;
}
