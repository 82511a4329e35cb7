// The limit lines over the Wingate power chart on a chart of 10 pixels per
// second from pixel 100: where drags leave them, the Set Limits button while
// dragging, zoom and reset, and Default.
#include "anaerobic/analysis/WingateLimitLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Line = WingateLimitLines::Line;

// The two functions are inverses at whole pixels, which are 0.1 s apart: 0.5 s is pixel 105, and
// pixel 395 is 29.5 s. Expected pixels and limits below can be converted by hand this way.
WingateLimitLines LimitLinesOnTenPixelsPerSecond() {
    return WingateLimitLines([](double t) { return static_cast<int>(std::lround(100 + 10 * t)); },
                             [](int px) { return (px - 100) / 10.0; });
}

// One mouse move with a line held; mouseX is in chart pixels and may lie outside the curve.
struct Drag {
    Line line;
    int mouseX;
};

}  // namespace

// The first Place draws the start line at 0.5 s, pixel 105, but sets its limit to 1.0 s. The
// second call with the same arguments keeps that limit and moves the line onto it, pixel 110.
// Neither call enables Set Limits.
TEST(WingateLimitLinesTest, TheFirstPlacementSetsTheDefaultStretchAndLaterOnesFollowTheLimits) {
    WingateLimitLines lines = LimitLinesOnTenPixelsPerSecond();
    EXPECT_FALSE(lines.LimitsEnabled());
    EXPECT_FALSE(lines.DefaultEnabled());
    lines.Place(0.5, 29.5, 0, 30);
    // The lines sit on the curve's ends; the stretch starts after the first second.
    EXPECT_EQ(lines.StartPixel(), 105);
    EXPECT_EQ(lines.EndPixel(), 395);
    EXPECT_EQ(lines.StartLimit(), 1.0);
    EXPECT_EQ(lines.EndLimit(), 29.5);
    EXPECT_TRUE(lines.StartVisible() && lines.EndVisible());
    lines.Place(0.5, 29.5, 0, 30);
    EXPECT_EQ(lines.StartPixel(), 110);
    EXPECT_FALSE(lines.LimitsEnabled());
}

// Each case places the lines, replays the earlier drags and checks the state after one last drag.
// The earlier drags matter because the button, and in the crossed cases the drawn place, depend on
// where the lines were before that last move.
TEST(WingateLimitLinesTest, DragsStayOnTheCurveAndSetLimitsFollowsTheSpanBeforeTheMove) {
    struct Case {
        const char* what;
        double first;
        std::vector<Drag> before;
        Drag drag;
        int startPixel, endPixel;
        double startLimit, endLimit;
        bool limitsEnabled;
    };
    // With the start at pixel 390 the limits are 29.0 and 29.5 before the end is moved, and that
    // half second disables the button. In "start beyond the end" the start was at 30.0, past the
    // end at 29.5, so the move to 380 is still drawn at 395 - 2 = 393 while its limit becomes
    // 28.0. The last two cases keep the button enabled although only 0 s and 0.5 s lay between the
    // limits before the last move.
    const Case cases[] = {
        {"start left of the first point", 0.5, {}, {Line::Start, 50}, 105, 395, 0.5, 29.5, true},
        {"end right of the last point", 0.5, {}, {Line::End, 500}, 105, 395, 1.0, 29.5, true},
        {"start inside", 0.5, {}, {Line::Start, 200}, 200, 395, 10.0, 29.5, true},
        {"a stretch of half a second",
         0.5,
         {{Line::Start, 390}},
         {Line::End, 395},
         390,
         395,
         29.0,
         29.5,
         false},
        // Past the other line only the drawn place keeps a 2-pixel gap; the limit is the mouse's.
        {"start beyond the end", 0.5, {{Line::Start, 400}}, {Line::Start, 380}, 393, 395, 28.0, 29.5, false},
        {"end before the start", 0.5, {{Line::Start, 400}}, {Line::End, 300}, 400, 402, 30.0, 20.0, false},
        {"the end at 1 s", 0.5, {{Line::End, 110}}, {Line::Start, 150}, 108, 110, 5.0, 1.0, true},
        {"the start at 0 s",
         0,
         {{Line::End, 105}, {Line::Start, 50}},
         {Line::Start, 100},
         100,
         105,
         0,
         0.5,
         true},
    };
    for (const Case& c : cases) {
        WingateLimitLines lines = LimitLinesOnTenPixelsPerSecond();
        lines.Place(c.first, 29.5, 0, 30);
        for (const Drag& d : c.before) lines.DragOver(d.line, d.mouseX);
        lines.DragOver(c.drag.line, c.drag.mouseX);
        EXPECT_EQ(lines.StartPixel(), c.startPixel) << c.what;
        EXPECT_EQ(lines.EndPixel(), c.endPixel) << c.what;
        EXPECT_DOUBLE_EQ(lines.StartLimit(), c.startLimit) << c.what;
        EXPECT_DOUBLE_EQ(lines.EndLimit(), c.endLimit) << c.what;
        EXPECT_EQ(lines.LimitsEnabled(), c.limitsEnabled) << c.what;
        // Dragging alone does not enable Default; that happens in EndDrag.
        EXPECT_FALSE(lines.DefaultEnabled()) << c.what;
    }
}

