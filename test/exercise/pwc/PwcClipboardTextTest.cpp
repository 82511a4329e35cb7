/*
 * Checks the tab-separated text that a PWC test puts on the clipboard. The fixture fills the input
 * with names, parameters and results; each test adds samples, newest first, and compares the built
 * text as a whole or line by line. The text has a head of 12 lines, one more if a result note is
 * set, and then one line for each sample.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "config/TextCtrl.h"
#include "base/DateTime.h"
#include "base/Paths.h"
#include "exercise/pwc/PwcClipboardText.h"

namespace {

class PwcClipboardTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected labels are those of this language file. If it does not load, the fatal
        // failure here keeps the test body from running.
        ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
        input.firstName = "Eva";
        input.lastName = "Lund";
        input.dateOfTest = "5.3.2024  9:07:03";
        input.created = DateTime::EncodeDate(2024, 3, 5) + DateTime::EncodeTime(9, 7, 3);
        input.hrLimit = 150;
        input.startWatt = 50;
        input.increaseWatt = 25;
        input.timePeriod = 120;
        input.pwc = 152.5f;
        input.pwcKg = 1.90625f;
    }

    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Splits at line feeds only, so a carriage return would stay in its line. Afterwards
        // `start` is just past the last line feed and equals the size only if no text follows it.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        EXPECT_EQ(start, text.size()) << "the text ends in a line feed";
        return lines;
    }

    PwcClipboardInput input;
};

TEST_F(PwcClipboardTextTest, HeadLinesThenEverySampleOldestFirst) {
    // The expected lines reverse this order and turn watts into kpm/min, 6 per watt: 75 W gives
    // 450.
    input.samples = {{240, 152, 75, 0, 61}, {120, 128, 50, 0, 60}, {0, 90, 0, 0, 0}};
    EXPECT_EQ(BuildPwcClipboardText(input),
              "Eva Lund\n"
              "Date of test: 5.3.2024  9:07:03\n"
              "PWC test results\n"
              "PWC 150 (W):\t152,50\n"
              "PWC 150 / kg (W/kg):\t1,91\n"
              "Test parameters\n"
              "Initial workload (W):\t50\n"
              "Workload increase (W):\t25\n"
              "Heart rate limit (bpm):\t150\n"
              "Time period (s):\t120\n"
              "Test data\n"
              "\t[s]\t[bpm]\t[rpm]\t[kpm/min]\n"
              "2024-03-05\t0\t90\t0\t0\n"
              "2024-03-05\t120\t128\t60\t300\n"
              "2024-03-05\t240\t152\t61\t450\n");
}

TEST_F(PwcClipboardTextTest, ALongTestCopiesEverySampleWithLineFeedsOnly) {
    for (int s = 799; s >= 0; --s) input.samples.push_back({s, 100, 50, 0, 60});
    const std::string text = BuildPwcClipboardText(input);
    const auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 12u + 800u);
    // Index 12 is the first line after the head and holds second 0.
    EXPECT_EQ(lines[12], "2024-03-05\t0\t100\t60\t300");
    EXPECT_EQ(lines.back(), "2024-03-05\t799\t100\t60\t300");
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

// A value the test has not is a dash, never 0, and the reason follows the results.
TEST_F(PwcClipboardTextTest, AMissingValueIsADashAndTheReasonFollows) {
    input.pwcKg.reset();
    input.resultNote = "No body weight.";
    input.samples = {{0, 90, 0, 0, 0}};
    auto lines = Lines(BuildPwcClipboardText(input));
    // 12 head lines, the reason and one sample. An empty note below adds no line, which leaves 13.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[3], "PWC 150 (W):\t152,50");
    EXPECT_EQ(lines[4], "PWC 150 / kg (W/kg):\t\u2013");
    EXPECT_EQ(lines[5], "No body weight.");

    input.pwc.reset();
    input.resultNote.clear();
    lines = Lines(BuildPwcClipboardText(input));
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[3], "PWC 150 (W):\t\u2013");
    EXPECT_EQ(lines[4], "PWC 150 / kg (W/kg):\t\u2013");
}

}  // namespace
