#include <gtest/gtest.h>

#include "base/IxoConversions.h"

TEST(IxoConversions, FeetAndInchesToCentimetres) {
    struct Case { int feet, inches, cm; };
    const Case cases[] = {
        {5, 10, 178}, {6, 0, 183}, {5, 0, 152}, {0, 0, 0}, {0, 1, 2}, {7, 11, 241},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CIxoConversions::FeetInchesToCm(c.feet, c.inches), c.cm) << c.feet << "'" << c.inches;
}

TEST(IxoConversions, CentimetresToFeetAndInches) {
    struct Case { int cm, feet, inches; };
    const Case cases[] = {
        {178, 5, 10}, {170, 5, 7}, {182, 6, 0}, {152, 5, 0}, {30, 1, 0}, {0, 0, 0}, {31, 1, 0}, {32, 1, 1},
    };
    for (const auto& c : cases) {
        int feet = -1, inches = -1;
        CIxoConversions::CmToFeetInches(c.cm, feet, inches);
        EXPECT_EQ(feet, c.feet) << c.cm;
        EXPECT_EQ(inches, c.inches) << c.cm;
    }
}

TEST(IxoConversions, SecondsToClockText) {
    struct Case { unsigned int seconds; const char* text; };
    const Case cases[] = {
        {0, "0:00"},         {5, "0:05"},         {65, "1:05"},          {600, "10:00"},
        {3599, "59:59"},     {3600, "01:00:00"},  {3725, "01:02:05"},    {36000, "10:00:00"},
        {360000, "100:00:00"}, {4294967295u, "1193046:28:15"},
    };
    for (const auto& c : cases) EXPECT_EQ(CIxoConversions::SecondsToClockText(c.seconds), c.text) << c.seconds;
}
