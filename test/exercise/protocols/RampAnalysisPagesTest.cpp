#include <gtest/gtest.h>

#include "data/IxoProtocols.h"
#include "data/IxoTests.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/protocols/RampAnalysisPages.h"

namespace {

using ramp_pages::LevelIntervals;

TEST(RampSecondsToText, WritesMinutesAndTwoDigitSeconds) {
    const std::pair<int, const char*> cases[] = {{0, "0:00"}, {9, "0:09"}, {59, "0:59"},   {60, "1:00"},
                                                 {65, "1:05"}, {605, "10:05"}, {754, "12:34"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(ramp_pages::SecondsToText(seconds), text) << seconds;
}

TEST(RampTimeAxis, LabelsOnlyWholeMinutes) {
    EXPECT_EQ(analyze_frame::TestChartAxisLabel(120), "2");
    EXPECT_EQ(analyze_frame::TestChartAxisLabel(90), "");
    EXPECT_EQ(analyze_frame::TestChartAxisLabel(1080), "18");
    EXPECT_EQ(analyze_frame::TestChartAxisLabel(0), "0");
}

CIxoRampProtocol Protocol(bool warmup, int start, int stepWorkload, int stepSeconds) {
    CIxoRampProtocol protocol;
    protocol.Warmup = warmup;
    protocol.WarmupDuration = 120;
    protocol.StartWorkload = start;
    protocol.StepWorkload = stepWorkload;
    protocol.StepDuration = stepSeconds;
    return protocol;
}

TEST(RampLevelIntervals, EachLevelShowsTheStepThatReachedItsPower) {
    const CIxoRampProtocol withWarmup = Protocol(true, 50, 25, 60);
    const auto labels = LevelIntervals(&withWarmup, 150, 175, 200);
    EXPECT_EQ(labels[0], "6:00 - 7:00 [min]");
    EXPECT_EQ(labels[1], "7:00 - 8:00 [min]");
    EXPECT_EQ(labels[2], "8:00 - 9:00 [min]");

    const CIxoRampProtocol noWarmup = Protocol(false, 50, 25, 60);
    EXPECT_EQ(LevelIntervals(&noWarmup, 150, 175, 200)[0], "4:00 - 5:00 [min]");

    const CIxoRampProtocol longSteps = Protocol(false, 100, 25, 90);
    EXPECT_EQ(LevelIntervals(&longSteps, 100, 125, 150)[0], "0:00 - 1:30 [min]");
}

TEST(RampLevelIntervals, ALevelTheWalkDoesNotReachKeepsItsCaption) {
    const CIxoRampProtocol protocol = Protocol(true, 50, 25, 60);
    const auto repeated = LevelIntervals(&protocol, 150, 175, 175);
    EXPECT_EQ(repeated[1], "7:00 - 8:00 [min]");
    EXPECT_FALSE(repeated[2].has_value());

    // Only two steps completed: level 1 is 0 W, the others walk from the start.
    const auto twoSteps = LevelIntervals(&protocol, 0, 50, 75);
    EXPECT_FALSE(twoSteps[0].has_value());
    EXPECT_EQ(twoSteps[1], "2:00 - 3:00 [min]");
    EXPECT_EQ(twoSteps[2], "3:00 - 4:00 [min]");
}

TEST(RampLevelIntervals, NoProtocolEmptiesAndAFlatProtocolEndsTheWalk) {
    const auto none = LevelIntervals(nullptr, 150, 175, 200);
    for (const auto& label : none) EXPECT_EQ(label, "");

    for (int stepWorkload : {0, -5}) {
        const CIxoRampProtocol flat = Protocol(false, 50, stepWorkload, 60);
        for (const auto& label : LevelIntervals(&flat, 150, 175, 200)) EXPECT_FALSE(label.has_value());
    }
    const CIxoRampProtocol instant = Protocol(false, 50, 50, 0);
    EXPECT_EQ(LevelIntervals(&instant, 50, 100, 150)[2], "0:02 - 0:03 [min]");
}

CIxoRamp Stages(float p1, float p2, float p3, int r1, int r2, int r3, int maxHr = 190) {
    CIxoRamp test;
    test.Power1 = p1;
    test.Power2 = p2;
    test.Power3 = p3;
    test.Rate1 = r1;
    test.Rate2 = r2;
    test.Rate3 = r3;
    test.MaxHeartRate = maxHr;
    return test;
}

TEST(RampAnalyzeChart, TheLinePassesThroughWmaxAtTheMaximalHeartRate) {
    const auto chart = ramp_pages::AnalyzeChart(Stages(100, 150, 200, 120, 140, 160), 275);
    ASSERT_TRUE(chart);
    ASSERT_EQ(chart->points.size(), 3u);
    EXPECT_EQ(chart->points[0].x, 100);
    EXPECT_EQ(chart->points[0].y, 120);
    EXPECT_EQ(chart->points[2].x, 200);
    EXPECT_EQ(chart->points[2].y, 160);
    ASSERT_EQ(chart->line.size(), 2u);
    EXPECT_EQ(chart->line[0].x, 80);
    EXPECT_NEAR(chart->line[0].y, 112, 1e-4);
    EXPECT_EQ(chart->line[1].x, 295);
    EXPECT_NEAR(chart->line[1].y, 198, 1e-4);
    const double slope = (chart->line[1].y - chart->line[0].y) / (chart->line[1].x - chart->line[0].x);
    EXPECT_NEAR(chart->line[0].y + slope * (275 - 80), 190, 1e-4);
}

TEST(RampAnalyzeChart, TheHalfOfTheFirstTwoRatesIsTruncated) {
    // d = 160 - 261 / 2 = 30, as with 120 bpm: the same line.
    const auto odd = ramp_pages::AnalyzeChart(Stages(100, 150, 200, 121, 140, 160), 275);
    ASSERT_TRUE(odd);
    ASSERT_EQ(odd->line.size(), 2u);
    EXPECT_NEAR(odd->line[0].y, 112, 1e-4);
    EXPECT_NEAR(odd->line[1].y, 198, 1e-4);
}

TEST(RampAnalyzeChart, DegenerateLevels) {
    for (const CIxoRamp& missing : {Stages(0, 150, 200, 120, 140, 160), Stages(100, 150, 200, 120, 0, 160)})
        EXPECT_FALSE(ramp_pages::AnalyzeChart(missing, 275));

    // P3 = (P1 + P2) / 2: no slope, the points alone.
    const auto noSlope = ramp_pages::AnalyzeChart(Stages(100, 200, 150, 120, 140, 160), 150);
    ASSERT_TRUE(noSlope);
    EXPECT_EQ(noSlope->points.size(), 3u);
    EXPECT_TRUE(noSlope->line.empty());

    // A heart rate that falls gives no Wmax: the points alone, no line drawn
    // backwards from the first level to 20 W.
    const auto falling = ramp_pages::AnalyzeChart(Stages(150, 175, 200, 150, 148, 140), std::nullopt);
    ASSERT_TRUE(falling);
    EXPECT_EQ(falling->points.size(), 3u);
    EXPECT_TRUE(falling->line.empty());
}

TEST(RampAnalyzeChart, TheLineSpansEveryLevelAndWmaxWhicheverWayTheWorkloadsRan) {
    // Workloads that fell with the heart rate rise along the line all the same:
    // k = (188 - 193) / (100 - 200) = 0.05, Wmax = 100 + 2 / 0.05 = 140 W at 190 bpm,
    // below the first level's 200 W.
    const auto chart = ramp_pages::AnalyzeChart(Stages(200, 200, 100, 193, 193, 188), 140);
    ASSERT_TRUE(chart);
    ASSERT_EQ(chart->line.size(), 2u);
    EXPECT_EQ(chart->line[0].x, 80);
    EXPECT_EQ(chart->line[1].x, 220);
    EXPECT_NEAR(chart->line[0].y, 193 - 0.05 * 120, 1e-3);
    EXPECT_NEAR(chart->line[1].y, 190 + 0.05 * 80, 1e-3);
}

}  // namespace