TEST(WingateLimitLinesTest, ZoomHidesLinesOutsideTheRangeAndDisablesTheButtonsWhichResetEnables) {
    struct Case {
        double from, to;
        bool startVisible, endVisible;
    };
    // Visibility follows the limits, 1.0 and 29.5, with both ends of the range included. The last
    // case shows it: the start line was drawn at 0.5 s, outside 1 to 29.5, yet it stays visible
    // because its limit is 1.0.
    const Case cases[] = {
        {10, 20, false, false}, {0, 15, true, false}, {5, 30, false, true}, {1, 29.5, true, true}};
    for (const Case& c : cases) {
        WingateLimitLines lines = LimitLinesOnTenPixelsPerSecond();
        lines.Place(0.5, 29.5, 0, 30);
        // Place leaves the buttons disabled. They are enabled here so that the check after Zoomed
        // shows the zoom turning them off.
        lines.EndDrag();
        lines.Zoomed(0.5, 29.5, c.from, c.to);
        EXPECT_EQ(lines.StartVisible(), c.startVisible) << c.from << "..." << c.to;
        EXPECT_EQ(lines.EndVisible(), c.endVisible) << c.from << "..." << c.to;
        EXPECT_FALSE(lines.LimitsEnabled() || lines.DefaultEnabled());
        // The reset brings back hidden lines as well as both buttons, whichever range was zoomed
        // to.
        lines.ZoomReset(0.5, 29.5, 0, 30);
        EXPECT_TRUE(lines.StartVisible() && lines.EndVisible());
        EXPECT_TRUE(lines.LimitsEnabled() && lines.DefaultEnabled());
    }
}

// The drags set the limits to 10.0 and 20.0 s, so every value checked after Default has to come
// from Default itself. It returns to the stretch of the first placement, but draws the start on
// its limit, pixel 110, and not on the curve's first point at 105. Both buttons go off again, as
// there is nothing left to set or undo.
TEST(WingateLimitLinesTest, EndOfDragEnablesBothButtonsAndDefaultGoesBackToTheWholeBout) {
    WingateLimitLines lines = LimitLinesOnTenPixelsPerSecond();
    lines.Place(0.5, 29.5, 0, 30);
    lines.DragOver(Line::Start, 200);
    lines.DragOver(Line::End, 300);
    lines.EndDrag();
    EXPECT_TRUE(lines.LimitsEnabled() && lines.DefaultEnabled());
    lines.Default();
    EXPECT_EQ(lines.StartPixel(), 110);
    EXPECT_EQ(lines.EndPixel(), 395);
    EXPECT_EQ(lines.StartLimit(), 1.0);
    EXPECT_EQ(lines.EndLimit(), 29.5);
    EXPECT_FALSE(lines.LimitsEnabled() || lines.DefaultEnabled());
}

// NoCurve is called without a Place before it, so the object has to cope with never having had a
// curve.
TEST(WingateLimitLinesTest, WithoutACurveTheLinesHideAndTheButtonsStayDisabled) {
    WingateLimitLines lines = LimitLinesOnTenPixelsPerSecond();
    lines.NoCurve();
    EXPECT_FALSE(lines.HasCurve());
    EXPECT_FALSE(lines.StartVisible() || lines.EndVisible());
    EXPECT_FALSE(lines.LimitsEnabled() || lines.DefaultEnabled());
}
