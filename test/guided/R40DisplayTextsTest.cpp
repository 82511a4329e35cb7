/*
 * Pins the texts of the R40 display: times rounded to even seconds, signed changes, and workloads
 * with a decimal comma.
 */
#include <gtest/gtest.h>

#include "guided/R40DisplayTexts.h"

using namespace r40_display;

TEST(R40DisplayTexts, GridTimesCountEvenSecondsAndShowOneMinuteForSecondSixtyOne) {
    // An odd second goes up to the next even one, so 59 becomes 60 and 3599 a full hour. One
    // ending in 1 goes down instead: 61 becomes 60 and 11 becomes 10.
    const std::pair<int, const char*> cases[] = {
        {61, "01:00"}, {59, "01:00"}, {3, "00:04"},   {3725, "01:02:06"}, {0, "00:00"},
        {1, "00:00"},  {11, "00:10"}, {120, "02:00"}, {3599, "01:00:00"},
    };
    for (const auto& [second, text] : cases) EXPECT_EQ(GridTime(second), text) << second;
    EXPECT_EQ(FormatTestTime(61), "01:02") << "only the table counts a second ending in 1 down";
}

TEST(R40DisplayTexts, ChangesCarryTheirSignAndWorkloadsTheirTenthsOnlyWhenThereAreAny) {
    EXPECT_EQ(ChangeText(5), "+5");
    EXPECT_EQ(ChangeText(0), "0");
    EXPECT_EQ(ChangeText(-3), "-3");
    // An unknown change shows a dash, so it cannot be taken for "0", no change.
    EXPECT_EQ(ChangeText(std::nullopt), "\u2013");
    EXPECT_EQ(WorkloadText(123.4f), "123,4");
    EXPECT_EQ(WorkloadText(120.0f), "120");
    EXPECT_EQ(WorkloadText(87.5f), "87,5");
    EXPECT_EQ(WorkloadText(0.0f), "0");
}

TEST(R40DisplayTexts, AHeartRateChangeNeedsAHeartRateOnBothSides) {
    const struct {
        int heartRate, before;
        std::optional<int> change;
    } cases[] = {
        {133, 128, 5},          {128, 133, -5},         {133, 133, 0},
        {0, 133, std::nullopt}, {133, 0, std::nullopt}, {0, 0, std::nullopt},
    };
    // 0 means no heart rate, so 0 against 0 is unknown and not a change of 0.
    for (const auto& c : cases)
        EXPECT_EQ(HeartRateChange(c.heartRate, c.before), c.change) << c.heartRate << " against " << c.before;
}
