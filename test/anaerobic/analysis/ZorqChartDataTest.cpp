// What the repeated-sprint charts plot: the summary's mode and margins, the
// bouts laid one after another, the cadence axis and the bout colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqChartData.h"
#include "anaerobic/analysis/ZorqStoredTestSupport.h"

using namespace zorq_test;
using namespace zorq_charts;

namespace {

// The bouts differ in brake weight alone, so what changes between cases comes from the weights.
CIxoTesvalZorqTest TestWithWeights(const std::vector<double>& weights, int32_t seconds = 10) {
    CIxoTesvalZorqTest test;
    test.SamplingMagnets = 2692;
    for (double w : weights) test.AddBout(MakeBout(w, ConstantLog(kSteadyInterval, seconds), seconds));
    return test;
}

std::vector<double> Xs(const std::vector<ChartPoint>& points) {
    std::vector<double> xs;
    for (const ChartPoint& p : points) xs.push_back(p.x);
    return xs;
}

}  // namespace

// Weights serve as x only where they can tell the bouts apart; a repeated weight or a first bout
// at 0 kg switches to bout numbers. The margin on each side is 15 % of the span: weights 5 to 10
// give 0.75, hence 4.25 to 10.75, and bouts 1 to 3 give 0.3, hence 0.7 to 3.3.
TEST(ZorqChartData, SummaryPlotsByBrakeWeightOrByBoutNumber) {
    InertiaGuard inertia;
    struct Case {
        std::vector<double> weights;
        bool boutNumbers;
        std::vector<double> xs;
        ChartRange x;
    };
    const Case cases[] = {
        {{7.5, 7.5, 7.5}, true, {1, 2, 3}, {0.7, 3.3}},
        {{5, 7.5, 10}, false, {5, 7.5, 10}, {4.25, 10.75}},
        {{0, 5, 10}, true, {1, 2, 3}, {0.7, 3.3}},  // a first bout at 0 kg
        {{5, 10, 10}, true, {1, 2, 3}, {0.7, 3.3}},
    };
    for (const auto& c : cases) {
        auto test = TestWithWeights(c.weights);
        CIxoTesvalZorqAnalysis analysis(&test);
        const SummaryPoints summary = BuildSummaryPoints(analysis, 80);
        EXPECT_EQ(summary.boutNumberMode, c.boutNumbers) << c.weights[1];
        for (const auto& series : summary.series) EXPECT_EQ(Xs(series), c.xs) << c.weights[1];
        EXPECT_NEAR(summary.x.min, c.x.min, 1e-9) << c.weights[1];
        EXPECT_NEAR(summary.x.max, c.x.max, 1e-9) << c.weights[1];
        EXPECT_LT(summary.y.min, summary.y.max);
    }
}

TEST(ZorqChartData, SummaryValuesArePerDisplayWeightAndOneBoutHasAnEmptySpan) {
    InertiaGuard inertia;
    auto test = TestWithWeights({7.5});
    CIxoTesvalZorqAnalysis analysis(&test);
    const SummaryPoints summary = BuildSummaryPoints(analysis, 80);
    const auto& bout = analysis.GetBoutAnalysis(0);
    EXPECT_DOUBLE_EQ(summary.series[kPeak][0].y, static_cast<double>(bout.GetPeakPower()) / 80);
    EXPECT_DOUBLE_EQ(summary.series[kDrop][0].y, static_cast<double>(bout.GetPowerDrop()) / 80);
    // One bout spans nothing, so 15 % of the span adds no margin and both ends stay at 7.5.
    // Drawable widens such a range by 1 on each side, to 6.5 and 8.5, so that the axis has a
    // length.
    EXPECT_EQ(summary.x.min, summary.x.max);
    const ChartRange drawn = Drawable(summary.x);
    EXPECT_EQ(drawn.min, 6.5);
    EXPECT_EQ(drawn.max, 8.5);
}

TEST(ZorqChartData, AllBoutsFollowOneAnotherFromTheLastAverageTime) {
    InertiaGuard inertia;
    auto test = TestWithWeights({7.5, 7.5}, 30);
    CIxoTesvalZorqAnalysis analysis(&test);
    BoutCurves curves;
    AppendBoutCurves(curves, analysis.GetBoutAnalysis(0), 80);
    // The count and the end time have to be read before the second append, because both bouts go
    // into the same curves. The count is then the index of the second bout's first point.
    const size_t firstBoutPoints = curves.cadence[kAverageCurve].size();
    const double firstEnd = curves.cadence[kAverageCurve].back().x;
    AppendBoutCurves(curves, analysis.GetBoutAnalysis(1), 80);

    const auto second = analysis.GetBoutAnalysis(1).GetAverageSeries();
    // Points before the start, with negative times, are not drawn, so the second bout begins with
    // its first point at 0 s or later, shifted by the end of the first.
    double firstDrawn = -1;
    for (const SeriesPoint& p : second)
        if (p.Time >= 0) {
            firstDrawn = p.Time;
            break;
        }
    EXPECT_DOUBLE_EQ(curves.cadence[kAverageCurve][firstBoutPoints].x, firstEnd + firstDrawn);
    for (int c = 0; c < kCurveCount; ++c) {
        for (const ChartPoint& p : curves.power[c]) EXPECT_GE(p.x, 0) << c;
        EXPECT_EQ(curves.power[c].size(), curves.cadence[c].size()) << c;
    }
    double fastest = 0;
    for (const ChartPoint& p : curves.cadence[kAverageCurve]) fastest = std::max(fastest, p.y);
    EXPECT_GT(fastest, 90);
    // The axis ends 10 above the fastest average cadence with its fraction cut off: 100.4 rpm
    // would give 110. Empty curves count as 0 and give 10.
    EXPECT_EQ(CadenceAxisMax(curves), std::trunc(fastest) + 10);
    EXPECT_EQ(CadenceAxisMax(BoutCurves{}), 10);
}

TEST(ZorqChartData, TimeToPeakCentresThePeakAndColoursRepeatEveryEightBouts) {
    InertiaGuard inertia;
    auto test = TestWithWeights({7.5});
    CIxoTesvalZorqAnalysis analysis(&test);
    const auto& bout = analysis.GetBoutAnalysis(0);
    // Subtracting the time of the peak puts each bout's peak at x = 0. Points before the peak get
    // negative times and are kept, so the counts match. The second argument divides the power.
    const auto points = TimeToPeakPoints(bout, 2);
    const auto average = bout.GetAverageSeries();
    ASSERT_EQ(points.size(), average.size());
    const double peakTime = static_cast<double>(bout.GetTimeAtPeakPower());
    EXPECT_DOUBLE_EQ(points[3].x, average[3].Time - peakTime);
    EXPECT_DOUBLE_EQ(points[3].y, average[3].Power / 2);

    EXPECT_EQ(BoutColour(0), 0x0076ECu);
    EXPECT_EQ(BoutColour(7), 0x000000u);
    EXPECT_EQ(BoutColour(8), 0x0076ECu);
    // Bout 13 takes the colour at index 5, since 13 - 8 = 5.
    EXPECT_EQ(BoutColour(13), 0xFF0000u);
}
