#include "anaerobic/analysis/ZorqSecondWindows.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace zorq_analysis;

namespace {

PulseLists Lists(std::vector<double> mids, std::vector<double> cadence, std::vector<double> power) {
    PulseLists lists;
    lists.Mids = std::move(mids);
    lists.Cadence = std::move(cadence);
    lists.BrakePower = power;
    lists.FlywheelPower.assign(power.size(), 0);
    lists.TotalPower = std::move(power);
    return lists;
}

}  // namespace

TEST(ZorqSecondWindows, EachWindowSpansTheSecondAroundItsPulse) {
    const PulseLists lists = Lists({0, 0.3, 0.7, 1.1, 1.5}, {0, 50, 60, 70, 80}, {0, 10, 20, 30, 40});
    const SecondWindowResults r = ComputeSecondWindows(lists, 30);
    // Windows only for midpoints from 0.5 on; the one at 1.1 runs from
    // position 2 (after 0.3, the last at or before 0.6) to 4 (1.5).
    ASSERT_EQ(r.PulseSeries.size(), 3u);
    EXPECT_DOUBLE_EQ(r.PulseSeries[0].Time, 0.7);
    EXPECT_DOUBLE_EQ(r.PulseSeries[0].Power, 20);  // positions 1 to 3
    EXPECT_DOUBLE_EQ(r.PulseSeries[0].Cadence, 60);
    EXPECT_DOUBLE_EQ(r.PulseSeries[1].Time, 1.1);
    EXPECT_DOUBLE_EQ(r.PulseSeries[1].Power, 30);
    EXPECT_DOUBLE_EQ(r.PulseSeries[1].Cadence, 70);
    EXPECT_DOUBLE_EQ(r.PulseSeries[2].Power, 35);  // positions 3 and 4
    EXPECT_FLOAT_EQ(r.PeakPower, 35);
    EXPECT_FLOAT_EQ(r.TimeAtPeakPower, 1.5);
    EXPECT_FLOAT_EQ(r.MinPower, 35);  // from the peak on: the windows before it rise to it
    EXPECT_FLOAT_EQ(r.Decline, 0);
    EXPECT_FLOAT_EQ(r.MaxSpeed, 75);
    EXPECT_FLOAT_EQ(r.TimeAtMaxSpeed, 1.5);
    EXPECT_FLOAT_EQ(r.PowerAtMaxSpeed, 35);

    // The mean time leaves out the window's first position: 1.1 and 1.5.
    const PulseLists peakInMiddle = Lists({0, 0.3, 0.7, 1.1, 1.5}, {0, 50, 60, 70, 80}, {0, 10, 90, 100, 20});
    EXPECT_FLOAT_EQ(ComputeSecondWindows(peakInMiddle, 30).TimeAtPeakPower, 1.3f);
}

TEST(ZorqSecondWindows, WindowsReachFromHalfASecondToHalfASecondBeforeTheEnd) {
    const PulseLists lists = Lists({0, 0.5, 1.0, 1.5, 2.0}, {0, 60, 60, 60, 60}, {0, 100, 100, 100, 100});
    const SecondWindowResults r = ComputeSecondWindows(lists, 2);
    ASSERT_EQ(r.PulseSeries.size(), 3u);
    EXPECT_DOUBLE_EQ(r.PulseSeries.front().Time, 0.5);
    EXPECT_DOUBLE_EQ(r.PulseSeries.back().Time, 1.5);
    // Equal means: the later window holds the peak and the maximum speed.
    EXPECT_FLOAT_EQ(r.TimeAtPeakPower, r.TimeAtMaxSpeed);
    EXPECT_FLOAT_EQ(r.TimeAtPeakPower, 2.0f);  // the window at 1.5 reaches 2.0
}

