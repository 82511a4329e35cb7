/*
 * Tests the text handling of signals without a database. Parsing gives either all values or none,
 * counting works even on text that does not parse, and decoding turns the bytes of a file into
 * UTF-8. The last check chains decoding and parsing as an import from a file does.
 */
#include <gtest/gtest.h>

#include "exercise/frame/SignalValues.h"

namespace {

using signal_values::Separator;
using Values = std::optional<std::vector<double>>;

TEST(SignalValues, ParsesBothImportTypes) {
    struct Case {
        const char* text;
        Separator separator;
        Values values;
        // For Comma the expected count is that of the commas, so "1,2,3" gives 2 and "1,2,3,"
        // gives 3. For Line it is that of the lines, an empty one between others included, while a
        // line break at the end opens no further line.
        int count;
    };
    const Case cases[] = {
        {"1,2,3", Separator::Comma, std::vector<double>{1, 2, 3}, 2},
        {"1,2,3,", Separator::Comma, std::vector<double>{1, 2, 3}, 3},
        {"1,2,\r\n3,4,", Separator::Comma, std::nullopt, 4},
        {"1,x,3", Separator::Comma, std::nullopt, 2},
        {"80\r\n82,5\r\n85\r\n", Separator::Line, std::vector<double>{80, 82.5, 85}, 3},
        {" 80 \n85", Separator::Line, std::vector<double>{80, 85}, 2},
        {"80\r\n\r\n85", Separator::Line, std::nullopt, 3},
        {"80\r\n8a", Separator::Line, std::nullopt, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(signal_values::ParseValues(c.text, c.separator), c.values) << c.text;
        EXPECT_EQ(signal_values::CountValues(c.text, c.separator), c.count) << c.text;
    }
}

TEST(SignalValues, FilesDecodeByByteOrderMark) {
    const std::string expected = "80\r\n82,5 \xC3\xA9";  // é
    // The explicit length of 22, a mark of 2 bytes and 10 characters of 2 bytes, keeps the text
    // from ending at its first NUL.
    const std::string utf16le(
        "\xFF\xFE"
        "8\0"
        "0\0"
        "\r\0"
        "\n\0"
        "8\0"
        "2\0"
        ",\0"
        "5\0"
        " \0"
        "\xE9\0",
        22);
    // The high byte comes first here, so each NUL stands before its character. Digits have
    // literals of their own because "\0" directly followed by 0, 2 or 5 would become a single
    // octal escape.
    const std::string utf16be(
        "\xFE\xFF"
        "\0"
        "8"
        "\0"
        "0"
        "\0\r"
        "\0\n"
        "\0"
        "8"
        "\0"
        "2"
        "\0,"
        "\0"
        "5"
        "\0 "
        "\0\xE9",
        22);
    EXPECT_EQ(signal_values::DecodeSignalFile(utf16le), expected);
    EXPECT_EQ(signal_values::DecodeSignalFile(utf16be), expected);
    EXPECT_EQ(signal_values::DecodeSignalFile("\xEF\xBB\xBF" + expected), expected);
    EXPECT_EQ(signal_values::DecodeSignalFile(expected), expected);
    // Without a byte order mark, a lone E9 is no valid UTF-8 and is read as Windows-1252, which
    // gives the same é.
    EXPECT_EQ(signal_values::DecodeSignalFile("80\r\n82,5 \xE9"), expected);
    // Only the stray byte is Windows-1252; the UTF-8 around it stays as it is.
    EXPECT_EQ(signal_values::DecodeSignalFile("\xC3\xA9 \x80 \xE9"), "\xC3\xA9 \xE2\x82\xAC \xC3\xA9");
    // The first 8 decoded bytes are "80\r\n82,5"; the cut leaves out the é, which would make the
    // second line unreadable as a number.
    EXPECT_EQ(
        signal_values::ParseValues(signal_values::DecodeSignalFile(utf16le).substr(0, 8), Separator::Line),
        (Values{std::vector<double>{80, 82.5}}));
}

}  // namespace
