/*
 * Turns one test's analysis into the texts and curve points a window shows, keeping no state
 * between calls. The weights come first: the test weight divides the indices, the 5-s powers and
 * the curves, and its known flag chooses between a per-weight figure and kZorqNoValue. Indices are
 * read as numbers and then formatted, while the curves come from the header's DrawCurves, whose
 * points are collected here.
 */
#include "anaerobic/analysis/WingateDisplay.h"

#include <algorithm>
#include <cmath>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqNoValue.h"
#include "anaerobic/analysis/ZorqStoredTest.h"
#include "base/FormatSettings.h"
#include "base/IxoConversions.h"
#include "base/TextFormat.h"

namespace wingate_display {
namespace {

std::string Num(double value, int precision, int decimals) {
    return Format::PrecisionNumber(value, precision, decimals);
}

}  // namespace

Weights DisplayWeights(int32_t personGrams, double testGrams, bool metricUnits) {
    // Integer division drops the odd grams: 72900 g gives 72, and anything under 1000 g gives 0,
    // which becomes 1 below.
    const int profileKg = personGrams / 1000;
    const double testKg = testGrams * 0.001;
    // The known flag is taken from the weight before 1 replaces a 0; that 1 keeps later divisions
    // from dividing by zero.
    Weights weights{static_cast<float>(profileKg == 0 ? 1 : profileKg),
                    static_cast<float>(testKg == 0 ? 1 : testKg), testKg != 0};
    if (!metricUnits) {
        weights.profile = static_cast<float>(weights.profile * kZorqPoundsPerKilogram);
        // Without a weight nothing is per pound: the curves stay in W.
        if (weights.testKnown) weights.test = static_cast<float>(weights.test * kZorqPoundsPerKilogram);
    }
    return weights;
}

std::string TestWeightText(const Weights& weights, int precision) {
    return weights.testKnown ? Num(weights.test, precision, 0) : kZorqNoValue;
}

std::string StretchText(const std::string& format, const ZorqStretch& stretch) {
    return FormatText(format, {Num(stretch.From, 5, 1), Num(stretch.To, 5, 1)});
}

double DisplayBrakeWeight(int32_t grams, bool metricUnits) {
    const double kg = grams * 0.001;
    return metricUnits ? kg : kg * kZorqPoundsPerKilogram;
}

std::string HeightText(int32_t cm, bool metricUnits, int precision) {
    if (metricUnits) return Num(cm, precision, 0);
    int feet = 0, inches = 0;
    CIxoConversions::CmToFeetInches(cm, feet, inches);
    return std::to_string(feet) + "' " + std::to_string(inches) + '"';
}

// After SetLimits on the analysis these are the stretch's values, not the whole bout's.
Indices ReadIndices(const CIxoTesvalZorqAnalysis& analysis) {
    Indices i;
    i.peak = static_cast<float>(analysis.GetPeakPower());
    i.mean = static_cast<float>(analysis.GetMeanPower());
    i.minimum = static_cast<float>(analysis.GetMinPower());
    i.drop = static_cast<float>(analysis.GetPowerDrop());
    i.dropRate = static_cast<float>(analysis.GetPowerDropRate());
    i.dropPercent = static_cast<float>(analysis.GetPowerDropPercent());
    i.timeAtPeak = static_cast<float>(analysis.GetTimeAtPeakPower());
    i.decline = static_cast<float>(analysis.GetDecline());
    return i;
}

IndexTexts FormatIndices(const Indices& i, const Weights& weights) {
    const float w = weights.test;
    const auto perKg = [&](float value, int decimals) {
        // 700 W at 70 kg gives 10; without the flag, a missing weight's 1 would pass plain watts
        // off as a per-kg value.
        return weights.testKnown ? Num(value / w, 6, decimals) : kZorqNoValue;
    };
    // Filled by position: the order must match the members of IndexTexts, which are all strings,
    // so a swap would still compile. The peak's time goes from s to ms, 1.25 becoming 1250.
    return {Num(i.peak, 6, 2),    perKg(i.peak, 2),         Num(i.mean, 6, 2),
            perKg(i.mean, 2),     Num(i.minimum, 6, 2),     perKg(i.minimum, 2),
            Num(i.drop, 6, 2),    perKg(i.drop, 2),         Num(i.dropRate, 6, 2),
            perKg(i.dropRate, 3), Num(i.dropPercent, 4, 2), Num(i.timeAtPeak * 1000, 7, 0),
            Num(i.decline, 7, 2)};
}

std::vector<FiveSecondRow> FiveSecondRows(const SecondTable& fiveSecondTable, const Weights& weights) {
    std::vector<FiveSecondRow> rows;
    rows.reserve(fiveSecondTable.size());
    for (const auto& [last, values] : fiveSecondTable) {
        const auto& [cadence, power] = values;
        // No power is tested before the weight, so such a row shows a dash even when the test has
        // no weight; its cadence is still shown.
        const bool hasPower = power > 0;
        const std::string perKg = !hasPower           ? "-"
                                  : weights.testKnown ? Num(power / weights.test, 6, 2)
                                                      : kZorqNoValue;
        // The table's key is the last second of its five, so 10 gives "5...10".
        rows.push_back({std::to_string(last - 5) + "..." + std::to_string(last),
                        hasPower ? Num(power, 6, 2) : "-", perKg, Num(cadence, 4, 0)});
    }
    return rows;
}

Curves BuildCurves(const std::vector<SeriesPoint>& pulses, const std::vector<SeriesPoint>& averages,
                   float testWeight) {
    std::vector<ChartPoint> power, powerAverage, cadence;
    power.reserve(pulses.size());
    cadence.reserve(pulses.size());
    // An upper bound, as DrawCurves skips averages below 0.
    powerAverage.reserve(averages.size());
    Curves curves = DrawCurves(pulses, averages, testWeight, [&](Curve curve, const ChartPoint& point) {
        (curve == Curve::Power ? power : curve == Curve::Cadence ? cadence : powerAverage).push_back(point);
    });
    // DrawCurves leaves its own point lists empty, so the collected ones are moved in once it has
    // returned.
    curves.power = std::move(power);
    curves.powerAverage = std::move(powerAverage);
    curves.cadence = std::move(cadence);
    return curves;
}

FastestTexts FormatFastest(const FastestPulse& fastest) {
    return {Num(fastest.cadence, 7, 2), Num(fastest.time * 1000, 7, 0), Num(fastest.power, 7, 2)};
}

}  // namespace wingate_display
