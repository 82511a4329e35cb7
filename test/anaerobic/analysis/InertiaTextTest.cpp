/*
 * Checks that inertia text is read with a point or a comma, falls back to 0.91 when it is not a
 * number, and is written with two decimals.
 */
#include <gtest/gtest.h>

#include "anaerobic/analysis/InertiaText.h"
#include "base/FormatSettings.h"

TEST(InertiaText, EitherSeparatorIsReadAndAnythingElseGivesTheDefault) {
    // The "0.91" row would pass on the default too; 1.25 and 2.5 prove the reading. "1.2.3" must
    // not be read as 1.2.
    const std::pair<const char*, float> cases[] = {
        {"1.25", 1.25f}, {"1,25", 1.25f}, {"0.91", 0.91f}, {"2.5", 2.5f},
        {"", 0.91f},     {".", 0.91f},    {"abc", 0.91f},  {"1.2.3", 0.91f},
    };
    const char separator = FormatSettings::Process().DecimalSeparator;
    for (const auto& [text, inertia] : cases)
        EXPECT_EQ(inertia_text::Parse(text), inertia) << '"' << text << '"';
    EXPECT_EQ(FormatSettings::Process().DecimalSeparator, separator) << "the process's formats stay";
}

TEST(InertiaText, TheFieldShowsTwoDecimalsAfterAPoint) {
    EXPECT_EQ(inertia_text::ToText(0.91f), "0.91");
    EXPECT_EQ(inertia_text::ToText(1.255f), "1.25") << "the float just below 1.255";
    EXPECT_EQ(inertia_text::ToText(3.0f), "3.00");
}
