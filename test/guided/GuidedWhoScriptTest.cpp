/*
 * Drives GuidedWhoScript against the recorder with made-up power limits and a fixed date, and
 * checks the timeline, entry ranges, hints, errors and the stored test. Script() builds the script
 * and shows its test info; a test then fills `typed`, calls Start and moves the time on with
 * RunAlarms. The list has to be filled before Start, which already opens the first workload entry
 * and takes a text from it. Workload and heart rate then alternate, so the third text is the
 * second level's workload.
 */
#include "guided/GuidedWhoScript.h"

#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "base/TextFormat.h"
#include "guided/GuidedScriptFixture.h"
#include "guided/GuidedViewRecorder.h"
#include "guided/WhoLimitBytes.h"

namespace {

// Every class and group proposes these three ranges; the women's file 10 W less.
WhoPowerLimits FixtureLimits(int firstLow, int firstHigh, int shift = 0) {
    const int lows[] = {firstLow, 80, 110}, highs[] = {firstHigh, 100, 140};
    // `r % 3` picks the level and the first index is ignored. With a shift of 10 the second range,
    // 80 to 100, becomes 70 to 90.
    return *WhoPowerLimits::Parse(WhoLimitBytes([&](int, int r) {
        return std::pair<std::uint32_t, std::uint32_t>(lows[r % 3] - shift, highs[r % 3] - shift);
    }));
}

// SetAge puts the birthday on 1 June, which has passed by this date, so the age is exactly the
// number given: born in 1986 means 40.
const double kToday = DateTime::EncodeDate(2026, 12, 15);

}  // namespace

class GuidedWhoTest : public GuidedScriptFixture {
protected:
    void SetUp() override {
        GuidedScriptFixture::SetUp();
        SetAge(40);
    }
    void SetAge(int years) { eva->DateOfBirth = DateTime::EncodeDate(2026 - years, 6, 1); }
    // The script goes on using `v` after this returns, so the recorder must outlive it; the tests
    // declare the recorder first.
    std::unique_ptr<GuidedWhoScript> Script(WhoViewRecorder& v, int firstLow = 60, int firstHigh = 70) {
        auto script = std::make_unique<GuidedWhoScript>(v, *m, *eva, GuidedRunSettings{60, 180},
                                                        FixtureLimits(firstLow, firstHigh),
                                                        FixtureLimits(firstLow, firstHigh, 10), kToday);
        script->ShowTestInfo();
        return script;
    }
    std::string Text(const char* key) { return TextCtrl::Instance().GetText("TesvalR20WhoTestForm", key); }

    WhoViewRecorder view;
};

TEST_F(GuidedWhoTest, AFullRunFollowsTheTimelineAndStoresTheTypedValues) {
    auto script = Script(view);
    view.typed = {"65", "131", "90", "142", "125", "160"};
    script->Start();
    std::vector<std::pair<int, int>> seen;
    // Each pass uses the front alarm's own time as the limit, so a later alarm armed meanwhile
    // waits for the next pass and every stop is written down.
    while (!view.alarms.empty() && script->GetState() == GuidedScript::State::Running) {
        seen.push_back(view.alarms.front());
        view.RunAlarms(*script, seen.back().first * 60 + seen.back().second);
    }
    // The pattern repeats every 4 minutes: 3:45, 4:00 and 4:15 come back as 7:45, 8:00 and 8:15.
    // No workload follows the third heart rate, so there is no 12:45.
    const std::vector<std::pair<int, int>> timeline{{0, 30}, {3, 45}, {4, 0},  {4, 15},  {4, 45}, {7, 45},
                                                    {8, 0},  {8, 15}, {8, 45}, {11, 45}, {12, 0}, {12, 15}};
    EXPECT_EQ(seen, timeline);
    ASSERT_EQ(script->GetState(), GuidedScript::State::Finished);
    EXPECT_TRUE(view.analyzeShown);
    EXPECT_EQ(view.rows.at(1).second, "1,08");  // 65 W at 60 rpm
    EXPECT_EQ(view.rows.at(3).third, "160");
    EXPECT_EQ(view.indicator, 3);

    CIxoWHO test = m->GetWHOTests(eva).back();
    // The listed test is loaded before its values are compared, and the ID below ties it to this
    // run.
    ASSERT_TRUE(m->LoadWHOTestData(test));
    EXPECT_EQ(test.ID, script->StoredTestId());
    EXPECT_FLOAT_EQ(test.Power1, 65);
    EXPECT_FLOAT_EQ(test.Power2, 90);
    EXPECT_FLOAT_EQ(test.Power3, 125);
    EXPECT_EQ(test.Rate1, 131);
    EXPECT_EQ(test.Rate2, 142);
    EXPECT_EQ(test.Rate3, 160);
    EXPECT_EQ(test.Recorded, 0);
    EXPECT_TRUE(test.Data.empty());
    EXPECT_DOUBLE_EQ(test.PersonWeight, 72.0);
}

