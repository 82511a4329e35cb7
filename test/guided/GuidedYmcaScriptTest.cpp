/*
 * Checks how GuidedYmcaScript picks each next workload from the heart rate just entered, with
 * rates on both sides of the limits, for men and for women. Run() builds the script, hands over
 * the typed rates, starts it and delivers alarms up to a given time. The stages are three minutes
 * apart and their outcome shows at 3:15, 6:15 and 9:15, so most runs stop at one of these.
 * Finished runs are read back with Stored().
 */
#include "guided/GuidedYmcaScript.h"

#include <gtest/gtest.h>

#include "guided/GuidedScriptFixture.h"
#include "guided/GuidedViewRecorder.h"

class GuidedYmcaTest : public GuidedScriptFixture {
protected:
    // `typed` is filled before Start because the recorder takes a text at the moment an entry
    // opens. The script is returned so that a test can go on with it; if the result is dropped,
    // the recorder still keeps what was shown.
    std::unique_ptr<GuidedYmcaScript> Run(YmcaViewRecorder& v, std::deque<std::string> typed, int until,
                                          int rpm = 60) {
        auto script = std::make_unique<GuidedYmcaScript>(v, *m, *eva, GuidedRunSettings{rpm, 180});
        v.typed = std::move(typed);
        script->Start();
        v.RunAlarms(*script, until);
        return script;
    }
    // 6 kpm per minute count as 1 W, and watts divided by rpm give the force: 750 / (6 * 60) =
    // 2.08. The text comes from the script's own ForceText, so these comparisons do not check its
    // format; the last test does, with literal texts.
    static std::string Force(int kpm, int rpm = 60) { return GuidedScript::ForceText(kpm / (6.0 * rpm)); }
    std::string Text(const char* key) { return TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", key); }
    CIxoYMCA Stored() {
        // back() needs a list that is not empty, so callers first assert that the script has
        // finished.
        CIxoYMCA test = m->GetYMCATests(eva).back();
        EXPECT_TRUE(m->LoadYMCATestData(test));
        return test;
    }
};

TEST_F(GuidedYmcaTest, MenSecondAndThirdStagesFollowTheTableAndGreyTheBranchTaken) {
    // 90 and 105 both belong to the middle range: 89 gives 900, 90 to 105 give 750, and 106 gives
    // 600.
    for (const auto& [hr1, stage2] : {std::pair{89, 900}, {90, 750}, {105, 750}, {106, 600}}) {
        YmcaViewRecorder v;
        auto script = Run(v, {std::to_string(hr1)}, 3 * 60 + 15);
        EXPECT_EQ(script->Workload2(), stage2) << hr1;
        EXPECT_EQ(v.force, Force(stage2));
        EXPECT_EQ(v.tree.current, "   " + Force(stage2));
    }
    struct Case {
        int hr2, stage3, branch;
    };
    // A first rate of 95 fixes the second stage at 750. From there the middle range runs from 120
    // to 135, and the branch number counts from left (0) to right (2).
    for (const Case& c : {Case{119, 1200, 0}, {120, 1050, 1}, {135, 1050, 1}, {136, 900, 2}}) {
        YmcaViewRecorder v;
        auto script = Run(v, {"95", std::to_string(c.hr2)}, 6 * 60 + 15);
        EXPECT_EQ(script->Workload3(), c.stage3) << c.hr2;
        EXPECT_EQ(v.branchTaken, c.branch) << c.hr2;
        EXPECT_EQ(v.force, Force(c.stage3));
        EXPECT_TRUE(v.stopEnabled);
        EXPECT_EQ(v.indicator, 3);
    }
}

TEST_F(GuidedYmcaTest, TreesShowTheForcesEachHeartRateRangeLeadsTo) {
    YmcaViewRecorder men;
    // With a limit of 0 no alarm after 0:00 is delivered, so the tree is the one shown at the
    // start.
    Run(men, {}, 0);
    EXPECT_EQ(men.tree.current, "   " + Force(300));
    EXPECT_EQ(std::tuple(men.tree.left, men.tree.middle, men.tree.right),
              std::tuple("   " + Force(900), "   " + Force(750), "   " + Force(600)));
    EXPECT_EQ(std::tuple(men.tree.heartRateLeft, men.tree.heartRateMiddle, men.tree.heartRateRight),
              std::tuple(std::string("  < 90"), std::string("90-105"), std::string("  > 105")));

    eva->Sex = "F";
    struct Case {
        int hr1, stage2, left, right;
        const char *low, *shownHigh;
    };
    // Women have two ranges that meet without a gap: "< 138" and "> 137" split at 137/138. The
    // first rate decides which pair of limits applies, with 102 the last rate for the heavier
    // stage.
    for (const Case& c :
         {Case{102, 450, 750, 600, "  < 138", "  > 137"}, {103, 300, 600, 450, "  < 123", "  > 122"}}) {
        YmcaViewRecorder v;
        auto script = Run(v, {std::to_string(c.hr1)}, 3 * 60 + 15);
        EXPECT_EQ(script->Workload2(), c.stage2) << c.hr1;
        EXPECT_FALSE(v.tree.middleShown);
        EXPECT_EQ(std::tuple(v.tree.left, v.tree.right),
                  std::tuple("   " + Force(c.left), "   " + Force(c.right)));
        EXPECT_EQ(std::tuple(v.tree.heartRateLeft, v.tree.heartRateRight), std::tuple(c.low, c.shownHigh));
    }
    // The right branch stays number 2 although the middle one is hidden, so 1 does not occur here.
    for (const auto& [hr2, stage3, branch] : {std::tuple{122, 600, 0}, {123, 450, 2}}) {
        YmcaViewRecorder v;
        auto script = Run(v, {"103", std::to_string(hr2)}, 6 * 60 + 15);
        EXPECT_EQ(script->Workload3(), stage3) << hr2;
        EXPECT_EQ(v.branchTaken, branch);
    }
}

TEST_F(GuidedYmcaTest, AFirstRateAbove110EndsAfterTheSecondStage) {
    YmcaViewRecorder v;
    // 111 is above 105, which gives the 600 stage, and also above 110, which ends the test after
    // that stage.
    auto script = Run(v, {"111", "130"}, 1 << 30);
    EXPECT_EQ(v.now, (std::pair{6, 15}));
    ASSERT_EQ(script->GetState(), GuidedScript::State::Finished);
    EXPECT_EQ(v.informations, std::vector<std::string>{Text("_TestCompletedHrHi")});
    EXPECT_EQ(v.rows.at(2).third, "130");
    const CIxoYMCA test = Stored();
    EXPECT_FALSE(test.Passed3);
    EXPECT_FLOAT_EQ(test.Workload2, 600);
    // No third workload is kept here, unlike after a stop by the operator, which keeps the planned
    // one.
    EXPECT_FLOAT_EQ(test.Workload3, 0);
    EXPECT_EQ(std::tuple(test.Rate1, test.Rate2, test.Rate3), std::tuple(111, 130, 0));
    EXPECT_EQ(test.Recorded, 0);
    EXPECT_TRUE(test.Data.empty());

    // 110 itself is still allowed, so the third stage begins.
    YmcaViewRecorder atLimit;
    auto goesOn = Run(atLimit, {"110", "130"}, 6 * 60 + 15);
    EXPECT_EQ(goesOn->GetState(), GuidedScript::State::Running);
    EXPECT_TRUE(atLimit.stopEnabled);
}

TEST_F(GuidedYmcaTest, StopBeforeTheThirdStageStoresThePlannedWorkload) {
    YmcaViewRecorder v;
    auto script = Run(v, {"95", "125"}, 3 * 60);
    // At 3:00 the call has to be ignored; it takes effect only once the button is enabled.
    script->StopBeforeThirdStage();  // not offered yet
    EXPECT_EQ(script->GetState(), GuidedScript::State::Running);
    v.RunAlarms(*script, 6 * 60 + 45);  // 7:30 lies before the next alarm
    script->StopBeforeThirdStage();
    ASSERT_EQ(script->GetState(), GuidedScript::State::Finished);
    EXPECT_EQ(v.informations, std::vector<std::string>{Text("_TestStopped2nd")});
    EXPECT_FALSE(v.stopEnabled);
    EXPECT_FALSE(v.clockRunning);
    const CIxoYMCA test = Stored();
    EXPECT_FALSE(test.Passed3);
    // 125 lies in the middle range and had already chosen 1050. It is stored although the stage
    // was not done; Passed3 and a Rate3 of 0 tell the two cases apart.
    EXPECT_FLOAT_EQ(test.Workload3, 1050);
    EXPECT_EQ(test.Rate3, 0);
}

TEST_F(GuidedYmcaTest, AFullRunStoresAllThreeStages) {
    YmcaViewRecorder v;
    auto script = Run(v, {"95", "125", "140"}, 1 << 30);
    EXPECT_EQ(v.now, (std::pair{9, 15}));
    ASSERT_EQ(script->GetState(), GuidedScript::State::Finished);
    EXPECT_TRUE(v.informations.empty());
    ASSERT_EQ(v.openings.size(), 3u);
    // The first entry starts at 100, each later one at the rate entered before it: 95, then 125.
    EXPECT_EQ(v.openings[0].second.position, 100);
    EXPECT_EQ(v.openings[1].second.position, 95);
    EXPECT_EQ(v.openings[2].second.position, 125);
    const CIxoYMCA test = Stored();
    EXPECT_EQ(test.ID, script->StoredTestId());
    EXPECT_TRUE(test.Passed3);
    EXPECT_FLOAT_EQ(test.Workload2, 750);
    EXPECT_FLOAT_EQ(test.Workload3, 1050);
    EXPECT_EQ(std::tuple(test.Rate1, test.Rate2, test.Rate3), std::tuple(95, 125, 140));
}

TEST_F(GuidedYmcaTest, FirstRowShowsTheFirstStageForceOfTheSex) {
    // At 50 rpm the first stage gives round figures: 150 / (6 * 50) = 0.50 for women and 300 / (6
    // * 50) = 1.00 for men.
    for (const auto& [sex, force] : {std::pair{"F", "0,50"}, {"M", "1,00"}}) {
        eva->Sex = sex;
        YmcaViewRecorder v;
        Run(v, {"95"}, 3 * 60 + 15, 50);
        EXPECT_EQ(v.rows.at(1).second, force) << sex;
    }
}
