/*
 * Plays whole guided Astrand tests without a clock or a user: a recording view supplies the typed
 * heart rates and fires the alarms the script asks for, while results go to a real database. The
 * rate of minute n is entered at n:15, and the script then either asks for the next alarm or ends.
 * From the sixth minute on it ends once the last two rates differ by at most 4 bpm, and it stores
 * the test if the rate lies in the workload's band. The tests compare the view's record, the
 * script's state and the stored test.
 */
#include "guided/GuidedAstrandScript.h"

#include <gtest/gtest.h>

#include "base/TextFormat.h"
#include "exercise/astrand/AstrandAnalyze.h"
#include "guided/GuidedScriptFixture.h"
#include "guided/GuidedViewRecorder.h"
#include "support/SqliteTestFile.h"

namespace {

// The view hands heart rates to the script as text, as a user would type them, so the numbers are
// turned into strings in minute order.
std::deque<std::string> Typed(std::initializer_list<int> heartRates) {
    std::deque<std::string> typed;
    for (int hr : heartRates) typed.push_back(std::to_string(hr));
    return typed;
}

}  // namespace

class GuidedAstrandTest : public GuidedScriptFixture {
protected:
    // Starts, picks the workload before the first minute and types the heart rates.
    void Run(int choice, std::deque<std::string> typed) {
        // The rates must be in the view before RunAlarms reaches the first entry at 1:15.
        view.typed = std::move(typed);
        script->Start();
        script->SelectWorkload(choice);
        view.RunAlarms(*script);
    }
    // back() needs at least one stored test, so this is meant for use after a run that has
    // finished. LoadAstrandTestData then has to succeed before the details are compared.
    CIxoAstrand Stored() {
        CIxoAstrand test = m->GetAstrandTests(eva).back();
        EXPECT_TRUE(m->LoadAstrandTestData(test));
        return test;
    }
    std::string Info(const char* key) {
        return TextCtrl::Instance().GetText("TesvalR20AstrandTestForm", key);
    }

    // Declared before the script, so it is destroyed after the script that was built on it.
    AstrandViewRecorder view;
    void SetUp() override {
        GuidedScriptFixture::SetUp();
        // Built after the base SetUp, which loads the texts and sets the person's sex and weight.
        // The 185 comes back as the stored MaxHeartRate.
        script = std::make_unique<GuidedAstrandScript>(view, *m, *eva, GuidedRunSettings{60, 185});
    }
    std::unique_ptr<GuidedAstrandScript> script;
};

TEST_F(GuidedAstrandTest, SteadyRateInBandEndsAtSixFifteenAndStoresOneSamplePerEarlierMinute) {
    // Choice 4 of the men's workloads is 300 + 4 x 150 = 900 kpm/min. The last two rates, 134 and
    // 136, differ by 2, so the sixth entry ends the test.
    Run(4, Typed({128, 130, 131, 133, 134, 136}));
    EXPECT_EQ(view.now, (std::pair{6, 15}));
    ASSERT_EQ(script->GetState(), GuidedScript::State::Finished);
    EXPECT_TRUE(view.analyzeShown);
    EXPECT_FALSE(view.pacerRunning);
    EXPECT_FALSE(view.clockRunning);
    EXPECT_EQ(view.info.back(), Info("_TestCompleted"));

    const CIxoAstrand test = Stored();
    EXPECT_EQ(test.ID, script->StoredTestId());
    EXPECT_EQ(test.Workload, 900);
    EXPECT_EQ(test.AcceptedHr, 136);
    EXPECT_EQ(test.Recorded, 1);
    // One workload a second to the end at 6:15, as the run windows' records hold them.
    EXPECT_EQ(test.WorkloadInfo, std::vector<int32_t>(6 * 60 + 15, 900));
    // The sixth rate becomes AcceptedHr and gets no sample, which leaves five, at 300, 240, 180,
    // 120 and 60 s.
    ASSERT_EQ(test.Data.size(), 5u);
    const int rates[] = {134, 133, 131, 130, 128};  // newest first
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(test.Data[i].Second, static_cast<int>(60 * (5 - i)));
        EXPECT_EQ(test.Data[i].HeartRate, rates[i]);
        EXPECT_EQ(test.Data[i].Power + test.Data[i].Force + test.Data[i].Rpm, 0);
    }
    // The fixture's weight of 72900 is stored as 72.0: the fraction is dropped, not rounded up to
    // 73.
    EXPECT_DOUBLE_EQ(test.PersonWeight, 72.0);
    EXPECT_EQ(test.MaxHeartRate, 185);
    EXPECT_EQ(test.Supervisor, "Sue");
    EXPECT_FALSE(test.BorgOn);

    // The analysis shows the test's real length and the workload it ran at.
    const AstrandAnalyze analysis(&test, *m);
    EXPECT_EQ(analysis.TestSeconds(), 375);
    // TestTime writes minutes and seconds as 6.15, not as the decimal 6.25 minutes that 375 s
    // would give.
    EXPECT_FLOAT_EQ(analysis.TestTime, 6.15f);
    EXPECT_EQ(analysis.WorkloadInfo, test.WorkloadInfo);
}

