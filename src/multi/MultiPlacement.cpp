/*
 * Computes window rectangles from plain numbers and touches no window itself; the caller supplies
 * the monitors and the bar's size. The bar takes one of two shapes, strip or stack. Separate
 * windows are sized by how many there are and placed by index, four to a row.
 */
#include "multi/MultiPlacement.h"

ScreenRect StripBarRect(const ScreenRect& bar, int labelPanelHeight, const ScreenRect& primary) {
    return {0, 0, primary.width, bar.height - (labelPanelHeight - 4)};
}

ScreenRect StackedBarRect(const ScreenRect& bar, const ScreenRect& primary, int count, bool borg) {
    ScreenRect r;
    r.left = primary.width / 2 - bar.width / 2;
    // Moving up 28 pixels per row offsets about half of the added height: three rows rise 84 and
    // grow 120.
    r.top = primary.height / 2 - 28 * count - bar.height / 2;
    r.height = bar.height + (count == 1 ? 15 : 50 * count - 30);
    r.width = 1100;
    if (!borg) {
        r.width = 950;
        r.left += 50;
    }
    return r;
}

namespace {

ScreenRect OnOneCrowdedMonitor(int index, const ScreenRect& monitor, int barHeight) {
    ScreenRect r;
    r.height = (monitor.height - barHeight) / 4;
    r.width = monitor.width / 4;
    r.top = barHeight + r.height * (index / 4);
    r.left = r.width * (index % 4);
    return r;
}

}  // namespace

ScreenRect SeparateWindowRect(int index, int count, const std::vector<ScreenRect>& monitors,
                              int mainWindowMonitor, int barHeight, const ScreenRect& design) {
    const ScreenRect& primary = monitors.at(0);
    if (monitors.size() == 1 && count > 8) return OnOneCrowdedMonitor(index, primary, barHeight);

    // With index below count, 8 and up gets here only when there is a second monitor; otherwise
    // at(1) would throw.
    const ScreenRect& m = index >= 8 ? monitors.at(1) : primary;
    ScreenRect r = design;
    if (count == 1) {
        r.height = 640;
        r.width = m.width / 2;
    } else if (count <= 3) {
        r.height = 640;
        r.width = m.width / 3;
    } else if (count == 4) {
        r.height = 640;
        r.width = m.width / 4;
    } else if (count <= 16) {
        r.height = (m.height - 150) / 2;
        r.width = m.width / 4;
    }

    const int b = barHeight;
    if (index < 4) {
        r.top = b;
    } else if (index < 8) {
        r.top = b + r.height;
    } else if (index < 12) {
        r.top = 0;
        r.height += b / 2;
    } else {
        // Must be read before the height grows: on 1080 pixels with a bar of 150, 465 + 75 puts
        // this row at 540, just where the row above ends.
        r.top = b / 2 + r.height;
        r.height += b / 2;
    }

    const int column = index % 4;
    const bool mainOnPrimary = mainWindowMonitor == 0;
    const bool awayFromMain = index < 8 ? monitors.size() >= 2 && mainOnPrimary : !mainOnPrimary;
    r.left = (awayFromMain ? primary.width : 0) + r.width * column;
    return r;
}
