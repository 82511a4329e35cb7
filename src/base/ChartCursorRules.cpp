#include "base/ChartCursorRules.h"

namespace chart_cursor_rules {

ChartCursorChange OnMove(bool overPlotArea, ScreenCursor screen) {
    if (!overPlotArea) return {ChartCursorShape::Default, ScreenCursor::Default};
    // While a pan runs the move cursor stays on top; the chart's own cursor waits for the button's release.
    if (screen == ScreenCursor::Move) return {};
    return {ChartCursorShape::Zoom, std::nullopt};
}

ChartCursorChange OnButtonDown(bool rightButton) {
    if (!rightButton) return {};
    return {std::nullopt, ScreenCursor::Move};
}

ChartCursorChange OnButtonUp() { return {ChartCursorShape::Zoom, ScreenCursor::Default}; }

}  // namespace chart_cursor_rules
