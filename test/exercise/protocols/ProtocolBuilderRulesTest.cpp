/*
 * Checks the calculations behind the protocol editor and the run window, as plain functions
 * without a window. Steps are pairs of seconds and level, and the mode number decides the unit:
 * mode 2 stores tenths of a litre, which charts divide by ten while the table shows them as
 * stored. The editor and the run window each have their own rule for the range of the level axis.
 */
#include <gtest/gtest.h>

#include "exercise/protocols/CustomRunRules.h"
#include "exercise/protocols/ProtocolBuilderRules.h"

using Row = std::array<std::string, 3>;
using Points = std::vector<std::pair<double, double>>;

TEST(ProtocolBuilderRules, TimesShowHoursOnlyFromOneHourOn) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "00:00"},       {59, "00:59"},      {90, "01:30"},        {3599, "59:59"},
        {3600, "01:00:00"}, {3725, "01:02:05"}, {360000, "100:00:00"}};
    // Hours have at least two digits but are not cut: 360000 s is 100 hours. 3725 s is 1 h, 2 min
    // and 5 s.
    for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatSeconds(seconds), text) << seconds;
}

TEST(ProtocolBuilderRules, TableAndChartOfTwoSteps) {
    const ProtocolSteps steps = {{90, 100}, {30, 150}};
    // Each row holds start, duration and level. The finish row starts at the sum of the durations,
    // 90 + 30 = 120 s, has no duration, and is there even without steps.
    EXPECT_EQ(
        ProtocolTableRows(steps, "Finish"),
        (std::vector<Row>{{"00:00", "01:30", "100"}, {"01:30", "00:30", "150"}, {"02:00", "", "Finish"}}));
    // A point marks where a level begins; the last level is repeated at the end time, as the last
    // step would otherwise have no length in the chart.
    EXPECT_EQ(ProtocolChartPoints(steps, 0), (Points{{0, 100}, {90, 150}, {120, 150}}));
    // Widened on each side by a fifth of the span: 50 / 5 = 10.
    EXPECT_EQ(ProtocolAxis(steps, 0), (AxisRange{90, 160}));

    EXPECT_EQ(ProtocolTableRows({}, "Finish"), (std::vector<Row>{{"00:00", "", "Finish"}}));
    EXPECT_TRUE(ProtocolChartPoints({}, 0).empty());
}

TEST(ProtocolBuilderRules, LitresPerMinuteAreChartedInWholeLitres) {
    const ProtocolSteps levels = {{60, 15}, {60, 25}};
    EXPECT_EQ(ProtocolChartPoints(levels, 2), (Points{{0, 1.5}, {60, 2.5}, {120, 2.5}}));
    const auto range = ProtocolAxis(levels, 2);
    ASSERT_TRUE(range);
    // In litres one whole litre is added to the fifth: 1.0 / 5 + 1 = 1.2 on each side of 1.5 and
    // 2.5. With equal levels that litre alone remains, which is why mode 2 still has a range then.
    EXPECT_DOUBLE_EQ(range->minimum, 0.3);
    EXPECT_DOUBLE_EQ(range->maximum, 3.7);
    EXPECT_EQ(ProtocolTableRows(levels, "F")[1][2], "25") << "the table keeps tenths";
}

TEST(ProtocolBuilderRules, EqualLevelsScaleThemselvesExceptInLitres) {
    const ProtocolSteps equal = {{60, 20}, {30, 20}};
    for (int mode : {0, 1, 3}) EXPECT_FALSE(ProtocolAxis(equal, mode)) << mode;
    EXPECT_EQ(ProtocolAxis(equal, 2), (AxisRange{1, 3}));
    EXPECT_FALSE(ProtocolAxis({}, 0));
    // Without steps the axis runs from 0 to a little above the mode's highest level: 1400 + 10, 70
    // + 10, 20 + 1 and 400 + 10.
    EXPECT_EQ(EmptyProtocolAxis(0), (AxisRange{0, 1410}));
    EXPECT_EQ(EmptyProtocolAxis(1), (AxisRange{0, 80}));
    EXPECT_EQ(EmptyProtocolAxis(2), (AxisRange{0, 21}));
    EXPECT_EQ(EmptyProtocolAxis(3), (AxisRange{0, 410}));
}

