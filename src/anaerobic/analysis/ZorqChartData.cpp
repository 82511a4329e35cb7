/*
 * Turns bout analyses into plain point lists and axis ranges. BuildSummaryPoints walks the bouts
 * twice, first to choose what x means, then to fill the four series and the values their ranges
 * come from. AppendBoutCurves adds to the BoutCurves it is given and reads its start time from
 * what is already there, so the order of calls is the order along the time axis. Powers are
 * divided by displayWeight, which must not be zero; cadences stay as they are.
 */
#include "anaerobic/analysis/ZorqChartData.h"

#include <algorithm>
#include <cmath>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "data/anaerobic/IxoTesvalZorqTest.h"

namespace zorq_charts {
namespace {

// Values from 4 to 10 give a margin of 0.9 and the range 3.1 to 10.9. A single value gives a range
// of no width, which Drawable can widen.
ChartRange WithMargins(const std::vector<double>& values) {
    if (values.empty()) return {};
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const double margin = 0.15 * (*hi - *lo);
    return {*lo - margin, *hi + margin};
}

void AppendFrom(const std::vector<SeriesPoint>& points, double offset, double displayWeight,
                std::vector<ChartPoint>& power, std::vector<ChartPoint>& cadence) {
    // Room for the bout at once, growing as a vector grows, so that ten bouts
    // are not copied ten times.
    for (auto* list : {&power, &cadence})
        if (list->capacity() < list->size() + points.size())
            list->reserve(std::max(2 * list->capacity(), list->size() + points.size()));
    for (const SeriesPoint& p : points) {
        // Tests the bout's own time, before the offset is added; a skipped point is missing from
        // both lists, so power and cadence stay in step.
        if (p.Time < 0) continue;
        power.push_back({p.Time + offset, p.Power / displayWeight});
        cadence.push_back({p.Time + offset, p.Cadence});
    }
}

}  // namespace

SummaryPoints BuildSummaryPoints(const CIxoTesvalZorqAnalysis& analysis, double displayWeight) {
    SummaryPoints summary;
    double previous = 0;
    for (int b = 0; b < analysis.BoutAnalysisCount(); ++b) {
        const double weight = analysis.GetBoutAnalysis(b).GetBout()->GetBrakeWeight();
        // Weights 5, 5, 6 switch to bout numbers; 5, 6, 5 do not, as only neighbours are compared.
        // Bouts without results count here too.
        if (weight == previous) summary.boutNumberMode = true;
        previous = weight;
    }
    std::vector<double> xs, ys;
    for (int b = 0; b < analysis.BoutAnalysisCount(); ++b) {
        const CIxoTesvalZorqBoutAnalysis& bout = analysis.GetBoutAnalysis(b);
        if (!bout.IsAnalysed()) continue;
        // The number comes from the bout's position, so a bout left out leaves a gap: 1, 3.
        const double x = summary.boutNumberMode ? b + 1 : bout.GetBout()->GetBrakeWeight();
        // Must keep the order of SummarySeries, as the index s picks both the value and the
        // series.
        const std::array<double, kSummarySeriesCount> values = {
            static_cast<double>(bout.GetPeakPower()), static_cast<double>(bout.GetMeanPower()),
            static_cast<double>(bout.GetMinPower()), static_cast<double>(bout.GetPowerDrop())};
        for (int s = 0; s < kSummarySeriesCount; ++s) {
            const double y = values[s] / displayWeight;
            summary.series[s].push_back({x, y});
            xs.push_back(x);
            ys.push_back(y);
        }
    }
    summary.x = WithMargins(xs);
    summary.y = WithMargins(ys);
    return summary;
}

// A single bout at 7.5 kg comes in as 7.5 to 7.5 and is drawn from 6.5 to 8.5.
ChartRange Drawable(ChartRange range) {
    if (range.max > range.min) return range;
    return {range.min - 1, range.max + 1};
}

void AppendBoutCurves(BoutCurves& curves, const CIxoTesvalZorqBoutAnalysis& bout, double displayWeight) {
    const auto& averageCadence = curves.cadence[kAverageCurve];
    // Taken as a copy before the loop, which lengthens this very list; all four curves of the bout
    // thus shift by the same time. If the average ends at 30 s, a point at 2 s is placed at 32 s.
    const double offset = averageCadence.empty() ? 0 : averageCadence.back().x;
    const std::vector<SeriesPoint>* series[kCurveCount] = {&bout.GetPulseSeries(), &bout.GetAverageSeries(),
                                                           &bout.GetFlywheelSeries(), &bout.GetCrankSeries()};
    for (size_t c = 0; c < kCurveCount; ++c)
        AppendFrom(*series[c], offset, displayWeight, curves.power[c], curves.cadence[c]);
}

// A largest cadence of 118.7 gives 128, and an empty curve gives 10.
double CadenceAxisMax(const BoutCurves& curves) {
    double largest = 0;
    for (const ChartPoint& p : curves.cadence[kAverageCurve]) largest = std::max(largest, p.y);
    return std::trunc(largest) + 10;
}

// With the peak at 3.5 s, a point at 2 s lands at -1.5. Points before the peak are kept, so the
// curves of several bouts line up at 0.
std::vector<ChartPoint> TimeToPeakPoints(const CIxoTesvalZorqBoutAnalysis& bout, double displayWeight) {
    const double peakTime = static_cast<double>(bout.GetTimeAtPeakPower());
    std::vector<ChartPoint> points;
    for (const SeriesPoint& p : bout.GetAverageSeries())
        points.push_back({p.Time - peakTime, p.Power / displayWeight});
    return points;
}

// The colours repeat after eight bouts, so index 8 has the colour of index 0; b must not be
// negative.
unsigned BoutColour(int b) {
    static constexpr std::array<unsigned, 8> kColours = {0x0076EC, 0x75BAFF, 0x96EB92, 0x29BF22,
                                                         0xFF5706, 0xFF0000, 0x800000, 0x000000};
    return kColours[static_cast<size_t>(b % 8)];
}

}  // namespace zorq_charts
