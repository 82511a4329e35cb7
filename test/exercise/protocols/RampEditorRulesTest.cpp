/*
 * Checks two plain calculations behind the ramp protocol editor: the seconds field's minimum and
 * value after a change of the minutes, and the points of the preview chart. Neither needs a window
 * or an ergometer; inputs go in as values and the results are compared directly. Chart times go in
 * as seconds and come out as minutes.
 */
#include <gtest/gtest.h>

#include "exercise/protocols/RampEditorRules.h"

using Points = std::vector<std::pair<double, double>>;

TEST(RampEditorRules, ZeroMinutesKeepAtLeastOneSecond) {
    struct Case {
        int minutes, seconds;
        SecondsField expected;
    };
    // At 0 minutes the minimum is 1, so 0:00 becomes 0:01 while 0:30 keeps its 30. From one minute
    // on, 0 seconds is allowed again.
    for (const Case& c : {Case{0, 0, {1, 1}}, Case{0, 30, {1, 30}}, Case{1, 0, {0, 0}}, Case{2, 45, {0, 45}}}) {
        const SecondsField got = SecondsAfterMinuteChange(c.minutes, c.seconds);
        EXPECT_EQ(got.minimum, c.expected.minimum) << c.minutes << ":" << c.seconds;
        EXPECT_EQ(got.value, c.expected.value) << c.minutes << ":" << c.seconds;
    }
}

TEST(RampEditorRules, ChartOfTheDefaultProtocolIsStairsOverTwelveMinutes) {
    RampChartInput in;
    in.warmup = true;
    in.warmupWorkload = 25;
    in.warmupSeconds = 60;
    in.start = 35;
    in.stepSeconds = 60;
    in.stepIncrease = 10;
    in.stepIncreaseMaximum = 700;
    in.cooldown = true;
    in.cooldownWorkload = 25;
    in.cooldownSeconds = 60;
    // A level stretch is two points of the same height, its start and its end. The warm-up's 60
    // seconds thus run from 0 to 1 on the minute axis.
    Points expected = {{0, 25}, {1, 25}};
    // Ten steps are drawn. Step 0 runs from minute 1 to 2 at 35, and step 9 from minute 10 to 11
    // at 35 + 10 x 9 = 125, well below the maximum of 700. The cool-down then takes the twelfth
    // minute.
    for (int step = 0; step < 10; ++step) {
        expected.emplace_back(1 + step, 35 + 10 * step);
        expected.emplace_back(2 + step, 35 + 10 * step);
    }
    expected.insert(expected.end(), {{11, 25}, {12, 25}});
    EXPECT_EQ(RampChartPoints(in), expected);
}

TEST(RampEditorRules, ChartStairsStayBetweenZeroAndTheIncreaseMaximum) {
    RampChartInput in;
    in.start = -20;
    in.stepSeconds = 30;
    in.stepIncrease = 300;
    in.stepIncreaseMaximum = 700;
    const Points points = RampChartPoints(in);
    // Ten steps of two points each, with no warm-up or cool-down around them.
    ASSERT_EQ(points.size(), 20u);
    EXPECT_EQ(points[0], (std::pair<double, double>{0, 0})) << "a negative start is drawn at 0";
    // The increase is added to the drawn 0 and not to the start of -20, which would give 280. The
    // fourth step would reach 900 and is held at 700, as are the steps after it.
    EXPECT_EQ(points[2].second, 300);
    EXPECT_EQ(points[4].second, 600);
    for (size_t i = 6; i < points.size(); ++i) EXPECT_EQ(points[i].second, 700) << i;
    // Ten steps of 30 seconds end at 300 seconds, which is minute 5.
    EXPECT_DOUBLE_EQ(points.back().first, 5.0);
}
