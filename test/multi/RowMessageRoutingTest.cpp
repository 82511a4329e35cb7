/*
 * Checks on which line of a bike's row a controller message appears, and in what wording. Messages
 * are built from the language file's long texts, routed with the texts that RowMessageTexts reads
 * from that file, and compared with its short forms. Both sides come from one source, so a change
 * of wording there does not by itself break a test. The file must be loaded before a message is
 * built or routed.
 */
#include "multi/RowMessageRouting.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "support/TempDir.h"

namespace {

class RowMessageRouting : public ::testing::Test {
protected:
    // A failed load is fatal, so GoogleTest skips the test body and does not compare texts that
    // were never read.
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    }
    static RowMessageLines Route(const std::string& message) {
        return RouteRowMessage(message, RowMessageTexts::FromLanguageFile());
    }
    // Builds a message as the controller would send it, numbers filled in. The braced list has a
    // fixed length, hence a branch for each count; arguments after the second would be ignored.
    static std::string Long(const char* key, const std::vector<int>& args = {}) {
        const std::string format = TextCtrl::Instance().GetText("SingleMultiTestCtrl", key);
        switch (args.size()) {
            case 0: return FormatText(format, {});
            case 1: return FormatText(format, {args[0]});
            default: return FormatText(format, {args[0], args[1]});
        }
    }
    static std::string Short(const char* key) { return TextCtrl::Instance().GetText("ShortMultiForm", key); }
};

}  // namespace

TEST_F(RowMessageRouting, EveryMessageOfTheTestLandsOnItsLine) {
    // End differs from First in the second line: First leaves it alone, End empties it.
    enum class Line { None, First, Second, End };
    struct Case {
        const char* key;
        std::vector<int> args;
        Line line;
    };
    const Case cases[] = {
        {"_InOrderToStart", {}, Line::None},
        {"_CooldownOn", {}, Line::None},
        {"_RampTestInfo", {}, Line::None},
        {"_ManualTestInfo", {}, Line::First},
        {"_TestStarted", {}, Line::First},
        {"_ConnectionFailed", {}, Line::First},
        {"_WorkloadChangedKpm", {600}, Line::Second},
        {"_WorkloadChangedWatt", {100}, Line::Second},
        {"_WorkloadSelectOver", {}, Line::First},
        {"_FinalHRLimits", {120, 140}, Line::Second},
        {"_AdjustWorkload", {}, Line::None},
        {"_TestSuccesfull", {}, Line::End},
        {"_TestFailedHrHi", {}, Line::End},
        {"_TestFailedHrLo", {}, Line::End},
        {"_TestFailed", {}, Line::End},
        {"_HrNotSteady", {}, Line::End},
        {"_FinishAfter2nd", {}, Line::End},
        {"_CooldownStart", {}, Line::End},
        {"_CooldownFinish", {}, Line::None},
        {"_AstrandControlNo", {}, Line::None},
        {"_AstrandControlDone", {}, Line::First},
        {"_AstrandControlStart", {}, Line::First},
        {"_ConnectionLost", {}, Line::End},
        {"_ConnectionBack", {}, Line::End},
    };
    for (const Case& c : cases) {
        const std::string message = Long(c.key, c.args);
        const RowMessageLines lines = Route(message);
        SCOPED_TRACE(c.key);
        EXPECT_EQ(lines.shown, c.line != Line::None);
        switch (c.line) {
            case Line::None:
                // A line without a value is left as it is, which is not the same as a line set to
                // an empty text.
                EXPECT_FALSE(lines.line1);
                EXPECT_FALSE(lines.line2);
                break;
            case Line::First:
                EXPECT_EQ(lines.line1, message);
                EXPECT_FALSE(lines.line2);
                break;
            case Line::Second:
                EXPECT_FALSE(lines.line1);
                EXPECT_EQ(lines.line2, message);
                break;
            case Line::End:
                EXPECT_EQ(lines.line1, message);
                EXPECT_EQ(lines.line2, "") << "an end message empties the second line";
                break;
        }
    }
}

TEST_F(RowMessageRouting, AdviceIsShortenedToItsHeadingAndValue) {
    // The text up to the colon gives way to the short heading, and the rest is kept: "100 - 150 W"
    // stays behind it. Workload advice goes to the first line, heart rate advice to the second.
    RowMessageLines workload = Route(Long("_WorkloadSuggestion", {100, 150}));
    EXPECT_EQ(workload.line1, Short("_WorkloadSuggestionShort") + ": 100 - 150 W");
    EXPECT_FALSE(workload.line2);
    RowMessageLines heart = Route(Long("_HeartRateSuggestion", {120, 140}));
    EXPECT_EQ(heart.line2, Short("_HeartRateSuggestionShort") + ": 120 - 140 bpm");
    EXPECT_FALSE(heart.line1);
    // With no colon to cut at, the whole message follows the short heading and a colon, with no
    // space between.
    const std::string noColon = Short("_WorkloadSuggestion") + " 100 W";
    EXPECT_EQ(Route(noColon).line1, Short("_WorkloadSuggestionShort") + ":" + noColon);
}

TEST_F(RowMessageRouting, TestInformationBecomesTheKindsShortName) {
    // The keys are compared as pointers, not as text, so the order of the pairs is not fixed. That
    // is enough for a walk over all of them, but a look-up by text would not be reliable.
    const std::map<const char*, const char*> kinds = {{"_AstrandTestInfo", "_AstrandShort"},
                                                      {"_WHOTestInfo", "_WHOShort"},
                                                      {"_YMCATestInfo", "_YMCAShort"}};
    for (const auto& [info, shortName] : kinds) EXPECT_EQ(Route(Long(info)).line1, Short(shortName)) << info;
}

TEST_F(RowMessageRouting, KeysMissingFromTheSectionMatchNothing) {
    // Texts that were not found must not match: a real message routed with a default set shows
    // nothing and touches neither line.
    const RowMessageLines lines = RouteRowMessage(Long("_TestFailed"), RowMessageTexts{});
    EXPECT_FALSE(lines.shown);
    EXPECT_FALSE(lines.line1);
    EXPECT_FALSE(lines.line2);
}
