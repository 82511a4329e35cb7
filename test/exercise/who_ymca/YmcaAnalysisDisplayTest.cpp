/*
 * Checks the YMCA chart geometry and main phase length as plain values, without a window. Stages
 * builds one record, ComputeAnalyzeChart turns it and a maximal workload into points, line and
 * vertical, and Pairs makes those comparable with literal coordinates.
 */
#include <gtest/gtest.h>

#include "exercise/who_ymca/YmcaAnalysisDisplay.h"

namespace {

using ymca_display::ChartPoint;

std::vector<std::pair<double, double>> Pairs(const std::vector<ChartPoint>& points) {
    std::vector<std::pair<double, double>> pairs;
    for (const ChartPoint& p : points) pairs.emplace_back(p.x, p.y);
    return pairs;
}

// Stage 3 is filled in even when passed3 is false, so the flag alone decides whether its point is
// drawn.
CIxoYMCA Stages(bool passed3) {
    CIxoYMCA test;
    test.Workload1 = 300, test.Rate1 = 110;
    test.Workload2 = 600, test.Rate2 = 130;
    test.Workload3 = 900, test.Rate3 = 150;
    test.Passed3 = passed3;
    test.MaxHeartRate = 190;
    return test;
}

TEST(YmcaAnalysisDisplay, TwoStagesExtrapolateFromTheFirstToTheMaximalHeartRate) {
    const auto chart = ymca_display::ComputeAnalyzeChart(Stages(false), 1500);
    using P = std::vector<std::pair<double, double>>;
    EXPECT_EQ(Pairs(chart.points), (P{{300, 110}, {600, 130}}));
    EXPECT_EQ(Pairs(chart.line), (P{{300, 110}, {1500, 190}}));
    EXPECT_EQ(Pairs(chart.vertical), (P{{1500, 190}, {1500, 60}}));
}

TEST(YmcaAnalysisDisplay, AThirdStageStartsTheLineAtTheSecond) {
    // Stages 2 and 3 would reach 190 at 1500; the line still ends at 1200 because the workload
    // passed in is used as given.
    const auto chart = ymca_display::ComputeAnalyzeChart(Stages(true), 1200, 50);
    using P = std::vector<std::pair<double, double>>;
    EXPECT_EQ(Pairs(chart.points), (P{{300, 110}, {600, 130}, {900, 150}}));
    EXPECT_EQ(Pairs(chart.line), (P{{600, 130}, {1200, 190}}));
    EXPECT_EQ(Pairs(chart.vertical), (P{{1200, 190}, {1200, 50}}));
}

TEST(YmcaAnalysisDisplay, OnlyAWorkloadInsideTheAxisDrawsTheLines) {
    const struct {
        int maxWorkload;
        // Both bounds are exclusive: 300 and 2100 draw no line, 301 and 2099 do.
        bool drawn;
    } cases[] = {{300, false}, {301, true}, {2099, true}, {2100, false}, {0, false}, {-1, false}};
    for (const auto& c : cases) {
        const auto chart = ymca_display::ComputeAnalyzeChart(Stages(false), c.maxWorkload);
        EXPECT_EQ(chart.line.size(), c.drawn ? 2u : 0u) << c.maxWorkload;
        EXPECT_EQ(chart.vertical.size(), c.drawn ? 2u : 0u) << c.maxWorkload;
        EXPECT_EQ(chart.points.size(), 2u) << c.maxWorkload;
    }
}

TEST(YmcaAnalysisDisplay, TheMainPhaseEndsAfterTwoStagesWhenTheFirstRanHigh) {
    const struct {
        int rate1;
        // A first rate of 110 still gives 540 and 111 gives 360; a missing rate of 0 counts as not
        // high.
        int end;
    } cases[] = {{111, 360}, {115, 360}, {110, 540}, {90, 540}, {0, 540}};
    for (const auto& c : cases) {
        CIxoYMCA test = Stages(false);
        test.Rate1 = c.rate1;
        EXPECT_EQ(ymca_display::MainPhaseEnd(test), c.end) << c.rate1;
    }
}

}  // namespace
