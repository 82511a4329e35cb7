#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "base/FormatSettings.h"

using namespace DateTime;

TEST(DateTime, DayNumbersMatchThePlatformEpoch) {
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDate(1970, 1, 1), 25569.0);
    EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_DOUBLE_EQ(EncodeDate(2000, 2, 29), 36585.0);
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(EncodeDate(2001, 2, 29), 0.0);  // invalid

    const auto d = DecodeDate(45000.75);
    EXPECT_EQ(d.year, 2023);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 15);
    const auto t = DecodeTime(45000.75);
    EXPECT_EQ(t.hour, 18);
    EXPECT_EQ(t.minute, 0);
    // Before the epoch the day counts backwards but the time still runs forward.
    const auto before = DecodeDate(-1.25);
    EXPECT_EQ(before.day, 29);
    EXPECT_EQ(DecodeTime(-1.25).hour, 6);
}

TEST(DateTime, NowIsCloseToTheSystemClock) {
    const double now = Now();
    EXPECT_GT(now, EncodeDate(2020, 1, 1));
    EXPECT_LT(now - Today(), 1.0);
}

TEST(DateTime, AgeCountsFromTheBirthdayItself) {
    struct Case { Date birth; Date on; int age; };
    const Case cases[] = {
        {{1970, 6, 15}, {2010, 6, 14}, 39},
        {{1970, 6, 15}, {2010, 6, 15}, 40},
        {{1970, 6, 15}, {2010, 12, 31}, 40},
        {{1900, 1, 1}, {2010, 1, 1}, 110},  // no wrap at 100
        {{2000, 2, 29}, {2001, 2, 28}, 0},
        {{2000, 2, 29}, {2001, 3, 1}, 1},
    };
    for (const auto& c : cases) {
        const double birth = EncodeDate(c.birth.year, c.birth.month, c.birth.day);
        const double on = EncodeDate(c.on.year, c.on.month, c.on.day) + 0.99;
        EXPECT_EQ(AgeInYears(birth + 0.7, on), c.age) << c.on.year << "-" << c.on.month << "-" << c.on.day;
    }
}

TEST(Format, PrecisionNumbersRoundToSignificantDigitsThenPadTheDecimals) {
    struct Case {
        double value;
        int precision, decimals;
        const char* number;
        const char* fixed;
    };
    const Case cases[] = {
        {12345.678, 6, 2, "12 345,70", "12345,70"},  // the sixth digit is the last one kept
        {0.0449, 4, 4, "0,0449", "0,0449"},
        {0.26923, 4, 4, "0,2692", "0,2692"},
        {80.999, 4, 1, "81,0", "81,0"},
        {1234.5678, 7, 3, "1 234,568", "1234,568"},
        {22.2222, 4, 1, "22,2", "22,2"},
        {999.96, 4, 1, "1 000,0", "1000,0"},  // rounding adds an integer digit, still within four
        {0.000123456, 3, 6, "0,000123", "0,000123"},
        {-0.001, 4, 1, "0,0", "0,0"},  // no sign on a zero
        {-1234.5, 7, 2, "-1 234,50", "-1234,50"},
        {0, 6, 2, "0,00", "0,00"},
        // More integer digits than the precision: one exponent form.
        {123456789, 4, 2, "1,235E+8", "1,235E+8"},
        {99999.6, 5, 1, "1E+5", "1E+5"},
        {-120000, 2, 0, "-1,2E+5", "-1,2E+5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format::PrecisionNumber(c.value, c.precision, c.decimals), c.number) << c.value;
        EXPECT_EQ(Format::PrecisionFixed(c.value, c.precision, c.decimals), c.fixed) << c.value;
    }
}

TEST(Format, NumbersUseTheProcessSeparators) {
    EXPECT_EQ(Format::Number(1234.5, 2), "1 234,5");
    EXPECT_EQ(Format::Number(-1234567.0, 0), "-1 234 567");
    EXPECT_EQ(Format::Number(999.999, 2), "1 000");
    // A negative fraction keeps its sign; a value that rounds to zero shows none.
    EXPECT_EQ(Format::Number(-0.25, 2), "-0,25");
    EXPECT_EQ(Format::Number(-0.001, 2), "0");
    EXPECT_EQ(Format::Grouped(1234.5, 2), "1 234,50");
    EXPECT_EQ(Format::Grouped(-1234567.891, 2), "-1 234 567,89");
    EXPECT_EQ(Format::Grouped(-0.001, 2), "0,00");
    EXPECT_EQ(Format::Fixed(2.5, 2), "2,50");
    EXPECT_EQ(Format::Float(0.1), "0,1");
    EXPECT_EQ(Format::Float(0.910000026226044), "0,910000026226044");
    EXPECT_EQ(Format::Float(70000), "70000");

    EXPECT_EQ(Format::ParseFloat(" 2,5 "), 2.5);
    EXPECT_FALSE(Format::ParseFloat("2.5"));
    EXPECT_FALSE(Format::ParseFloat("abc"));
    EXPECT_EQ(Format::ParseInt("-42"), -42);
    EXPECT_FALSE(Format::ParseInt("4x"));
}

TEST(Format, DatesUseTheShortDateFormat) {
    const double d = EncodeDate(2010, 6, 5) + EncodeTime(7, 8, 9);
    EXPECT_EQ(Format::Date(d), "5.6.2010");
    EXPECT_EQ(Format::Time(d), "07:08:09");
    EXPECT_EQ(Format::DateTime(d), "5.6.2010 07:08:09");
    EXPECT_EQ(Format::ParseDate("5.6.2010"), EncodeDate(2010, 6, 5));
    EXPECT_FALSE(Format::ParseDate("31.2.2010"));
    EXPECT_FALSE(Format::ParseDate("5/6/2010"));
}
