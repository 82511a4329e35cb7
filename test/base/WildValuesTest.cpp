// Values another program may have stored, or a damaged line delivered: they
// read as invalid and never reach an undefined conversion (the sanitizer build
// runs these too).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/DateTime.h"
#include "base/FormatSettings.h"

TEST(WildValues, DayNumbersOutsideTheCalendarFormatAsEmptyDates) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double value : {inf, -inf, std::nan(""), 1e300, -1e300, 3e6, -7e5}) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(DateTime::IsValidDayNumber(value));
        EXPECT_EQ(Format::Date(value), "");
        EXPECT_EQ(Format::DateTime(value), " ");
        EXPECT_EQ(DateTime::DecodeDate(value).year, 1899);
        EXPECT_EQ(DateTime::DecodeTime(value).hour, 0);
    }
    for (double value : {0.0, -693593.0, 2958465.999, 46370.5}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(DateTime::IsValidDayNumber(value));
        EXPECT_FALSE(Format::Date(value).empty());
    }
    EXPECT_EQ(Format::Date(DateTime::EncodeDate(1, 1, 1)), "1.1.0001");
    EXPECT_EQ(Format::Date(DateTime::EncodeDate(9999, 12, 31)), "31.12.9999");
}

TEST(WildValues, NumbersParseWithTheConfiguredSeparatorOnly) {
    FormatSettings comma;
    FormatSettings dot;
    dot.DecimalSeparator = '.';
    struct Case {
        const FormatSettings& fs;
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {comma, "1,5", 1.5}, {comma, "1.5", std::nullopt}, {dot, "1.5", 1.5},
        {dot, "1,5", std::nullopt}, {dot, "-0.25", -0.25}, {dot, "1.2.3", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Format::ParseFloat(c.text, c.fs), c.expected) << c.text;
    // What Float writes, ParseFloat reads back.
    EXPECT_EQ(Format::ParseFloat(Format::Float(1.5, dot), dot), 1.5);
}
