#include <gtest/gtest.h>

#include "base/ChartCursorRules.h"

namespace {

using namespace chart_cursor_rules;

TEST(ChartCursorRules, ThePlotRectangleIncludesItsBorders) {
    const PlotRect area{50, 40, 250, 140};
    struct Case {
        double x, y;
        bool inside;
    };
    for (const Case& c : {Case{50, 40, true}, Case{250, 140, true}, Case{50, 90, true}, Case{150, 140, true},
                          Case{49, 90, false}, Case{251, 90, false}, Case{150, 39, false}, Case{150, 141, false}})
        EXPECT_EQ(area.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(ChartCursorRules, MovingGivesTheZoomCursorOverThePlotAreaUnlessAPanRuns) {
    const ChartCursorChange outside = OnMove(false, ScreenCursor::Default);
    EXPECT_EQ(outside.chart, ChartCursorShape::Default);
    EXPECT_EQ(outside.screen, ScreenCursor::Default);
    // Leaving the plot area also drops the move cursor.
    EXPECT_EQ(OnMove(false, ScreenCursor::Move).screen, ScreenCursor::Default);

    const ChartCursorChange inside = OnMove(true, ScreenCursor::Default);
    EXPECT_EQ(inside.chart, ChartCursorShape::Zoom);
    EXPECT_FALSE(inside.screen);

    const ChartCursorChange panning = OnMove(true, ScreenCursor::Move);
    EXPECT_FALSE(panning.chart);
    EXPECT_FALSE(panning.screen);
}

TEST(ChartCursorRules, OnlyTheRightButtonSetsTheMoveCursorAndAnyReleaseEndsIt) {
    EXPECT_EQ(OnButtonDown(true).screen, ScreenCursor::Move);
    EXPECT_FALSE(OnButtonDown(true).chart);
    EXPECT_FALSE(OnButtonDown(false).screen);
    EXPECT_FALSE(OnButtonDown(false).chart);
    EXPECT_EQ(OnButtonUp().screen, ScreenCursor::Default);
    EXPECT_EQ(OnButtonUp().chart, ChartCursorShape::Zoom);
}

}  // namespace
