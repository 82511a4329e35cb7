#pragma once
// What the repeated-sprint window's charts plot, without the charting
// library: the summary points with their mode and axis ranges, the power and
// cadence curves of one bout or of all bouts one after another, and each
// bout's average power around its peak. Bouts without results are left out.
#include <array>
#include <vector>

#include "base/ChartPoint.h"
#include "base/ChartRange.h"

class CIxoTesvalZorqAnalysis;
class CIxoTesvalZorqBoutAnalysis;

namespace zorq_charts {

// The four summary series in this order.
enum SummarySeries { kPeak, kAverage, kMinimum, kDrop, kSummarySeriesCount };

struct SummaryPoints {
    // x is the bout number when two bouts in a row (the first against 0 kg)
    // have equal brake weights, else the brake weight.
    bool boutNumberMode = false;
    std::array<std::vector<ChartPoint>, kSummarySeriesCount> series;
    // 15 % of the span beyond the smallest and largest value each way.
    ChartRange x;
    ChartRange y;
};

// Power per `displayWeight` (kg or lb).
SummaryPoints BuildSummaryPoints(const CIxoTesvalZorqAnalysis& analysis, double displayWeight);

// A range to draw: an empty span widened by one unit each way, so a chart of
// one bout can be drawn.
ChartRange Drawable(ChartRange range);

// The curves of the power and cadence charts, x in s.
enum Curve { kPulse, kAverageCurve, kFlywheel, kCrank, kCurveCount };
struct BoutCurves {
    std::array<std::vector<ChartPoint>, kCurveCount> power;    // per displayWeight
    std::array<std::vector<ChartPoint>, kCurveCount> cadence;  // rpm
};

// Appends bout `bout`'s curves, starting where the average cadence curve
// ends (0 when empty); points at negative times are not drawn.
void AppendBoutCurves(BoutCurves& curves, const CIxoTesvalZorqBoutAnalysis& bout, double displayWeight);

// The cadence axis maximum: the largest average cadence truncated, plus 10.
double CadenceAxisMax(const BoutCurves& curves);

// The bout's average power per displayWeight against the time from its peak.
std::vector<ChartPoint> TimeToPeakPoints(const CIxoTesvalZorqBoutAnalysis& bout, double displayWeight);

// Line colour (0xRRGGBB) of bout index b on the time-to-peak chart.
unsigned BoutColour(int b);

}  // namespace zorq_charts
