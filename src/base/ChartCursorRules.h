#pragma once
// Which mouse cursors a zoomable chart shows: the zoom cursor over the plot
// area, the default outside it, and a move cursor for the whole screen while
// the right button pans. Kept apart from the widgets so the rules can be
// checked on their own.
#include <optional>

enum class ChartCursorShape { Default, Zoom };
enum class ScreenCursor { Default, Move };

struct ChartCursorChange {
    std::optional<ChartCursorShape> chart;  // empty: the chart's own cursor stays
    std::optional<ScreenCursor> screen;     // empty: the screen cursor stays
};

// The plot rectangle includes its borders.
struct PlotRect {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

namespace chart_cursor_rules {

ChartCursorChange OnMove(bool overPlotArea, ScreenCursor screen);
ChartCursorChange OnButtonDown(bool rightButton);
// Any button.
ChartCursorChange OnButtonUp();

}  // namespace chart_cursor_rules
