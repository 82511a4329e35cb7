/*
 * Checks the calculations behind the run display, each a function of its arguments except the
 * cadence mean, which keeps a window of values between calls. They cover refresh interval, panel
 * layout, brake weight, chart range and start type text.
 */
#include "anaerobic/run/ZorqRunDisplay.h"

#include <gtest/gtest.h>

#include "data/anaerobic/IxoTesvalZorqProtocol.h"

using namespace zorq_run_display;

TEST(ZorqRunDisplay, DisplayIntervalFollowsTheMagnetsAndNeverDividesByNone) {
    // 269 ms are divided by the number of magnets in whole numbers: 269 / 6 = 44 and 269 / 2 =
    // 134. Values that give no usable magnet count, 0 and 9000, fall back to the 269 ms of one
    // magnet.
    const struct {
        int sampling;
        int ms;
    } cases[] = {{2692, 269}, {449, 44}, {1000, 134}, {0, 269}, {9000, 269}};
    for (const auto& c : cases) EXPECT_EQ(DisplayIntervalMs(c.sampling), c.ms) << c.sampling;
}

TEST(ZorqRunDisplay, FourEqualBoxesOfTheTopPanel) {
    // (541 - 9) / 4 = 133 is the step from box to box, and 133 - 9 = 124 the width. For 546 the
    // step is 134.25, so the lefts 143.25, 277.5 and 411.75 are cut only at the end.
    EXPECT_EQ(TopPanelBoxes(541), (std::array<Box, 4>{{{9, 124}, {142, 124}, {275, 124}, {408, 124}}}));
    // A width whose quarter is not whole: lefts carry the fraction on.
    EXPECT_EQ(TopPanelBoxes(546), (std::array<Box, 4>{{{9, 125}, {143, 125}, {277, 125}, {411, 125}}}));
}

TEST(ZorqRunDisplay, BrakeWeightOfABoutInKilogramsAndAsShown) {
    CIxoTesvalZorqProtocol kg;
    kg.BrakeWeights = {7.5, 8.0};
    CIxoTesvalZorqProtocol percent = kg;
    percent.SetBrakeType(1);
    EXPECT_DOUBLE_EQ(BoutKilograms(kg, 1, 80.0), 8.0);
    // 7.5 percent of the 80 kg body weight.
    EXPECT_DOUBLE_EQ(BoutKilograms(percent, 0, 80.0), 6.0);
    EXPECT_DOUBLE_EQ(BoutKilograms(percent, 2, 80.0), 0) << "past the last bout";
    EXPECT_DOUBLE_EQ(ShownBrakeWeight(7.5, true), 7.5);
    EXPECT_NEAR(ShownBrakeWeight(7.5, false), 16.52, 0.005);
}

TEST(ZorqRunDisplay, CadenceMeanShowsZeroUntilFourTimesTheMagnetsCameThenTheirMean) {
    // A value is taken into the window after the mean is formed, so a result leaves out the value
    // just passed: 120 shows (100 + 102 + 104 + 106) / 4 = 103.
    CadenceMean one(1);
    std::vector<int> shown;
    for (std::int16_t c : {100, 102, 104, 106, 120, 0}) shown.push_back(one.Take(c));
    // The fifth value shows the mean of the first four; the sixth of 102..120.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 0, 103, 108}));

    CadenceMean six(6);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(six.Take(static_cast<std::int16_t>(90 + i)), 0) << i;
    // The sum 2436 over 24 values is 101.5, cut to 101.
    EXPECT_EQ(six.Take(0), (90 + 113) * 24 / 2 / 24);

    CadenceMean none(0);
    EXPECT_EQ(none.Take(77), 77) << "without magnets each value is shown as it comes";
}

TEST(ZorqRunDisplay, ChartWindowAndPendingPointTimes) {
    // The window is the test time plus 10 s, held between 30 and 60.
    const struct {
        int testTime;
        int window;
    } cases[] = {{0, 30}, {19, 30}, {20, 30}, {35, 45}, {50, 60}, {90, 60}};
    for (const auto& c : cases) EXPECT_EQ(ChartWindowSeconds(c.testTime), c.window) << c.testTime;
    // The newest of 250 points, index 249, lies at 0 and earlier ones 44 ms apart before it: 249 x
    // 0.044 = 10.956.
    EXPECT_NEAR(PendingPointSeconds(250, 44, 0), -10.956, 1e-9);
    EXPECT_DOUBLE_EQ(PendingPointSeconds(250, 44, 249), 0.0);
    EXPECT_NEAR(PendingPointSeconds(250, 44, 248), -0.044, 1e-9);
}

TEST(ZorqRunDisplay, StartTypeTexts) {
    const StartTypeTexts texts{"manual", "drop", "auto at %d", "down"};
    EXPECT_EQ(StartTypeText(0, 80, texts), "manual");
    EXPECT_EQ(StartTypeText(1, 80, texts), "drop");
    EXPECT_EQ(StartTypeText(2, 80, texts), "auto at 80");
    EXPECT_EQ(StartTypeText(3, 80, texts), "down");
    EXPECT_EQ(StartTypeText(-1, 80, texts), "");
}
