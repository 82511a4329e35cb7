#include <gtest/gtest.h>

#include "multi/MultiPlacement.h"

namespace {

const ScreenRect kFullHd{0, 0, 1920, 1080};
const ScreenRect kDesign{0, 0, 671, 500};
constexpr int kBar = 90;

}  // namespace

TEST(MultiPlacement, SeparateWindowsOnOneMonitor) {
    struct Case {
        int index, count;
        ScreenRect expected;
    };
    const Case cases[] = {
        // One window: half the monitor wide; two or three: a third.
        {0, 1, {0, kBar, 960, 640}},
        {1, 2, {640, kBar, 640, 640}},
        // Six: two rows of four under the bar.
        {0, 6, {0, kBar, 480, 465}},
        {3, 6, {1440, kBar, 480, 465}},
        {4, 6, {0, kBar + 465, 480, 465}},
        {5, 6, {480, kBar + 465, 480, 465}},
        // Twelve: four rows of four under the bar, (1080 - 90) / 4 high.
        {0, 12, {0, kBar, 480, 247}},
        {7, 12, {1440, kBar + 247, 480, 247}},
        {11, 12, {1440, kBar + 2 * 247, 480, 247}},
        {13, 16, {480, kBar + 3 * 247, 480, 247}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeparateWindowRect(c.index, c.count, {kFullHd}, 0, kBar, kDesign), c.expected)
            << c.index << " of " << c.count;
}

TEST(MultiPlacement, TwoMonitorsKeepTheFirstEightAwayFromTheMainWindow) {
    const ScreenRect second{1920, 0, 1280, 1024};
    // Main window on the primary monitor: the first eight go to the second one.
    EXPECT_EQ(SeparateWindowRect(1, 10, {kFullHd, second}, 0, kBar, kDesign),
              (ScreenRect{1920 + 480, kBar, 480, 465}));
    // The ninth goes to the second monitor's size on the main window's monitor, at the top.
    EXPECT_EQ(SeparateWindowRect(8, 10, {kFullHd, second}, 0, kBar, kDesign),
              (ScreenRect{0, 0, 320, 437 + 45}));
    EXPECT_EQ(SeparateWindowRect(12, 16, {kFullHd, second}, 0, kBar, kDesign),
              (ScreenRect{0, 45 + 437, 320, 437 + 45}));
    // Main window on the second monitor: the first eight stay on the primary one.
    EXPECT_EQ(SeparateWindowRect(1, 10, {kFullHd, second}, 1, kBar, kDesign),
              (ScreenRect{480, kBar, 480, 465}));
    EXPECT_EQ(SeparateWindowRect(9, 10, {kFullHd, second}, 1, kBar, kDesign),
              (ScreenRect{1920 + 320, 0, 320, 482}));
    // More than sixteen keep their design size.
    const ScreenRect seventeenth = SeparateWindowRect(0, 17, {kFullHd, second}, 0, kBar, kDesign);
    EXPECT_EQ(seventeenth.width, kDesign.width);
    EXPECT_EQ(seventeenth.height, kDesign.height);
}

TEST(MultiPlacement, TheBarAsAStripOrAStackOfRows) {
    const ScreenRect bar{100, 100, 1031, 120};
    EXPECT_EQ(StripBarRect(bar, 30, kFullHd), (ScreenRect{0, 0, 1920, 120 - 26}));

    const int centredTop = 1080 / 2 - 120 / 2;
    // One row: 15 pixels more.
    EXPECT_EQ(StackedBarRect(bar, kFullHd, 1, true), (ScreenRect{960 - 515, centredTop - 28, 1100, 135}));
    // Four rows: 170 pixels more, 112 up from the centred place.
    EXPECT_EQ(StackedBarRect(bar, kFullHd, 4, true), (ScreenRect{960 - 515, centredTop - 112, 1100, 290}));
    // Without the Borg column: 950 wide, 50 pixels to the right.
    EXPECT_EQ(StackedBarRect(bar, kFullHd, 4, false),
              (ScreenRect{960 - 515 + 50, centredTop - 112, 950, 290}));
}
