/*
 * Checks conversions between UTF-8, two single-byte code pages and UTF-16, then a printf-like
 * formatter. Characters that a target cannot hold become "?" in single-byte text, and undecodable
 * bytes become U+FFFD in Unicode text. The formatter leaves a placeholder standing when no
 * argument fits it.
 */
#include <gtest/gtest.h>

#include "base/TextEncoding.h"
#include "base/TextFormat.h"

using namespace TextEncoding;

TEST(TextEncoding, Cp1252AndLatin1Tables) {
    struct Case { std::string bytes; std::string cp1252; std::string latin1; };
    // The two tables differ in 0x80 to 0x9F: 0x80 is the euro sign in one and a control character
    // in the other, and 0x81 is unassigned in CP1252. 0xE9 reads the same in both.
    const Case cases[] = {
        {"\x80", "\u20AC", "\u0080"},
        {"\x8A", "\u0160", "\u008A"},
        {"\xE9", "\u00E9", "\u00E9"},
        {"\x81", "\uFFFD", "\u0081"},
        {"Ren\xE9 x\xB0y \xA3", "Ren\u00E9 x\u00B0y \u00A3", "Ren\u00E9 x\u00B0y \u00A3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.bytes), c.cp1252);
        EXPECT_EQ(Latin1ToUtf8(c.bytes), c.latin1);
    }
    // U+0141 takes two bytes in UTF-8 but gives a single "?".
    EXPECT_EQ(Utf8ToCp1252("\u20AC \u0160 \u00E9 \u0141"), "\x80 \x8A \xE9 ?");
    EXPECT_EQ(Utf8ToLatin1("\u00C5 \u20AC"), "\xC5 ?");
}

TEST(TextEncoding, Utf8ValidationAndUtf16) {
    EXPECT_TRUE(IsValidUtf8("\u00C5sa \U0001F600"));
    EXPECT_FALSE(IsValidUtf8("Ren\xE9"));
    EXPECT_FALSE(IsValidUtf8("\xC3"));          // cut short
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
    EXPECT_EQ(Utf8ToUtf16("\U0001F600"), u"\U0001F600");
    EXPECT_EQ(Utf16ToUtf8(u"\u0141\u00F3d\u017A \U0001F600"), "\u0141\u00F3d\u017A \U0001F600");
    EXPECT_EQ(Utf8ToUtf16("a\xFF"), u"a\uFFFD");
}

TEST(TextFormat, FillsTypedArgumentsAndKeepsWhatItCannotFill) {
    EXPECT_EQ(FormatText("%s is missing", {"/data"}), "/data is missing");
    // A refused placeholder consumes no argument, so %s still receives "/data".
    EXPECT_EQ(FormatText("%d %n %s", {"/data"}), "%d %n /data");
    EXPECT_EQ(FormatText("%s and %s", {"one"}), "one and %s");
    EXPECT_EQ(FormatText("%i tests, %u left, 100%%", {3, 2}), "3 tests, 2 left, 100%");
    // Reals are written with a decimal comma.
    EXPECT_EQ(FormatText("%.2f l/min", {2.5}), "2,50 l/min");
    EXPECT_EQ(FormatText("%g / %g", {0.25, 3}), "0,25 / 3");
    EXPECT_EQ(FormatText("%d%%", {2.5}), "%d%");  // a real is no integer
    EXPECT_EQ(FormatText("[%5d|%-4s|%03d]", {42, "ab", 7}), "[   42|ab  |007]");
    EXPECT_EQ(FormatText("%s %s %s %s", {"a", "b"}), "a b %s %s");
    EXPECT_EQ(FormatText("trailing %", {}), "trailing %");
    EXPECT_EQ(FormatText("%s", {std::string("%s%d")}), "%s%d");  // arguments are never re-read
}