TEST_F(GuidedAstrandTest, FourBpmIsSteadyFiveRunsAnotherMinute) {
    Run(4, Typed({130, 130, 130, 130, 130, 134}));
    EXPECT_EQ(view.now, (std::pair{6, 15}));
    EXPECT_EQ(script->GetState(), GuidedScript::State::Finished);

    AstrandViewRecorder other;
    GuidedAstrandScript unsteady(other, *m, *eva, {60, 185});
    // 130 to 135 is a step of 5, so minute 6 does not end the test; 135 to 136 is a step of 1 and
    // ends it at 7:15.
    other.typed = Typed({130, 130, 130, 130, 130, 135, 136});
    unsteady.Start();
    unsteady.SelectWorkload(4);
    // Stops right after the sixth entry, so that the message and the pending 6:45 alarm can be
    // seen before the run goes on.
    other.RunAlarms(unsteady, 6 * 60 + 15);
    EXPECT_EQ(other.info, std::vector<std::string>{FormatText(Info("_TestContinues"), {4})});
    EXPECT_EQ(other.alarms, (std::vector<std::pair<int, int>>{{6, 45}}));
    other.RunAlarms(unsteady);
    EXPECT_EQ(other.now, (std::pair{7, 15}));
    EXPECT_EQ(unsteady.GetState(), GuidedScript::State::Finished);
    EXPECT_EQ(unsteady.Record().AcceptedHr, 136);
    EXPECT_EQ(unsteady.Record().Data.size(), 6u);
}

TEST_F(GuidedAstrandTest, SteadyRateOutsideTheBandAbortsWithoutStoring) {
    // Six equal rates are steady, but 117 lies outside the band for 300 kpm/min, so the run ends
    // as an error and not as a result.
    Run(0, Typed({117, 117, 117, 117, 117, 117}));
    EXPECT_EQ(script->GetState(), GuidedScript::State::Aborted);
    EXPECT_EQ(view.errors, std::vector<std::string>{Info("_HROutOfLimits")});
    EXPECT_TRUE(view.closed);
    EXPECT_FALSE(view.clockRunning);
    EXPECT_TRUE(m->GetAstrandTests(eva).empty());
}

TEST_F(GuidedAstrandTest, WorkloadChangedBeforeThreeMinutesShowsInTheRowsOfLaterEntries) {
    view.typed = Typed({120, 125, 128, 130, 131, 132});
    script->Start();
    // No workload is picked yet, so the entries at 1:15 and 2:15 use the first one: 300 / 360 =
    // 0,83. After the change, 450 / 360 = 1,25.
    view.RunAlarms(*script, 2 * 60 + 15);
    script->SelectWorkload(1);  // at 2:30, 450 kpm/min
    EXPECT_EQ(view.force, "1,25");
    view.RunAlarms(*script, 3 * 60);
    EXPECT_FALSE(view.choiceEnabled);
    EXPECT_FALSE(view.forceEnabled);
    script->SelectWorkload(3);  // fixed from 3:00 on
    view.RunAlarms(*script);

    ASSERT_EQ(script->GetState(), GuidedScript::State::Finished);
    for (int row : {1, 2}) EXPECT_EQ(view.rows.at(row).second, "0,83") << row;
    for (int row : {3, 4, 5, 6}) EXPECT_EQ(view.rows.at(row).second, "1,25") << row;
    EXPECT_EQ(view.rows.at(6).first, "6");
    const CIxoAstrand stored = Stored();
    EXPECT_EQ(stored.Workload, 450);
    // Each minute's seconds carry its row's workload, the 15 s after the last minute that of the last row.
    std::vector<int32_t> perSecond(2 * 60, 300);
    // resize keeps the first 120 values and fills only the new ones with 450, up to 375 in all.
    perSecond.resize(6 * 60 + 15, 450);
    EXPECT_EQ(stored.WorkloadInfo, perSecond);
}

