#pragma once
// Where the bar and the separate ergometer windows of a multi-ergometer test
// go. Every division truncates towards zero. A second monitor is taken to lie
// to the right of the primary one.
#include <vector>

#include "multi/MultiScreens.h"

// One window per ergometer: the bar becomes a strip across the top of the
// primary monitor, its column headings hidden.
ScreenRect StripBarRect(const ScreenRect& bar, int labelPanelHeight, const ScreenRect& primary);

// One row per ergometer docked in the bar: the bar, from its design
// rectangle, centred on the primary monitor and grown for `count` rows;
// without the Borg column it is narrower.
ScreenRect StackedBarRect(const ScreenRect& bar, const ScreenRect& primary, int count, bool borg);

// Window `index` of `count` separate windows under a bar `barHeight` high.
// Up to eight fill two rows of four under the bar; with two monitors the first
// eight go to the monitor that does not show the main window and the next
// eight to the one that does. On one monitor, more than eight take four rows
// of four under the bar. More than sixteen keep their design size.
ScreenRect SeparateWindowRect(int index, int count, const std::vector<ScreenRect>& monitors,
                              int mainWindowMonitor, int barHeight, const ScreenRect& design);
