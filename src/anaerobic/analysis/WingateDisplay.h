#pragma once
// What the Wingate analysis window shows of one single-bout anaerobic test,
// as texts and curves, apart from the widgets: the weights in the chosen
// units, the indices, the 5-s table, and the power and cadence curves with
// their axis ranges and the fastest pedalling.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "anaerobic/analysis/TesvalZorqAnalysisCalculator.h"
#include "anaerobic/analysis/ZorqSeries.h"
#include "base/ChartPoint.h"
#include "base/ChartRange.h"

class CIxoTesvalZorqAnalysis;

namespace wingate_display {

// `range` reaching out to `value` as well.
inline ChartRange Widened(ChartRange range, double value) {
    return {std::min(range.min, value), std::max(range.max, value)};
}

// The person's weight in whole kilograms and the weight in the test, in
// kilograms or pounds; a weight of 0 shows as 1. Every per-kg value is divided
// by `test` (per pound in pound units); a test stored without a weight has
// none: its weight in the test and its per-kg values show kZorqNoValue, and
// its power curves are drawn in W.
struct Weights {
    float profile = 1;
    float test = 1;
    bool testKnown = true;
};
Weights DisplayWeights(int32_t personGrams, double testGrams, bool metricUnits);
// The weight in the test as shown: whole units, or kZorqNoValue without one.
std::string TestWeightText(const Weights& weights, int precision);
// A language text naming a stretch: its two "%s" become the stretch's start
// and end in s, one decimal each.
std::string StretchText(const std::string& format, const ZorqStretch& stretch);
// The brake weight in kilograms or pounds.
double DisplayBrakeWeight(int32_t grams, bool metricUnits);
// Centimetres, or feet and inches ("5' 11\"") in pound units.
std::string HeightText(int32_t cm, bool metricUnits, int precision);

// The analysis's results, each held as a float as the window has always
// shown them. Reading throws EAnalysisNotDone before any is kept.
struct Indices {
    float peak = 0, mean = 0, minimum = 0, drop = 0, dropRate = 0, dropPercent = 0, timeAtPeak = 0,
          decline = 0;
};
Indices ReadIndices(const CIxoTesvalZorqAnalysis& analysis);

// The index edits' texts, per-kg values divided by the test's weight.
struct IndexTexts {
    std::string peak, peakPerKg, mean, meanPerKg, minimum, minimumPerKg, drop, dropPerKg, dropRate,
        dropRatePerKg, dropPercent, timeAtPeakMs, decline;
};
IndexTexts FormatIndices(const Indices& indices, const Weights& weights);

// A row of the 5-s table: "0...5", W, W per kg ("-" in both for no power), rpm.
struct FiveSecondRow {
    std::string time, power, powerPerKg, cadence;
};
std::vector<FiveSecondRow> FiveSecondRows(const SecondTable& fiveSecondTable, const Weights& weights);

// The fastest pedalling after the start; of equal cadences the later pulse.
struct FastestPulse {
    double cadence = 0, time = 0, power = 0;
};
struct Curves {
    std::vector<ChartPoint> power;         // per pulse, W per kg
    std::vector<ChartPoint> powerAverage;  // 1-s average, W per kg, none below 0
    std::vector<ChartPoint> cadence;       // per pulse, rpm
    FastestPulse fastest;
    // Empty for a curve without points.
    std::optional<ChartRange> powerTime, powerValue, cadenceTime, cadenceValue;
};
Curves BuildCurves(const std::vector<SeriesPoint>& pulses, const std::vector<SeriesPoint>& averages,
                   float testWeight);

// The same without keeping the points: each is handed to `add(curve, point)`
// as it is made, so a window fills its chart's own lists with no list between
// (a whole bout's curves are millions of bytes). The result holds the fastest
// pulse and the ranges, and no points.
enum class Curve { Power, PowerAverage, Cadence };
template <class Add>
Curves DrawCurves(const std::vector<SeriesPoint>& pulses, const std::vector<SeriesPoint>& averages,
                  float testWeight, Add&& add) {
    Curves curves;
    ChartRange time, cadence, average;
    bool anyPulse = false;
    for (const SeriesPoint& p : pulses) {
        add(Curve::Power, ChartPoint{p.Time, p.Power / testWeight});
        add(Curve::Cadence, ChartPoint{p.Time, p.Cadence});
        time = anyPulse ? Widened(time, p.Time) : ChartRange{p.Time, p.Time};
        cadence = anyPulse ? Widened(cadence, p.Cadence) : ChartRange{p.Cadence, p.Cadence};
        anyPulse = true;
        // Of equal cadences the later pulse is the one shown; the start itself never counts.
        if (p.Time > 0 && p.Cadence >= curves.fastest.cadence) curves.fastest = {p.Cadence, p.Time, p.Power};
    }
    bool anyAverage = false;
    for (const SeriesPoint& a : averages) {
        const double value = a.Power / testWeight;
        if (!(value >= 0)) continue;
        add(Curve::PowerAverage, ChartPoint{a.Time, value});
        average = anyAverage ? Widened(average, value) : ChartRange{value, value};
        anyAverage = true;
    }
    const double last = !averages.empty() ? averages.back().Time : !pulses.empty() ? pulses.back().Time : 0;
    if (!pulses.empty()) {
        curves.powerTime = ChartRange{time.min - 1, last + 1};
        curves.cadenceTime = ChartRange{time.min - 0.2, last + 0.2};
        curves.cadenceValue = ChartRange{cadence.min - 10, std::trunc(cadence.max) + 10};
    }
    if (anyAverage) curves.powerValue = ChartRange{average.min - 1, average.max + 1};
    return curves;
}

// The texts of the fastest pulse: rpm, ms after the start, W.
struct FastestTexts {
    std::string cadence, timeMs, power;
};
FastestTexts FormatFastest(const FastestPulse& fastest);

}  // namespace wingate_display
