/*
 * Checks the preview of a ramp protocol's workload and the panel sizes chosen for a window width.
 * FutureWorkload yields one point for each second, two units apart, first for the warm-up and then
 * for the steps up to 600.
 */
#include "multi/SeparateMultiLayout.h"

#include <gtest/gtest.h>

using namespace separate_multi_layout;

namespace {

CIxoRampProtocol Protocol(int start, int step, int stepSeconds, int warmupSeconds = 0,
                          int warmupWorkload = 0) {
    CIxoRampProtocol p;
    p.StartWorkload = start;
    p.StepWorkload = step;
    p.StepDuration = stepSeconds;
    // A warm-up of 0 seconds switches the warm-up off, which is the default.
    p.Warmup = warmupSeconds > 0;
    p.WarmupDuration = warmupSeconds;
    p.WarmupWorkload = warmupWorkload;
    return p;
}

}  // namespace

TEST(SeparateMultiLayout, StaircaseClimbsEveryStepUpToTheFirstPointAt600) {
    const auto points = FutureWorkload(Protocol(100, 25, 60));
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), (PreviewPoint{0, 100}));
    EXPECT_EQ(points[59], (PreviewPoint{118, 100}));
    EXPECT_EQ(points[60], (PreviewPoint{120, 125}));
    EXPECT_EQ(points.back(), (PreviewPoint{2400, 600}));
    // From 100 to 600 in steps of 25 takes 20 steps of 60 s, so 1200 points come before the first
    // at 600, which lies at 2 * 1200 = 2400.
    EXPECT_EQ(points.size(), 1201u);
}

TEST(SeparateMultiLayout, WarmupComesFirstAndTheStaircaseFollowsIt) {
    const auto points = FutureWorkload(Protocol(100, 25, 60, 120, 50));
    ASSERT_GT(points.size(), 121u);
    EXPECT_EQ(points.front(), (PreviewPoint{0, 50}));
    EXPECT_EQ(points[119], (PreviewPoint{238, 50}));
    EXPECT_EQ(points[120], (PreviewPoint{240, 100}));
}

TEST(SeparateMultiLayout, PreviewsThatCannotClimbEnd) {
    struct Case {
        const char* name;
        CIxoRampProtocol protocol;
        std::vector<PreviewPoint> expected;
    };
    // A start at or above 600 adds no staircase. Steps that take no time, add nothing or fall give
    // the start point alone, since a climb to 600 would never end.
    const Case cases[] = {
        {"start at the ceiling", Protocol(600, 25, 60), {}},
        {"warm-up, start above the ceiling", Protocol(700, 25, 60, 2, 50), {{0, 50}, {2, 50}}},
        {"no step duration", Protocol(100, 25, 0, 2, 50), {{0, 50}, {2, 50}, {4, 100}}},
        {"no step workload", Protocol(100, 0, 60), {{0, 100}}},
        {"falling steps", Protocol(100, -25, 60), {{0, 100}}},
    };
    for (const Case& c : cases) EXPECT_EQ(FutureWorkload(c.protocol), c.expected) << c.name;
}

TEST(SeparateMultiLayout, WidthsBelow300KeepTheHeights) {
    // Below 300 the person panel's height has no value, while the font size is still given.
    EXPECT_FALSE(ForWidth(299).personPanelHeight);
    EXPECT_EQ(ForWidth(299).valuePoints, 16);
    EXPECT_EQ(ForWidth(300).personPanelHeight, 57);
    EXPECT_EQ(ForWidth(300).topPanelHeight, 65);
    EXPECT_EQ(ForWidth(449).topPanelHeight, 74);
    EXPECT_EQ(ForWidth(450).topPanelHeight, 76);
    EXPECT_EQ(BottomPanelHeight(449), 82);
    EXPECT_EQ(BottomPanelHeight(450), 98);
}
