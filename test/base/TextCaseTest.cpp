#include "base/TextCase.h"

#include <gtest/gtest.h>

TEST(TextCase, UpperCasesAsciiLatin1AndLatinExtendedALetters) {
    const std::pair<std::string, std::string> cases[] = {
        {"anna berg", "ANNA BERG"},
        {"\xc3\xa5sa \xc3\xb6str\xc3\xb6m", "\xc3\x85SA \xc3\x96STR\xc3\x96M"},  // åsa öström
        {"\xc3\xbf", "\xc5\xb8"},                                                // ÿ → Ÿ
        {"\xc3\xb7 \xc3\x9f", "\xc3\xb7 \xc3\x9f"},                              // ÷ and ß stay
        {"\xc5\x82\xc3\xb3\x64\xc5\xba", "\xc5\x81\xc3\x93\x44\xc5\xb9"},        // łódź → ŁÓDŹ
        {"\xc4\x8d\xc5\xa1", "\xc4\x8c\xc5\xa0"},                                // čš → ČŠ
        {"\xc4\xb8", "\xc4\xb8"},                                                // ĸ has no capital
        {"\xd0\xb0", "\xd0\xb0"},                                                // Cyrillic stays
        {"b\xe5t", "B\xe5T"},                                                    // not UTF-8: kept
        {"", ""},
    };
    for (const auto& [text, upper] : cases) EXPECT_EQ(UpperCaseLatin(text), upper) << text;
}