TEST_F(GuidedAstrandTest, WomenTakeTheirOwnWorkloadsAndBandsForEverySexButM) {
    // Only a capital M selects the men's table; a small m and an empty sex fall to the women's.
    for (const char* sex : {"F", "m", ""}) {
        eva->Sex = sex;
        AstrandViewRecorder v;
        GuidedAstrandScript s(v, *m, *eva, {60, 185});
        s.Start();
        s.SelectWorkload(1);
        EXPECT_EQ(v.force, "1,04") << sex;  // 375 / 360
        // Stopping at 1:00 shows the prepared entry before the reading at 1:15, so no rate has to
        // be typed.
        v.RunAlarms(s, 60);
        EXPECT_EQ(v.entries[GuidedEntry::HeartRate].position, 118) << "women's band for 375 starts at 118";
    }
}

TEST_F(GuidedAstrandTest, RadioTextsLineUpTheWorkloadsAndShowTheirWatts) {
    const auto men = GuidedAstrandScript::WorkloadTexts(true);
    const auto women = GuidedAstrandScript::WorkloadTexts(false);
    ASSERT_EQ(men.size(), 9u);
    const std::string watt = TextCtrl::Instance().GetText("TesvalR20AstrandTestForm", "_Watt");
    // The men's steps of 150 give whole watts (1050 / 6 = 175), while the women's steps of 75 need
    // a decimal (375 / 6 = 62,5).
    EXPECT_EQ(men[0], "  300   (50 " + watt + ")");
    EXPECT_EQ(men[5], "1050   (175 " + watt + ")");
    EXPECT_EQ(women[1], " 375  (62,5 watt)");
    EXPECT_EQ(women[8], " 900  (150,0 watt)");
}

TEST_F(GuidedAstrandTest, EntryStartsAtTheBandThenWhereTheLastMinuteEnded) {
    Run(4, Typed({128, 131}));
    ASSERT_GE(view.openings.size(), 2u);
    EXPECT_EQ(view.openings[0].second.position, 118);
    // The second entry opens at the 128 typed for minute 1, no longer at the band's start.
    EXPECT_EQ(view.openings[1].second.position, 128);
}

TEST_F(GuidedAstrandTest, AnUnsteadyTestRunsOnPastTwentyFourMinutes) {
    std::deque<std::string> typed;
    // Odd minutes give 120 and even ones 130, so each step is 10 bpm and unsteady. Minute 30 ends
    // on 130, and the added 131 makes the first steady pair.
    for (int minute = 1; minute <= 30; ++minute) typed.push_back(minute % 2 ? "120" : "130");
    typed.push_back("131");
    Run(4, std::move(typed));
    EXPECT_EQ(script->GetState(), GuidedScript::State::Finished);
    EXPECT_EQ(script->HeartRates().size(), 31u);
    EXPECT_EQ(script->Record().AcceptedHr, 131);
    EXPECT_EQ(view.rows.size(), 31u);
}

TEST_F(GuidedAstrandTest, ARefusedStoreReportsTheFailureAndOffersNoAnalysis) {
    // query_only makes SQLite refuse writes on this connection while reads still work, so the run
    // reaches its end and only the store fails.
    ASSERT_EQ(Exec("PRAGMA query_only = ON"), 0);
    Run(4, Typed({128, 130, 131, 133, 134, 136}));
    EXPECT_EQ(script->GetState(), GuidedScript::State::SaveFailed);
    EXPECT_FALSE(view.analyzeShown);
    ASSERT_FALSE(view.errors.empty());
    EXPECT_EQ(view.errors.back(), TextCtrl::Instance().GetText("TesvalR20BaseTestForm", "_TestSaveFailed"));
    EXPECT_FALSE(view.closed);

    // Stored again as it was, once the file takes it: the same heart rates, asked nothing anew.
    const size_t errors = view.errors.size();
    EXPECT_FALSE(script->StoreAgain());
    EXPECT_EQ(view.errors.size(), errors + 1);
    ASSERT_EQ(Exec("PRAGMA query_only = OFF"), 0);
    EXPECT_TRUE(script->StoreAgain());
    EXPECT_EQ(script->GetState(), GuidedScript::State::Finished);
    EXPECT_TRUE(view.analyzeShown);
    const CIxoAstrand test = Stored();
    EXPECT_EQ(test.ID, script->StoredTestId());
    EXPECT_EQ(test.AcceptedHr, 136);
    EXPECT_EQ(m->GetAstrandTests(eva).size(), 1u);
    // Once a store has succeeded, another call returns false and adds no second copy.
    EXPECT_FALSE(script->StoreAgain()) << "nothing left to store";
    EXPECT_EQ(m->GetAstrandTests(eva).size(), 1u);
}