TEST(ProtocolBuilderRules, MinuteLabelsReadTheTickWithoutSeparators) {
    // The tick text is read as seconds after its separators are dropped, so "1.200" is 1200 s and
    // not 1.2; the division by 60 drops the rest. Text with any letter gives an empty label, even
    // if it starts with digits.
    const std::pair<const char*, const char*> cases[] = {{"0", "0"},      {"60", "1"},     {"90", "1"},
                                                         {"1 200", "20"}, {"1,200", "20"}, {"1.200", "20"},
                                                         {"", ""},        {"abc", ""},     {"12a", ""}};
    for (const auto& [tick, label] : cases) EXPECT_EQ(ProtocolMinuteLabel(tick), label) << tick;
}

TEST(ProtocolBuilderRules, ButtonsFollowTheSelection) {
    struct Case {
        int steps, first, selected;
        BuilderButtons expected;
    };
    // The first flag needs a step to exist, the second a selection that starts on a step, and the
    // last two exactly one selected step. A first row of 2 with two steps is the finish row, and
    // -1 means no row.
    const Case cases[] = {
        {0, 0, 1, {}},
        {2, 0, 1, {true, true, true, true}},
        {2, 0, 2, {true, true, false, false}},
        {2, 2, 1, {true, false, false, false}},  // the finish row
        {2, -1, 0, {true, false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuilderButtonStates(c.steps, c.first, c.selected), c.expected)
            << c.steps << " " << c.first << " " << c.selected;
}

TEST(ProtocolBuilderRules, RowsPastTheStepsCopyNothing) {
    const ProtocolSteps steps = {{10, 1}, {20, 2}, {30, 3}};
    EXPECT_EQ(StepsOfRows(steps, 1, 3), (ProtocolSteps{{20, 2}, {30, 3}}));
    EXPECT_TRUE(StepsOfRows(steps, 3, 9).empty());
    // The list shows modes 2 and 1 in swapped places, so an item's index must not be used as a
    // mode; kModeOfModeItem is the way back.
    EXPECT_EQ(ModeItemOfMode(2), 1);
    EXPECT_EQ(ModeItemOfMode(1), 2);
    EXPECT_EQ(kModeOfModeItem[ModeItemOfMode(3)], 3);
}

TEST(CustomRunRules, EquivalentPowerOfOxygenUptake) {
    EXPECT_EQ(EquivalentPower(2, 20, 0), 140);
    // The weight is in grams here: 35 ml at 70 kg is 2.45 l/min, or 171.9 W, cut to 171. Mode 2
    // needs no weight, and a power protocol gives 0.
    EXPECT_EQ(EquivalentPower(3, 35, 70000), 171);
    EXPECT_EQ(EquivalentPower(3, 35, 0), 0);
    EXPECT_EQ(EquivalentPower(0, 150, 70000), 0);
}

TEST(CustomRunRules, WorkloadAxisWidensTheLevelsByAFifth) {
    EXPECT_EQ(CustomRunWorkloadAxis({{60, 50}, {60, 150}}, 0), (AxisRange{30, 170}));
    // Unlike the editor's axis there is no extra litre, just the fifth: 1.5 - 0.2 and 2.5 + 0.2. A
    // single level therefore gives a range without width.
    const AxisRange litres = CustomRunWorkloadAxis({{60, 15}, {60, 25}}, 2);
    EXPECT_DOUBLE_EQ(litres.minimum, 1.3);
    EXPECT_DOUBLE_EQ(litres.maximum, 2.7);
    EXPECT_EQ(CustomRunWorkloadAxis({{60, 80}}, 0), (AxisRange{80, 80}));
}