TEST(ZorqSecondWindows, AWindowWithoutPowerShowsOnlyInTheCurveAndTheMaximumSpeed) {
    // Midpoints every 0.5 s: the window at position p holds p and p + 1.
    const PulseLists lists = Lists({0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5}, {0, 90, 90, 90, 90, 90, 90, 120},
                                   {0, 100, 300, 0, 0, 0, 200, 0});
    const SecondWindowResults r = ComputeSecondWindows(lists, 4);
    ASSERT_EQ(r.PulseSeries.size(), 7u);
    const double powers[] = {200, 300, 0, 0, 200, 200, 0};
    for (size_t i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(r.PulseSeries[i].Power, powers[i]) << i;
    EXPECT_FLOAT_EQ(r.PeakPower, 300);
    EXPECT_FLOAT_EQ(r.MinPower, 200);
    ASSERT_EQ(r.Powered.size(), 4u);  // the two without power are left out
    EXPECT_DOUBLE_EQ(r.Powered[2].Centre, 2.5);
    EXPECT_FLOAT_EQ(r.Decline, 100);         // from the last window with power
    EXPECT_FLOAT_EQ(r.MaxSpeed, 120);        // the last window, powerless
    EXPECT_FLOAT_EQ(r.TimeAtMaxSpeed, 3.5);  // no later midpoint: its own
    EXPECT_FLOAT_EQ(r.PowerAtMaxSpeed, 0);
}

TEST(ZorqSecondWindows, WithoutAWindowWithPowerEveryPowerResultIsZero) {
    struct Case {
        const char* what;
        PulseLists lists;
        int32_t duration;
        size_t points;
    };
    const Case cases[] = {
        {"no lists", {}, 30, 0},
        {"a bout under a second", Lists({0, 0.3, 0.6, 0.9}, {0, 60, 60, 60}, {0, 100, 100, 100}), 0, 0},
        {"no brake weight", Lists({0, 0.3, 0.6, 0.9}, {0, 60, 60, 60}, {0, 0, 0, 0}), 30, 2},
    };
    for (const Case& c : cases) {
        const SecondWindowResults r = ComputeSecondWindows(c.lists, c.duration);
        EXPECT_EQ(r.PulseSeries.size(), c.points) << c.what;
        EXPECT_EQ(r.PeakPower, 0) << c.what;
        EXPECT_EQ(r.MinPower, 0) << c.what;
        EXPECT_TRUE(r.Powered.empty()) << c.what;
        EXPECT_EQ(r.Decline, 0) << c.what;
        EXPECT_EQ(r.TimeAtPeakPower, 0) << c.what;
    }
}

TEST(ZorqSecondWindows, TheMinimumIsTheLowestWindowFromThePeakOn) {
    // Windows every half second; the run to the peak, however low, is no minimum.
    const auto windows = [](std::vector<double> powers) {
        std::vector<PowerWindow> list;
        for (size_t i = 0; i < powers.size(); ++i) list.push_back({0.5 + 0.5 * i, 0.6 + 0.5 * i, powers[i]});
        return list;
    };
    // The stretch's last second, when given, is one more window after all
    // others: it joins the minimum and the decline, never the peak.
    struct Case {
        const char* what;
        std::vector<double> powers;
        double from, to;
        std::optional<double> lastSecond;
        float peak, minimum, decline;
    };
    const Case cases[] = {
        {"a standstill start", {80, 300, 900, 700, 500, 600}, 0, 10, {}, 900, 500, 300},
        {"equal peaks: from the later one", {900, 200, 900, 700, 750}, 0, 10, {}, 900, 700, 150},
        {"the peak last", {100, 300, 900}, 0, 10, {}, 900, 900, 0},
        {"a stretch after the low", {100, 300, 900, 400, 800, 600}, 2.0, 3.0, {}, 800, 600, 200},
        {"a stretch of the run to the peak", {100, 300, 900, 400}, 0.5, 1.0, {}, 300, 300, 0},
        {"no window at or above 0: all of them", {-50, -20, -80, -30}, 0, 10, {}, 0, -80, 30},
        {"no window inside", {100, 300}, 5, 10, {}, 0, 0, 0},
        {"a fade: the last second lowest", {80, 900, 700, 520}, 0, 10, 480, 900, 480, 420},
        {"a last second above the last window", {80, 900, 700, 520}, 0, 10, 560, 900, 520, 340},
        {"a last second above the peak is no peak", {80, 900, 700}, 0, 10, 950, 900, 700, -50},
        {"a last second without a window inside", {100, 300}, 5, 10, 50, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const PowerSummary r = SummarisePower(windows(c.powers), c.from, c.to, c.lastSecond);
        EXPECT_FLOAT_EQ(r.PeakPower, c.peak) << c.what;
        EXPECT_FLOAT_EQ(r.MinPower, c.minimum) << c.what;
        EXPECT_FLOAT_EQ(r.Decline, c.decline) << c.what;
    }
}
