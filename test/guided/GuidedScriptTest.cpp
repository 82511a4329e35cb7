/*
 * Checks the rules that guided scripts share. The first tests call static functions for the time
 * text, the heart rate check and the key filter, and need neither view nor database. The others
 * run a GuidedAstrandScript on a recording view, where each handled step leaves the next alarm
 * behind, so the pending alarms show whether the script moved on, stopped or ignored a call.
 */
#include "guided/GuidedScript.h"

#include <gtest/gtest.h>

#include "guided/GuidedAstrandScript.h"
#include "guided/GuidedScriptFixture.h"
#include "guided/GuidedViewRecorder.h"

// Minutes are not folded into hours: 754 s is 12 x 60 + 34, and 6000 s is 100 full minutes.
TEST(GuidedScriptRules, ElapsedTimeShowsTwoDigitsAndGrowsPastAnHour) {
    const std::pair<unsigned, const char*> cases[] = {{0, "00:00"},   {5, "00:05"},   {65, "01:05"},
                                                      {600, "10:00"}, {754, "12:34"}, {6000, "100:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(GuidedScript::ElapsedText(seconds), text) << seconds;
}

TEST(GuidedScriptRules, HeartRateEntryTakesWholeNumbersFromZeroTo220) {
    using Check = GuidedScript::HeartRateCheck;
    const std::pair<const char*, Check> cases[] = {
        {"0", Check::Accepted},     {"220", Check::Accepted},   {"135", Check::Accepted},
        {"221", Check::OutOfRange}, {"-1", Check::OutOfRange},  {"12.5", Check::NotInteger},
        {"", Check::NotInteger},    {"12a", Check::NotInteger},
    };
    for (const auto& [text, expected] : cases) {
        // No accepted text in the table gives -7, so a value left unset by the check would show up
        // in the comparison below.
        int value = -7;
        EXPECT_EQ(GuidedScript::CheckHeartRate(text, value), expected) << text;
        if (expected == Check::Accepted) {
            EXPECT_EQ(std::to_string(value), text);
        }
    }
}

TEST(GuidedScriptRules, EntryKeysAreDigitsBackspaceAndPoint) {
    // The point passes the key filter, so 12.5 can be typed and is turned down only by
    // CheckHeartRate. Failures print the code because backspace has no visible form.
    for (char key : std::string("0123456789.\b")) EXPECT_TRUE(GuidedScript::IsEntryKey(key)) << int(key);
    for (char key : std::string("aZ ,-+\r")) EXPECT_FALSE(GuidedScript::IsEntryKey(key)) << int(key);
}

// The base rules, seen through the shortest script: the first reading at 1:15.
class GuidedBaseRules : public GuidedScriptFixture {
protected:
    void RunToFirstReading(const std::string& typed) {
        view.typed = {typed};
        script->Start();
        // 75 s is 1:15, so exactly one heart rate is read.
        view.RunAlarms(*script, 75);
    }
    AstrandViewRecorder view;
    void SetUp() override {
        GuidedScriptFixture::SetUp();
        script = std::make_unique<GuidedAstrandScript>(view, *m, *eva, GuidedRunSettings{60, 185});
    }
    std::unique_ptr<GuidedAstrandScript> script;
};

TEST_F(GuidedBaseRules, ABadHeartRateShowsItsMessageClosesAndStoresNothing) {
    const std::pair<const char*, std::string> cases[] = {
        {"221", "Heart Rate must be in limits 0 - 220"},
        {"12.5", TextCtrl::Instance().GetText("TesvalR20BaseTestForm", "_ValidInteger")},
    };
    for (const auto& [typed, message] : cases) {
        // An aborted script does not go on, so each bad entry gets a new script and an empty view.
        AstrandViewRecorder v;
        GuidedAstrandScript s(v, *m, *eva, {60, 185});
        v.typed = {typed};
        s.Start();
        v.RunAlarms(s);
        EXPECT_EQ(s.GetState(), GuidedScript::State::Aborted) << typed;
        EXPECT_EQ(v.errors, std::vector<std::string>{message});
        EXPECT_TRUE(v.closed);
        EXPECT_FALSE(v.pacerRunning);
        EXPECT_TRUE(v.alarms.empty()) << "no step after the failed reading";
        EXPECT_TRUE(v.rows.empty());
    }
    EXPECT_TRUE(m->GetAstrandTests(eva).empty());
}

TEST_F(GuidedBaseRules, ZeroIsAcceptedAndTheStepMovesOn) {
    RunToFirstReading("0");
    EXPECT_EQ(script->GetState(), GuidedScript::State::Running);
    EXPECT_TRUE(view.errors.empty());
    EXPECT_EQ(view.rows.at(1).third, "0");
    // The alarm at 1:45 shows that a 0 counts as a reading and leads to the next minute.
    EXPECT_EQ(view.alarms, (std::vector<std::pair<int, int>>{{1, 45}}));
}

TEST_F(GuidedBaseRules, StartRunsOnceAndAlarmsBeforeItDoNothing) {
    script->Alarm(0, 45);
    EXPECT_TRUE(view.info.empty());
    script->Start();
    script->Start();
    // A second Start that took effect would leave another 0:45 alarm in the list.
    EXPECT_EQ(view.alarms, (std::vector<std::pair<int, int>>{{0, 45}}));
    EXPECT_TRUE(view.clockRunning);
    EXPECT_TRUE(view.pacerRunning);
}
