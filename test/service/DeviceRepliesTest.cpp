/*
 * Checks the functions that turn an ergometer's reply text into a text or number, and the rules
 * that keep a cycle constant as a whole part and hundredths. It works on literals alone, without a
 * port.
 */
#include <clocale>
#include <gtest/gtest.h>

#include "service/DeviceReplies.h"
#include "service/ServiceSetup.h"

namespace {

TEST(DeviceReplies, NumbersReadWithEitherSeparatorAndWrittenWithAPoint) {
    EXPECT_EQ(ReplyText("on\r\n>"), "on");
    EXPECT_EQ(ReplyInteger("65\r\n"), 65);
    EXPECT_EQ(ReplyInteger("6x"), std::nullopt);
    EXPECT_EQ(ReplyInteger("Not Defined!!!"), std::nullopt);
    EXPECT_FLOAT_EQ(*ReplyDecimal("1,04\r\n"), 1.04f);
    EXPECT_FLOAT_EQ(*ReplyDecimal("1.04"), 1.04f);
    EXPECT_EQ(ReplyDecimal(""), std::nullopt);
    EXPECT_EQ(FixedTwoDecimals(1.04f), "1.04");
    EXPECT_EQ(FixedTwoDecimals(2.0f), "2.00");
}

TEST(ServiceSetupRules, CycleConstantSplitsAtEitherSeparator) {
    const struct {
        const char* reply;
        // The digits behind the separator count as hundredths as they stand: "2.5" gives 2 and 5,
        // not 2 and 50.
        int whole, hundredths;
    } cases[] = {
        {"1,04\r\n", 1, 4}, {"1.04", 1, 4}, {"2.5", 2, 5}, {"3", 3, 0}, {"Not Defined!!!", 1, 0}, {"1.x4", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // No case expects -7, so both outputs must be written even for a reply that is no number,
        // which gives 1 and 0.
        int whole = -7, hundredths = -7;
        SplitCycleConstant(c.reply, whole, hundredths);
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(hundredths, c.hundredths);
    }
}

TEST(ServiceSetupRules, HundredthsCarryIntoTheWholePart) {
    int whole = 1, hundredths = 99;
    EXPECT_FALSE(CarryHundredths(100, whole, hundredths));
    EXPECT_EQ(whole, 2);
    EXPECT_EQ(hundredths, 0);
    EXPECT_FALSE(CarryHundredths(-1, whole, hundredths));
    EXPECT_EQ(whole, 1);
    EXPECT_EQ(hundredths, 99);
    // True means the value fitted and was stored without a carry; 100 and -1 above moved the whole
    // part and gave false.
    EXPECT_TRUE(CarryHundredths(5, whole, hundredths));
    EXPECT_EQ(whole, 1);
    EXPECT_EQ(hundredths, 5);
}

}  // namespace
