/*
 * Runs one table of texts through Trim, each with the blank set that decides which end characters
 * go.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Trim.h"

TEST(Trim, EachBlankSetRemovesItsOwnCharactersAtBothEndsOnly) {
    // Some literals are split because a hex escape takes every hex digit after it: "\x01COM3"
    // would swallow the C.
    const struct {
        std::string text;
        Blanks blanks;
        std::string trimmed;
    } cases[] = {
        {" \t\x01 Anna  Lee\r\n\x1f", Blanks::SpaceAndControls, "Anna  Lee"},
        {"\x7f"
         "x\xa0",
         Blanks::SpaceAndControls,
         "\x7f"
         "x\xa0"},
        {" \tkey = a b\r", Blanks::SpaceTabReturn, "key = a b"},
        {"\nkey\n", Blanks::SpaceTabReturn, "\nkey\n"},
        {"\v\f /dev/ttyUSB0\n", Blanks::WhiteSpace, "/dev/ttyUSB0"},
        {"\x01"
         "COM3",
         Blanks::WhiteSpace,
         "\x01"
         "COM3"},
        {" \r\t ", Blanks::SpaceTabReturn, ""},
        {"", Blanks::WhiteSpace, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Trim(c.text, c.blanks), c.trimmed) << c.text;
}
