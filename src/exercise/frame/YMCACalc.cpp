/*
 * Draws a line of heart rate over workload through two stages, solves it for the maximal heart
 * rate, and reads uptake and energy from one table at that workload. SetPerson and SetStages must
 * precede Calculate; GetKcalPerMinute uses the workload that Calculate stored.
 */
#include "exercise/frame/YMCACalc.h"

#include <cmath>
#include <iterator>

namespace {

struct Breakpoint {
    float workload;  // kpm/min
    float vo2max;    // l/min
    float kcal;      // kcal/min
};

constexpr Breakpoint kTable[] = {
    {300, 0.9f, 4.5f}, {1050, 2.4f, 12}, {1350, 3.2f, 16}, {1650, 3.8f, 19}, {2100, 5.0f, 25},
};

// Slope and intercept of the line through (xa, ya) and (xb, yb); false when
// the line is vertical.
bool LineThrough(float xa, float ya, float xb, float yb, float& slope, float& intercept) {
    if (xa == xb) return false;
    slope = (ya - yb) / (xa - xb);
    intercept = ya - slope * xa;
    return std::isfinite(slope) && std::isfinite(intercept);
}

// The table column picked by `value`, interpolated on its segment; -1 outside (300, 2100).
float FromTable(float workload, float Breakpoint::*value) {
    // Written as a negated range test so that a workload that is not a number also gives -1. The
    // -1 that stands for no maximal workload falls out here too.
    if (!(workload > kTable[0].workload && workload < std::prev(std::end(kTable))->workload)) return -1;
    for (auto low = std::begin(kTable); std::next(low) != std::end(kTable); ++low) {
        const auto high = std::next(low);
        // Each segment includes its lower end only, so an inner breakpoint belongs to one segment.
        // A workload of 1200 lies between 1050 and 1350 and gives 2.8 l/min and 14 kcal/min.
        if (workload >= low->workload && workload < high->workload) {
            float slope = 0, intercept = 0;
            LineThrough(low->workload, (*low).*value, high->workload, (*high).*value, slope, intercept);
            return slope * workload + intercept;
        }
    }
    return -1;
}

}  // namespace

void YMCACalc::SetPerson(int age, const std::string& sex, int maxHeartRate) {
    age_ = age;
    sex_ = sex;
    maxHeartRate_ = maxHeartRate;
}

void YMCACalc::SetStages(int rate1, int rate2, int rate3, float workload2, float workload3, bool useStages2And3) {
    rate1_ = rate1;
    rate2_ = rate2;
    rate3_ = rate3;
    workload2_ = workload2;
    workload3_ = workload3;
    useStages2And3_ = useStages2And3;
}

float YMCACalc::Calculate() {
    // Stage 1 has no stored workload; it follows from the sex, so SetPerson decides the line
    // through stages 1 and 2.
    workload1_ = FirstStageWorkload(sex_);
    float slope = 0, intercept = 0;
    const bool line = useStages2And3_
        ? LineThrough(workload2_, static_cast<float>(rate2_), workload3_, static_cast<float>(rate3_), slope, intercept)
        : LineThrough(workload1_, static_cast<float>(rate1_), workload2_, static_cast<float>(rate2_), slope, intercept);
    // Reset before the line is judged, so that a failed calculation does not leave the result of
    // an earlier one.
    maxWorkload_ = -1;
    hasMaxWorkload_ = false;
    if (line && slope != 0) {
        // The line solved for workload. With 110 bpm at 300 and 130 bpm at 600, the slope is 1/15
        // and the intercept 90; a maximum of 170 bpm gives 80 * 15 = 1200 kpm/min. A slope of 0
        // would divide by zero.
        const float workload = (static_cast<float>(maxHeartRate_) - intercept) / slope;
        hasMaxWorkload_ = std::isfinite(workload);
        if (hasMaxWorkload_) maxWorkload_ = workload;
    }
    vo2max_ = VO2FromWorkload(maxWorkload_);
    return vo2max_;
}

float YMCACalc::VO2FromWorkload(float workload) const { return FromTable(workload, &Breakpoint::vo2max); }

float YMCACalc::GetKcalPerMinute() const { return FromTable(maxWorkload_, &Breakpoint::kcal); }