TEST_F(GuidedWhoTest, PersonPicksClassGroupAndFileWomenForEverySexButM) {
    auto script = Script(view);
    EXPECT_EQ(script->Age(), 40);
    EXPECT_EQ(script->WeightClass(), 4);
    EXPECT_EQ(script->AgeGroup(), 1);
    EXPECT_EQ(script->Limits()[1], (WhoPowerLimits::Range{80, 100}));
    const std::string about = Text("_About");
    EXPECT_EQ(view.heartRateHints,
              (std::array<std::string, 3>{about + " 125", about + " 140", about + " 155"}));
    EXPECT_EQ(view.powerHints, (std::array<std::string, 3>{"60-70", "80-100", "110-140"}));

    // Only a capital M counts as a man. The same person moves from class 4 to class 6 and gets the
    // limits that are 10 W lower.
    eva->Sex = "m";
    WhoViewRecorder woman;
    auto womanScript = Script(woman);
    EXPECT_EQ(womanScript->WeightClass(), 6);
    EXPECT_EQ(womanScript->Limits()[1], (WhoPowerLimits::Range{70, 90}));
}

TEST_F(GuidedWhoTest, HeartRateHintsAndEntryStartFollowTheAgeGroup) {
    struct Case {
        int age;
        std::string hint, advice;
        int entryStart;
    };
    // A single target rate is shown with the "about" text, two as a range. The start lies next to
    // the middle of the range: above it at 30 (132.5 gives 133), below it at 60 (117.5 gives 117).
    const Case cases[] = {{30, "130-135", "130, 135.", 133},
                          {45, Text("_About") + " 125", "125.", 125},
                          {60, "115-120", "115, 120.", 117}};
    for (const Case& c : cases) {
        SetAge(c.age);
        WhoViewRecorder v;
        auto script = Script(v);
        EXPECT_EQ(v.heartRateHints[0], c.hint) << c.age;
        // 65 lies within the first range of 60 to 70, so the script gets past the workload and on
        // to the heart rate.
        v.typed = {"65"};
        script->Start();
        EXPECT_EQ(v.info.back(), Text("_HrNotTooMuch") + c.advice);
        // Stops between 4:00 and 4:15, while the heart rate entry is open and before the second
        // workload's entry opens.
        v.RunAlarms(*script, 4 * 60);
        EXPECT_EQ(v.entries[GuidedEntry::HeartRate].position, c.entryStart) << c.age;
        EXPECT_TRUE(v.entries[GuidedEntry::HeartRate].on);
        EXPECT_FALSE(v.entries[GuidedEntry::Workload].on);
    }
}

TEST_F(GuidedWhoTest, EqualFirstLimitsOfferFiveWattsEitherWay) {
    // Equal limits leave no range to choose from, so the entry runs from 50 - 5 to 50 + 5.
    auto script = Script(view, 50, 50);
    EXPECT_EQ(view.powerHints[0], Text("_About") + " 50");
    script->Start();
    EXPECT_EQ(view.info.front(), FormatText(Text("_SelectFirstPower"), {50}));
    const auto& entry = view.entries[GuidedEntry::Workload];
    EXPECT_TRUE(entry.on);
    EXPECT_EQ(std::tuple(entry.low, entry.high, entry.position), std::tuple(45, 55, 50));
}

TEST_F(GuidedWhoTest, LaterLevelsStartFiveAboveTheLowLimitAndRefuseAnythingOutside) {
    // Both limits are themselves allowed. "8x" is refused as not being a number, with a different
    // text from a number out of range.
    const std::pair<const char*, const char*> cases[] = {{"79", "_BadWorkload"},
                                                         {"101", "_BadWorkload"},
                                                         {"8x", "_HrInteger"},
                                                         {"80", nullptr},
                                                         {"100", nullptr}};
    for (const auto& [typed, error] : cases) {
        WhoViewRecorder v;
        auto script = Script(v);
        v.typed = {"65", "131", typed};
        script->Start();
        // 4:15 opens the entry and 4:45 reads it. The range is compared in between, because
        // `entry` refers to the live state, which the later alarm may change.
        v.RunAlarms(*script, 4 * 60 + 15);
        const auto& entry = v.entries[GuidedEntry::Workload];
        EXPECT_EQ(std::tuple(entry.low, entry.high, entry.position), std::tuple(80, 100, 85));
        EXPECT_EQ(v.info.front(), FormatText(Text("_SelectPowerFrom"), {80, 100}));
        v.RunAlarms(*script, 4 * 60 + 45);
        if (error) {
            EXPECT_EQ(v.errors, std::vector<std::string>{Text(error)}) << typed;
            EXPECT_EQ(script->GetState(), GuidedScript::State::Aborted);
            EXPECT_TRUE(v.closed);
            EXPECT_FALSE(v.clockRunning);
        } else {
            EXPECT_TRUE(v.errors.empty()) << typed;
            EXPECT_EQ(v.alarms, (std::vector<std::pair<int, int>>{{7, 45}}));
        }
    }
    // The refused runs were aborted and the accepted ones left at 4:45, so none of the five
    // reached the store.
    EXPECT_TRUE(m->GetWHOTests(eva).empty());
}

TEST_F(GuidedWhoTest, TypedWorkloadShowsItsPendulumForce) {
    auto script = Script(view);
    // Watts divided by the 60 rpm of the settings: 100 / 60 = 1.666, shown as 1,67. Text that is
    // no number, or empty, gives question marks and not a force of zero.
    EXPECT_EQ(script->ForceOfTyped("100"), "1,67");
    EXPECT_EQ(script->ForceOfTyped("60"), "1,00");
    EXPECT_EQ(script->ForceOfTyped("1a"), "???");
    EXPECT_EQ(script->ForceOfTyped(""), "???");
}
