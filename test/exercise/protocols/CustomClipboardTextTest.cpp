/*
 * Checks the text CustomClipboardText builds from a head, a list of samples and a function that
 * gives the tag of a second. The head lines come first, each from a label and its value, then one
 * tab-separated row per sample. Samples are passed newest first, as a test stores them, and have
 * to come out oldest first.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "exercise/protocols/CustomClipboardText.h"

namespace {

CustomClipboardHead Head() {
    CustomClipboardHead head;
    head.lineTexts = {"Test of %s %s", "Date:", "Protocol:", "Information:", "Samples", "Second"};
    head.firstName = "Eva";
    head.lastName = "Lund";
    head.dateOfTest = "20.6.2020";
    head.protocolName = "Steps";
    head.protocolInfoLines = {"two steps", "then rest"};
    return head;
}

std::vector<TestParams::TestData> NewestFirst(int lastSecond) {
    std::vector<TestParams::TestData> data;
    // The load is twice the second, so each row can be told from its neighbours: second 600
    // carries 1200 watts.
    for (int s = lastSecond; s >= 0; --s) data.push_back({s, 100 + s % 50, 2 * s, 0, 60});
    return data;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline removes the \n but keeps the \r, which is why the expected rows below end in \r.
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

}  // namespace

TEST(CustomClipboardText, SixHeadLinesThenEverySampleForwardInTimeWithItsTag) {
    const auto tagOf = [](std::int32_t second) { return second == 300 ? std::string("sprint") : std::string(); };
    const std::string text = CustomClipboardText(Head(), NewestFirst(600), tagOf);
    // rfind with position 0 tries a match at the very start and nowhere else, so a result of 0
    // means the text begins with this block.
    EXPECT_EQ(text.rfind("Test of Eva Lund\n"
                         "Date: 20.6.2020\n"
                         "Protocol: Steps\n"
                         "Information: two steps\r\nthen rest\r\n\n"
                         "Samples\n"
                         "Second\t[s]\t[bpm]\t[watts]\t[rpm]\n"
                         "\t0\t100\t0\t60\t\r\n"
                         "\t1\t101\t2\t60\t\r\n",
                         0),
              0u);
    const auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 8u + 601u) << "six head lines, the memo's second line and its end, every sample";
    EXPECT_EQ(lines.back(), "\t600\t100\t1200\t60\t\r") << "the newest sample is listed";
    EXPECT_EQ(lines[8 + 300], "\t300\t100\t600\t60\tsprint\r");
}

TEST(CustomClipboardText, ForeignPlaceholdersAndMissingTextsStayReadable) {
    CustomClipboardHead head = Head();
    // A lone %s takes the first name and the last name is dropped; %d and %n are copied as plain
    // characters and must not reach a printf-style formatter.
    head.lineTexts = {"%d%n %s", "", "", "", "", ""};
    head.protocolInfoLines.clear();
    const std::string text = CustomClipboardText(head, {}, nullptr);
    EXPECT_EQ(text, "%d%n Eva\n"
                    " 20.6.2020\n"
                    " Steps\n"
                    " \n"
                    "\n"
                    "\t[s]\t[bpm]\t[watts]\t[rpm]\n");
}
