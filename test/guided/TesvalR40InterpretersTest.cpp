/*
 * Drives the Astrand, YMCA and manual interpreters with made-up heart-rate and workload curves,
 * one sample per second, and checks what they answer. Feed turns the curves into ProcessSample
 * calls and keeps the answers by second, so a test can look up the message at 360 or the last
 * second reached. The first group of tests checks these answers and the interpreter's own state.
 * The second group feeds a test, saves it with SaveTest and compares what the data manager
 * returns, so feeding has to come before saving. Expected messages are looked up by key in the
 * loaded English text instead of being spelled out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "config/TextCtrl.h"
#include "data/IxoTests.h"
#include "guided/TesvalR40AstrandTest.h"
#include "guided/TesvalR40ManualTest.h"
#include "guided/TesvalR40YmcaTest.h"
#include "support/DataManagerFixture.h"
#include "support/RecordingBeeper.h"

namespace {

using Curve = std::function<int(int second)>;

// What ProcessSample answered for one second.
struct Answer {
    // ProcessSample fills message and newRow as out-parameters, while done holds its return value.
    std::string message;
    bool newRow = false;
    bool done = false;
};

// Feeds the seconds from..to (fewer when the test ends), heart rate and workload by second.
std::map<int, Answer> Feed(TesvalR40Test& test, int from, int to, const Curve& heartRate,
                           const Curve& workload) {
    // The map is ordered by second, so rbegin() gives the last second fed, which is the ending
    // second if the test ended. Calling at() for a later second throws.
    std::map<int, Answer> answers;
    for (int s = from; s <= to; ++s) {
        // Indexing creates the entry with an empty text and both flags false, so whatever
        // ProcessSample leaves untouched reads as no answer.
        Answer& a = answers[s];
        a.done = test.ProcessSample({s, heartRate(s), 0, 0, 0}, a.message, a.newRow, workload(s));
        // The ending second is already in the map here, and the interpreter gets no sample after
        // it has reported its end.
        if (a.done) break;
    }
    return answers;
}

Curve Constant(int value) {
    return [value](int) { return value; };
}

std::string Text(const char* section, const char* key) { return TextCtrl::Instance().GetText(section, key); }
std::string Astrand(const char* key) { return Text("TesvalR40AstrandTest", key); }
std::string Ymca(const char* key) { return Text("TesvalR40YmcaTest", key); }

// Fixture for tests that need no database. Each test gets a new fixture object and with it a new
// beeper, so the tones of one test do not count in another.
class R40Interpreter : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected messages come from this text, so a failed load is fatal and gtest skips the
        // test body.
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    }
    RecordingBeeper beeper;
};

}  // namespace

// The plain course of a test: the workload locks at 180, a row is marked at each full minute from
// 60 on, and the steady rate is accepted at 360, though the curve could run to 500.
TEST_F(R40Interpreter, AstrandConstantHeartRateEndsAtSixMinutesWithTheLockAndMinuteRows) {
    TesvalR40AstrandTest test(0, 40);
    const auto answers = Feed(test, 0, 500, Constant(140), Constant(900));
    ASSERT_EQ(answers.rbegin()->first, 360);
    EXPECT_TRUE(answers.at(360).done);
    EXPECT_EQ(answers.at(360).message, Astrand("_TestSuccesfull"));
    EXPECT_FALSE(test.Failed());
    EXPECT_EQ(test.AcceptedHeartRate(), 140);
    EXPECT_EQ(test.LockedWorkload(), 900);
    EXPECT_EQ(answers.at(180).message, Astrand("_WorkloadSelectionOver"));
    std::vector<int> rows;
    // Iterating the map goes up by second, so the collected rows can be compared with a sorted
    // list.
    for (const auto& [second, a] : answers)
        if (a.newRow) rows.push_back(second);
    EXPECT_EQ(rows, (std::vector<int>{60, 120, 180, 240, 300, 360}));
    // The end at 360 adds no tone of its own: a run that stops at 300 also counts one.
    EXPECT_EQ(beeper.Tones().size(), 1u);
}

// The heart rate is constant, so the accepted value equals the one fed and each case probes a band
// limit exactly. At 900 for men, 117 is too low, 118 passes and 171 is too high; at 375 for women,
// 158 passes and 159 is too high.
TEST_F(R40Interpreter, AstrandJudgesTheAcceptedHeartRateAgainstTheBandOfTheLockedWorkload) {
    const struct {
        int women, workload, heartRate;
        const char* key;  // the result's text
    } cases[] = {
        {0, 900, 118, "_TestSuccesfull"},
        {0, 900, 117, "_TestFailedHrLo"},
        {0, 900, 171, "_TestFailedHrHi"},
        {1, 375, 118, "_TestSuccesfull"},
        {1, 375, 158, "_TestSuccesfull"},
        {1, 375, 159, "_TestFailedHrHi"},
        // Off the grid: between two steps 120-170, below 300 the lowest row, above the top the highest.
        {0, 525, 119, "_TestFailedHrLo"},
        {0, 525, 120, "_TestSuccesfull"},
        {0, 200, 141, "_TestFailedHrHi"},
        {0, 1650, 129, "_TestFailedHrLo"},
        {1, 1000, 128, "_TestSuccesfull"},
    };
    for (const auto& c : cases) {
        TesvalR40AstrandTest test(c.women, 40);
        const auto answers = Feed(test, 0, 360, Constant(c.heartRate), Constant(c.workload));
        EXPECT_TRUE(answers.at(360).done) << c.workload << " " << c.heartRate;
        EXPECT_EQ(answers.at(360).message, Astrand(c.key)) << c.workload << " " << c.heartRate;
        // Both a rate below the band and one above it count as failed, although the test did reach
        // its end at 360.
        EXPECT_EQ(test.Failed(), std::string(c.key) != "_TestSuccesfull") << c.workload << " " << c.heartRate;
    }
}

// A mean without a heart rate (too few samples, or too few of them reading
// one) is no steady state: nothing is accepted, the test goes on and the
// window says why.
TEST_F(R40Interpreter, AstrandAcceptsNoHeartRateFromAMeanWithoutOne) {
    // At 360 two means are needed: one of the last 15 samples and one of the 15 ending five
    // samples earlier. Starting at 342 gives 19 samples, so the earlier mean, which would cover
    // 341 to 355, has 14 and is one short. Starting at 350 leaves even the later mean short.
    const struct {
        int from;
        Curve heartRate;
        const char* what;
    } cases[] = {
        {350, Constant(140), "11 samples at 360"},
        {0, Constant(0), "no heart-rate signal"},
        {342, Constant(140), "19 samples: the earlier mean has none"},
    };
    for (const auto& c : cases) {
        TesvalR40AstrandTest test(0, 40);
        const auto answers = Feed(test, c.from, 360, c.heartRate, Constant(900));
        EXPECT_FALSE(answers.at(360).done) << c.what;
        EXPECT_EQ(test.AcceptedHeartRate(), 0) << c.what;
        EXPECT_EQ(answers.at(360).message, Astrand("_HeartRateMissing")) << c.what;
        // A missing heart rate is not a verdict: the test is neither done nor failed.
        EXPECT_FALSE(test.Failed()) << c.what;
    }
}

// A belt that loses contact for the last seconds of every minute reads 0
// there: those samples are no heart rate of the 15-sample means.
TEST_F(R40Interpreter, AstrandLeavesSamplesWithoutHeartRateOutOfItsMeans) {
    // With 5 lost, 356 to 360 read 0, so the last mean still has ten readings and the earlier one
    // all 15. With 9 lost, 352 to 360 read 0. The mean at 370 has ten readings again, but the one
    // before it, ending at 365, has six, so acceptance waits until 375.
    const struct {
        int lost;
        int acceptedAt;
        const char* shownAt360;
    } cases[] = {
        {0, 360, "_TestSuccesfull"},
        {3, 360, "_TestSuccesfull"},
        {5, 360, "_TestSuccesfull"},
        // Nine leave six: no mean at 360 and 365, nor 5 samples before 370.
        {9, 375, "_HeartRateMissing"},
    };
    for (const auto& c : cases) {
        TesvalR40AstrandTest test(0, 40);
        const auto answers = Feed(
            test, 0, 600,
            [lost = c.lost](int s) { return lost > 0 && (s % 60 == 0 || s % 60 > 60 - lost) ? 0 : 140; },
            Constant(900));
        EXPECT_EQ(answers.rbegin()->first, c.acceptedAt) << c.lost;
        // Exactly 140 shows that the zeros are left out and not averaged in, as a single one among
        // 15 would pull the mean below 140.
        EXPECT_EQ(test.AcceptedHeartRate(), 140) << c.lost;
        EXPECT_FALSE(test.Failed()) << c.lost;
        EXPECT_EQ(answers.at(360).message, Astrand(c.shownAt360)) << c.lost;
    }
}

TEST_F(R40Interpreter, AstrandSteadyMeansDifferByAtMostFourBeats) {
    // The last 15 samples average 130; the 15 ending five samples earlier 134 or 135.
    for (const auto& [early, steady] : {std::pair{142, true}, std::pair{145, false}}) {
        TesvalR40AstrandTest test(0, 40);
        const auto answers = Feed(
            test, 0, 360, [early = early](int s) { return s <= 345 ? early : 130; }, Constant(900));
        EXPECT_EQ(test.GetMeanHeartRate(360), 130);
        EXPECT_EQ(test.GetPreviousMeanHeartRate(), steady ? 134 : 135);
        EXPECT_EQ(answers.at(360).done, steady) << early;
    }
}

TEST_F(R40Interpreter, AstrandChecksEveryFiveSecondsAndSaysOnceThatTheHeartRateIsNotSteady) {
    TesvalR40AstrandTest test(0, 40);
    // Rising by one beat a second until 400, then level: steady first at 420.
    const auto answers = Feed(
        test, 0, 600, [](int s) { return s <= 300   ? 100
                                         : s <= 400 ? s - 200
                                                    : 230; }, Constant(900));
    ASSERT_EQ(answers.rbegin()->first, 420);
    EXPECT_EQ(answers.at(360).message, Astrand("_HRNotSteady"));
    // The checks that fail between 365 and 415 repeat no message, and the full minute is not
    // reached again before 420.
    for (int s = 361; s < 420; ++s) EXPECT_EQ(answers.at(s).message, "") << s;
    EXPECT_TRUE(answers.at(420).done);
    EXPECT_TRUE(answers.at(420).newRow);
    EXPECT_EQ(answers.at(420).message, Astrand("_TestFailedHrHi"));
}

TEST_F(R40Interpreter, AstrandShowsAWorkloadChangeAfterTheLockOnce) {
    TesvalR40AstrandTest test(0, 40);
    // Both changes come after the lock at 180. The first, at 200, is announced; the second, at
    // 250, is silent, and neither adds a tone or moves the locked workload.
    const auto answers = Feed(test, 0, 300, Constant(140), [](int s) {
        return s < 200 ? 900 : s < 250 ? 750 : 600;
    });
    EXPECT_EQ(answers.at(200).message, Astrand("_WorkloadFail"));
    EXPECT_EQ(answers.at(250).message, "");
    EXPECT_EQ(beeper.Tones().size(), 1u);
    EXPECT_EQ(test.LockedWorkload(), 900);
}

// The second workload follows from the first stage's heart rate, the third from both stages. For
// men, 125 in the second stage gives 1050 after 95 but 1200 after 89. For women after 103, one
// beat decides: 122 gives 600 and 123 gives 450.
TEST_F(R40Interpreter, YmcaChoosesTheStageWorkloadsFromTheTable) {
    const struct {
        int women, hr1, hr2, workload2, workload3;
    } cases[] = {
        {0, 95, 125, 750, 1050}, {0, 89, 125, 900, 1200}, {0, 90, 119, 750, 1200}, {0, 106, 136, 600, 750},
        {1, 102, 137, 450, 750}, {1, 103, 122, 300, 600}, {1, 103, 123, 300, 450},
    };
    for (const auto& c : cases) {
        TesvalR40YmcaTest test(c.women);
        const auto answers = Feed(
            test, 0, 600, [&](int s) { return s <= 180   ? c.hr1
                                              : s <= 360 ? c.hr2
                                                         : 150; }, Constant(0));
        EXPECT_EQ(test.StageWorkload(2), c.workload2) << c.hr1;
        EXPECT_EQ(test.StageWorkload(3), c.workload3) << c.hr1 << " " << c.hr2;
        EXPECT_EQ(answers.rbegin()->first, 540);
        EXPECT_EQ(answers.at(540).message, Ymca("_TestSuccesfull"));
    }
}

TEST_F(R40Interpreter, YmcaAboveHundredAndTenAfterTheFirstStageEndsAfterTheSecond) {
    // The limit is exclusive: 110 still goes through all three stages, while 111 ends at 360 and
    // leaves the third stage's heart rate at 0.
    for (const auto& [hr1, end] : {std::pair{111, 360}, std::pair{110, 540}}) {
        TesvalR40YmcaTest test(0);
        const auto answers = Feed(test, 0, 600, Constant(hr1), Constant(0));
        EXPECT_EQ(answers.rbegin()->first, end) << hr1;
        EXPECT_TRUE(answers.at(180).newRow);
        EXPECT_EQ(answers.at(180).message, hr1 > 110 ? Ymca("_FinishAfter2nd") : "") << hr1;
        EXPECT_EQ(answers.at(end).message, Ymca("_TestSuccesfull"));
        EXPECT_EQ(test.StageHeartRate(3), end == 540 ? hr1 : 0);
    }
}

// The ergometer runs its YMCA by itself: a stage without a heart rate keeps
// 0 and chooses no workload for the stage after it, as a stage second the
// stream missed does, and the window says why.
TEST_F(R40Interpreter, YmcaStageWithoutHeartRateKeepsZeroAndChoosesNoWorkload) {
    const struct {
        int missingEnd;  // the ten samples up to this stage end read 0
        int hr1, hr2, workload2, workload3;
    } cases[] = {
        {180, 0, 125, 0, 0},
        {360, 95, 0, 750, 0},
    };
    for (const auto& c : cases) {
        TesvalR40YmcaTest test(0);
        const auto answers = Feed(
            test, 0, 600,
            [end = c.missingEnd](int s) { return s > end - 10 && s <= end ? 0
                                                 : s <= 180               ? 95
                                                                          : 125; },
            Constant(0));
        EXPECT_EQ(test.StageHeartRate(1), c.hr1) << c.missingEnd;
        EXPECT_EQ(test.StageHeartRate(2), c.hr2) << c.missingEnd;
        EXPECT_EQ(test.StageWorkload(2), c.workload2) << c.missingEnd;
        EXPECT_EQ(test.StageWorkload(3), c.workload3) << c.missingEnd;
        EXPECT_EQ(answers.at(c.missingEnd).message, Ymca("_HeartRateMissing")) << c.missingEnd;
        // A stage without a heart rate does not shorten the test; it still runs through the third
        // stage.
        EXPECT_EQ(answers.rbegin()->first, 540) << c.missingEnd;
    }
}

TEST_F(R40Interpreter, ManualNeverEndsAndMarksFullMinutesOnly) {
    TesvalR40ManualTest test(0);
    const auto answers = Feed(test, 0, 125, Constant(120), Constant(87));
    ASSERT_EQ(answers.size(), 126u);
    std::vector<int> rows;
    for (const auto& [second, a] : answers) {
        EXPECT_FALSE(a.done);
        EXPECT_EQ(a.message, "");
        if (a.newRow) rows.push_back(second);
    }
    // Second 0 is no row, although it divides by 60, and the last five seconds after 120 add none.
    EXPECT_EQ(rows, (std::vector<int>{60, 120}));
    EXPECT_TRUE(beeper.Tones().empty());
}

namespace {

// Fixture for the tests that save: it adds the English text, a beeper and a known weight to the
// data manager fixture.
class R40Store : public DataManagerFixture {
protected:
    void SetUp() override {
        // The base class has to run first, since eva is used below.
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        // The weight is in grams. The stores are expected to keep 72.0, so the 999 grams are cut
        // off and not rounded up to 73.
        eva->SetWeight(72999);
    }
    // The person as a fresh manager reads it from the file.
    CIxoPerson* Reread() {
        // The id is copied before Open, so the lookup does not depend on eva afterwards. Tests
        // compare against eva before they call this and use m and the returned person after it.
        const int id = eva->ID;
        Open();
        return m->FindPersonById(id);
    }
    RecordingBeeper beeper;
};

}  // namespace

TEST_F(R40Store, AstrandStoresTheLockedWorkloadTheWorkloadOfEverySecondAndWholeKilograms) {
    TesvalR40AstrandTest test(1, 40);
    // Feeding starts at 3 to show how missing seconds are stored. The workload changes at 100,
    // before the lock at 180, so the locked value is 600.
    Feed(test, 3, 360, Constant(140), [](int s) { return s < 100 ? 450 : 600; });
    const auto saved = test.SaveTest(*eva, 181, "Sue", "calm", *m);
    ASSERT_TRUE(saved.stored);
    EXPECT_EQ(saved.kind, TestKind::Astrand);
    EXPECT_EQ(saved.personId, eva->ID);

    CIxoPerson* person = Reread();
    ASSERT_NE(person, nullptr);
    ASSERT_EQ(m->GetAstrandTests(person).size(), 1u);
    CIxoAstrand stored = m->GetAstrandTests(person).front();
    EXPECT_EQ(stored.ID, saved.testId);
    ASSERT_TRUE(m->LoadAstrandTestData(stored));
    EXPECT_EQ(stored.Workload, 600);
    EXPECT_EQ(stored.AcceptedHr, 140);
    EXPECT_EQ(stored.PersonWeight, 72.0);
    EXPECT_EQ(stored.MaxHeartRate, 181);
    EXPECT_EQ(stored.Recorded, 1);
    EXPECT_EQ(stored.Supervisor, "Sue");
    EXPECT_EQ(stored.AdditionalInfo, "calm");
    // The workloads are indexed by second, 0 to 360, with 0 for the three seconds never fed. The
    // samples have no such filler: 3 to 360 makes 358.
    ASSERT_EQ(stored.WorkloadInfo.size(), 361u);
    EXPECT_EQ(std::vector<int>(stored.WorkloadInfo.begin(), stored.WorkloadInfo.begin() + 4),
              (std::vector<int>{0, 0, 0, 450}));
    EXPECT_EQ(stored.WorkloadInfo[99], 450);
    EXPECT_EQ(stored.WorkloadInfo[100], 600);
    ASSERT_EQ(stored.Data.size(), 358u);
    EXPECT_EQ(stored.Data.front().Second, 360) << "newest first";
    EXPECT_EQ(stored.Data.back().Second, 3);
}

TEST_F(R40Store, YmcaStoresTheStagesAndWhetherTheThirdWasPassed) {
    // A first stage of 100 leads through all three stages; 111 ends the test after the second, so
    // the third workload and rate are stored as 0 and Passed3 is false.
    for (const int hr1 : {100, 111}) {
        TesvalR40YmcaTest test(0);
        Feed(
            test, 0, 600, [hr1](int s) { return s <= 180 ? hr1 : 130; }, Constant(0));
        const auto saved = test.SaveTest(*eva, 180, "", "", *m);
        ASSERT_TRUE(saved.stored);
        EXPECT_EQ(saved.kind, TestKind::YMCA);
        // Both rounds save for the same person, so the record is found by the id SaveTest
        // returned. The cast relies on the kind passed to FindTest.
        CIxoYMCA* stored = static_cast<CIxoYMCA*>(m->FindTest(TestKind::YMCA, eva->ID, saved.testId));
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->Passed3, hr1 == 100);
        EXPECT_EQ(stored->Workload1, 0.0f);
        EXPECT_EQ(stored->Workload2, hr1 == 100 ? 750.0f : 600.0f);
        EXPECT_EQ(stored->Workload3, hr1 == 100 ? 1050.0f : 0.0f);
        EXPECT_EQ(stored->Rate1, hr1);
        EXPECT_EQ(stored->Rate2, 130);
        EXPECT_EQ(stored->Rate3, hr1 == 100 ? 130 : 0);
        EXPECT_EQ(stored->PersonWeight, 72.0);
    }
}

TEST_F(R40Store, ManualStoresTheEnergyInWholeKilocaloriesAndTheWorkloadsInWatts) {
    TesvalR40ManualTest test(0);
    // Seconds 2 to 70 make 69 samples, and the energy of 45.9 passed to SaveTest below is stored
    // as 45, cut and not rounded.
    Feed(test, 2, 70, Constant(120), [](int s) { return s < 30 ? 87 : 100; });
    const auto saved = test.SaveTest(*eva, 180, "Sue", "", 45.9f, *m);
    ASSERT_TRUE(saved.stored);
    EXPECT_EQ(saved.kind, TestKind::Manual);
    CIxoPerson* person = Reread();
    ASSERT_EQ(m->GetManualTests(person).size(), 1u);
    CIxoManual stored = m->GetManualTests(person).front();
    ASSERT_TRUE(m->LoadManualTestData(stored));
    EXPECT_EQ(stored.KCal, 45);
    EXPECT_EQ(stored.Mode, 0);
    EXPECT_EQ(stored.Distance, 0);
    ASSERT_EQ(stored.Data.size(), 69u);
    EXPECT_EQ(stored.Data.front().Second, 70);
    // One workload per sample, oldest first, as the manual analysis pairs them: no zeros before second 2.
    ASSERT_EQ(stored.WorkloadInfo.size(), stored.Data.size());
    for (std::size_t i = 0; i < stored.WorkloadInfo.size(); ++i) {
        // Data runs newest first and WorkloadInfo oldest first, so the index is mirrored: entry 0
        // pairs with Data[68], which is second 2.
        const int second = stored.Data[stored.Data.size() - 1 - i].Second;
        EXPECT_EQ(stored.WorkloadInfo[i], second < 30 ? 87 : 100) << second;
    }
}

TEST_F(R40Store, AStoreThatIsRefusedIsReportedAsNotStored) {
    TesvalR40ManualTest test(0);
    Feed(test, 0, 20, Constant(120), Constant(100));
    // SQLite refuses writes on a connection with this setting, so the save meets a real database
    // error and has to report it through stored.
    Exec("PRAGMA query_only = ON");
    const auto saved = test.SaveTest(*eva, 180, "", "", 3.0f, *m);
    EXPECT_FALSE(saved.stored);
}
