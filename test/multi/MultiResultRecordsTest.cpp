/*
 * Rides fake ergometers through the multi-bike controller, saves the results to a SQLite file and
 * checks what the data manager then lists. A test adds ergometers, runs the controller with a
 * chosen kind and bike count, selects riders, starts, ticks seconds and ends the ride before it
 * calls SaveAndAnalyse. After full success the bar closes and `controller` is empty, so anything
 * needed from the running bikes is read earlier. After a failed store the controller stays, and
 * MayClose asks what to do with the tests left. `prompts`, `opened` and `mainWindow` collect over
 * a whole test, so expected counts include earlier steps.
 */
#include <gtest/gtest.h>

#include "base/TextFormat.h"
#include "config/Settings.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/StoredTestCopy.h"
#include "exercise/manual/ManualTest.h"
#include "exercise/who_ymca/WHOTest.h"
#include "exercise/who_ymca/YMCATest.h"
#include "multi/MultiFixture.h"
#include "support/SqliteTestFile.h"

// Holds the steps that several store tests share. The helpers use ASSERT macros, which return from
// the helper alone, so callers wrap them in ASSERT_NO_FATAL_FAILURE; otherwise a test would ride
// on with rider IDs of 0.
class MultiStore : public MultiFixture {
protected:
    // What the store says of a rider (last name Berg) who is no longer in the file.
    std::string PersonGone(const std::string& firstName) const {
        // The arguments fill the text in this order: last name, first name, path of the database
        // file.
        return FormatText(Text("CIxoBDataManager", "_TestPersonGone"),
                          {"Berg", firstName, dir.File("ixo.s3db")});
    }
    // Save && Analyse, whose store of the rider `goneFirstName` finds the person gone: the bar stays
    // with that test, naming the person, and the other rider's test is stored and opened.
    void ExpectOnlyTheOtherRiderStored(const std::string& goneFirstName, int otherRider) {
        bar.save = false;  // as the bar does before it calls
        controller->SaveAndAnalyse();
        ASSERT_TRUE(controller) << "the bar stays with the test";
        // The whole list is compared, so a prompt shown earlier in the same test would fail this;
        // the same goes for `opened` below.
        EXPECT_EQ(prompts.Texts(), std::vector<std::string>{PersonGone(goneFirstName)});
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].personId, otherRider);
    }
    // Ola on COM5 and Eva on COM6 ride manual tests of `seconds` up to their Stop.
    void StopTwoManualTests(int seconds, int& ola, int& eva) {
        AddErgometer("COM5");
        AddErgometer("COM6");
        ASSERT_TRUE(Run(Choice(MultiTestKind::Manual, 2)));
        // Ola is added before Eva, so hers is the higher ID. The test of a reused ID relies on
        // this: once her row is gone, MAX(ID)+1 gives her number again.
        ola = AddPerson("Ola");
        eva = AddPerson("Eva", "F");
        Bike(0).OnPersonSelected(ola);
        Bike(1).OnPersonSelected(eva);
        controller->StartAll();
        TickSeconds(0, seconds);
        TickSeconds(1, seconds);
        Bike(0).Stop();
        Bike(1).Stop();
    }
};

namespace {

std::vector<TestParams::TestData> SecondsUpTo(int last) {
    // Second 0 has a sample too, hence one more than `last`: SecondsUpTo(539) gives 540 samples,
    // seconds 0 to 539.
    std::vector<TestParams::TestData> samples(static_cast<size_t>(last) + 1);
    for (int s = 0; s <= last; ++s) samples[static_cast<size_t>(s)].Second = s;
    return samples;
}

}  // namespace

TEST(YmcaStage3, PassedOnlyWithTheSampleOfItsLastSecond) {
    // No samples at all must give false as well. The bound is the second and not the count: 540
    // samples still fail, 541 pass.
    EXPECT_FALSE(YMCATest::PassedStage3({}));
    EXPECT_FALSE(YMCATest::PassedStage3(SecondsUpTo(539))) << "540 samples end at second 539";
    EXPECT_TRUE(YMCATest::PassedStage3(SecondsUpTo(540)));
}

TEST_F(MultiStore, AYmcaTestToItsEndIsStoredAsPassed) {
    AddErgometer("COM5", 100);
    ASSERT_TRUE(Run(Choice(MultiTestKind::YMCA, 1)));
    // The weight 80999 is read back below as 80.0: the part under a whole kilogram is dropped,
    // where rounding would give 81.
    const int ola = AddPerson("Ola", "M", 35, 80999);
    Bike(0).OnPersonSelected(ola);
    EXPECT_EQ(Panel(0).Workload().Value(), 300u) << "the first stage's workload";
    controller->StartAll();
    EXPECT_FALSE(Panel(0).workloadButtonsEnabled) << "the test sets its workloads";
    ASSERT_TRUE(TickToEnd(0));
    ASSERT_TRUE(bar.save);
    controller->SaveAndAnalyse();
    EXPECT_FALSE(controller) << "the bar closed";

    std::list<CIxoYMCA>& stored = GetDataManager()->GetYMCATests(GetDataManager()->FindPersonById(ola));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored.front().Passed3);
    // A man with 100 bpm after stage 1, and again after stage 2.
    EXPECT_EQ(stored.front().Workload2, 750.0f);
    EXPECT_EQ(stored.front().Workload3, 1200.0f);
    EXPECT_EQ(stored.front().Rate3, 100);
    EXPECT_EQ(stored.front().PersonWeight, 80.0);
    // Sue is what the recording panel holds from the start; this test enters no supervisor.
    EXPECT_EQ(stored.front().Supervisor, "Sue");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].kind, TestKind::YMCA);
    EXPECT_EQ(opened[0].testId, stored.front().ID);
}

TEST_F(MultiStore, ManualTestsRoundTheirEnergyAndStoreTheirModeWithoutBorg) {
    AddErgometer("COM5");
    AddErgometer("COM6");
    MultiChoice choice = Choice(MultiTestKind::Manual, 2);
    choice.manualMode = 1;  // power in kpm/min
    // Borg is asked for on purpose: the checks below expect a manual test to be stored without it
    // all the same.
    choice.borg = true;
    ASSERT_TRUE(Run(choice));
    const int ola = AddPerson("Ola"), eva = AddPerson("Eva", "F");
    Bike(0).OnPersonSelected(ola);
    Bike(1).OnPersonSelected(eva);
    ASSERT_TRUE(Panel(0).SetWorkload(600));
    controller->StartAll();
    EXPECT_TRUE(Panel(0).stopEnabled);
    TickSeconds(0, 4);
    TickSeconds(1, 4);
    // Written into the tests after their last tick and before Stop, so that the figures to be
    // stored are known. Energy goes to the nearest whole number, 12.5 to 13 and 12.49 to 12, while
    // the distance is cut off, 1234.9 to 1234.
    Bike(0).Manual()->KCal = 12.5f;
    Bike(0).Manual()->Distance = 1234.9f;
    Bike(1).Manual()->KCal = 12.49f;
    Bike(0).Stop();
    // One stopped bike is not enough: saving stays off until the other has stopped too.
    EXPECT_FALSE(bar.save);
    Bike(1).Stop();
    EXPECT_TRUE(bar.save);
    EXPECT_TRUE(Panel(0).savePanelShown);
    EXPECT_EQ(Panel(0).strip, PanelStrip::Succeeded);
    Panel(0).additionalInfo = "after lunch";
    controller->SaveAndAnalyse();

    // A copy that is not const, because LoadManualTestData below fills it in.
    CIxoManual first = GetDataManager()->GetManualTests(GetDataManager()->FindPersonById(ola)).front();
    const CIxoManual second = GetDataManager()->GetManualTests(GetDataManager()->FindPersonById(eva)).front();
    EXPECT_EQ(first.KCal, 13);
    EXPECT_EQ(second.KCal, 12);
    EXPECT_EQ(first.Distance, 1234);
    EXPECT_EQ(first.Mode, 4) << "the stored mode of power in kpm/min";
    EXPECT_FALSE(first.BorgOn);
    EXPECT_EQ(first.AdditionalInfo, "after lunch");
    ASSERT_TRUE(GetDataManager()->LoadManualTestData(first));
    EXPECT_TRUE(first.BorgScale.empty());
    // Four ticked seconds give four samples. Each is the 600 set before the start, kept in the
    // chosen unit; in watts it would be 100.
    EXPECT_EQ(first.WorkloadInfo, std::vector<std::int32_t>(4, 600));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[0].metric) << "the manual analysis always in metric units";
}

TEST_F(MultiStore, APersonRemovedBeforeTheStoreKeepsTheBarOpen) {
    int ola = 0, eva = 0;
    ASSERT_NO_FATAL_FAILURE(StopTwoManualTests(2, ola, eva));
    // Removed through the data manager, so its list loses the person as well. The next test
    // deletes the row behind the list's back instead.
    ASSERT_TRUE(GetDataManager()->RemovePerson(GetDataManager()->FindPersonById(ola)));

    bar.save = false;  // as the bar does before it calls
    controller->SaveAndAnalyse();
    ASSERT_TRUE(controller) << "the bar stays";
    EXPECT_FALSE(bar.closed);
    EXPECT_TRUE(bar.save);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{PersonGone("Ola")});
    ASSERT_EQ(opened.size(), 1u) << "the other bike's test is stored and opened";
    EXPECT_EQ(opened[0].personId, eva);

    // One refresh for the part that was stored, although the other test failed.
    EXPECT_EQ(mainWindow.newTestsShown, 1) << "the stored test's counts";

    // Trying again stores nothing twice.
    controller->SaveAndAnalyse();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(GetDataManager()->GetManualTests(GetDataManager()->FindPersonById(eva)).size(), 1u);
    EXPECT_EQ(mainWindow.newTestsShown, 1);
}

// Another program deletes a rider while the tests run: the person stays in this program's list, and
// only the store finds the row gone. That test stays with the bar until Discard, Save again failing the
// same way; the other rider's test is stored.
TEST_F(MultiStore, ATestWhosePersonAnotherProgramDeletedStaysUntilDiscard) {
    int ola = 0, eva = 0;
    ASSERT_NO_FATAL_FAILURE(StopTwoManualTests(2, ola, eva));
    // A second connection to the same file plays the other program. It goes round the data
    // manager's list, and its counts show what has reached the file.
    RawConnection other(dir.File("ixo.s3db"));
    ASSERT_EQ(other.Exec("DELETE FROM Persons WHERE ID = " + std::to_string(ola)), SQLITE_OK);
    ASSERT_NE(GetDataManager()->FindPersonById(ola), nullptr) << "still listed here";
    const std::string table = TestKindOf<CIxoManual>::table;

    ASSERT_NO_FATAL_FAILURE(ExpectOnlyTheOtherRiderStored("Ola", eva));
    EXPECT_EQ(other.Int("SELECT COUNT(*) FROM " + table), 1);

    prompts.ScriptStoreChoices({StoreChoice::Store});
    // Each MayClose here uses up one scripted answer. Store tries again, finds the row still gone
    // and adds the same text to the first one, which makes two.
    EXPECT_FALSE(controller->MayClose()) << "Save again fails while the person is missing";
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>(2, PersonGone("Ola")));
    prompts.ScriptStoreChoices({StoreChoice::Discard});
    EXPECT_TRUE(controller->MayClose());
    EXPECT_EQ(other.Int("SELECT COUNT(*) FROM " + table), 1);
    // Neither the second try nor the discard may bring the deleted person back as a row.
    EXPECT_EQ(other.Int("SELECT COUNT(*) FROM Persons WHERE ID = " + std::to_string(ola)), 0);
    EXPECT_EQ(opened.size(), 1u);
}

// Another program removes Eva, the newest person, and adds Ola Holm, who takes her ID (IDs are
// MAX(ID)+1); a reload lists him under it. Eva's test is not stored for him: it stays with the bar,
// Eva named.
TEST_F(MultiStore, ATestIsNotStoredForAPersonWhoTookItsRidersID) {
    int ola = 0, eva = 0;
    ASSERT_NO_FATAL_FAILURE(StopTwoManualTests(2, ola, eva));
    const std::string id = std::to_string(eva);
    RawConnection other(dir.File("ixo.s3db"));
    ASSERT_EQ(other.Exec("DELETE FROM Persons WHERE ID = " + id), SQLITE_OK);
    // Created a day before Eva: it differs whatever the clock.
    const CIxoPerson& listed = *GetDataManager()->FindPersonById(eva);
    // The new row takes Eva's ID and her group, so it belongs to a group that exists, and a
    // look-up by ID alone would take him for the rider.
    ASSERT_EQ(other.Exec("INSERT INTO Persons (ID, LastName, FirstName, GroupID, Created) VALUES (" + id +
                         ", 'Holm', 'Ola', " + std::to_string(listed.Group->ID) + ", " +
                         std::to_string(listed.Created - 1) + ")"),
              SQLITE_OK);
    // `listed` refers to an entry from before the reload, so it must not be used from here on;
    // persons are looked up again by ID.
    GetDataManager()->Reload();
    ASSERT_EQ(GetDataManager()->FindPersonById(eva)->LastName, "Holm");
    const std::string table = TestKindOf<CIxoManual>::table;

    ASSERT_NO_FATAL_FAILURE(ExpectOnlyTheOtherRiderStored("Eva", ola));
    // Both counts are needed: none under the reused ID, and one in all, which is Ola Berg's.
    EXPECT_EQ(other.Int("SELECT COUNT(*) FROM " + table + " WHERE PersonID = " + id), 0);
    EXPECT_EQ(other.Int("SELECT COUNT(*) FROM " + table), 1);
}

// Two manual tests whose Save && Analyse failed, as on a full disk, until AllowStores.
class MultiFailedStore : public MultiStore {
protected:
    // The base SetUp comes first, because the rides need its fixture. The trigger follows the
    // rides and refuses inserts into the manual test table alone, so the riders are already stored
    // by then. A fatal failure in here makes GoogleTest skip the test body.
    void SetUp() override {
        MultiStore::SetUp();
        int ola = 0, eva = 0;
        ASSERT_NO_FATAL_FAILURE(StopTwoManualTests(3, ola, eva));
        ASSERT_EQ(ExecSql(Db(), std::string("CREATE TRIGGER refuse BEFORE INSERT ON ") + kTable +
                                    " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"),
                  SQLITE_OK);
        // Cleared so that a later true proves the controller turned saving on again.
        bar.save = false;
        controller->SaveAndAnalyse();
        ASSERT_TRUE(controller) << "the bar stays with the tests";
    }
    // Ends the failure: inserts pass again from here on. As it asserts, callers check it for a
    // fatal failure.
    void AllowStores() { ASSERT_EQ(ExecSql(Db(), "DROP TRIGGER refuse"), SQLITE_OK); }
    // The program's own connection, so the trigger and the counts apply where the store writes.
    static sqlite3* Db() { return GetDataManager()->GetDatabase()->GetHandle(); }
    long long Stored() { return CountRows(Db(), kTable); }

    static constexpr const char* kTable = TestKindOf<CIxoManual>::table;
};

TEST_F(MultiFailedStore, TheBarsCloseOffersToSaveAgainAsOftenAsTheCauseTakes) {
    EXPECT_TRUE(bar.save) << "Save && Analyse stays on";
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(mainWindow.newTestsShown, 0);

    // Cancel, the default, and a Save again while the cause is still there keep the bar.
    prompts.ScriptStoreChoices({StoreChoice::Cancel, StoreChoice::Store});
    // The first call takes Cancel, the second Store, which the trigger refuses again. Both return
    // false and leave the table empty.
    EXPECT_FALSE(controller->MayClose());
    EXPECT_FALSE(controller->MayClose());
    EXPECT_EQ(Stored(), 0);
    EXPECT_TRUE(bar.save);

    ASSERT_NO_FATAL_FAILURE(AllowStores());
    prompts.ScriptStoreChoices({StoreChoice::Store});
    // The same answer as before now stores both tests, so the failed tries have lost nothing.
    EXPECT_TRUE(controller->MayClose());
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(opened.size(), 2u) << "stored as Save && Analyse stores";
    EXPECT_EQ(mainWindow.newTestsShown, 1);
    const auto asked = prompts.StoreQuestions();
    // Three MayClose calls, three questions: Cancel, the refused Store and the Store that worked.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].text, Text("UnstoredTestQuestion", "_Question"));
    EXPECT_TRUE(prompts.YesNoQuestions().empty()) << "no test runs: nothing to stop";
}

TEST_F(MultiFailedStore, OnlyDiscardGivesTheTestsUp) {
    // Inserts are allowed first, so that the empty table afterwards is due to Discard and not to
    // the trigger.
    ASSERT_NO_FATAL_FAILURE(AllowStores());
    prompts.ScriptStoreChoices({StoreChoice::Discard});
    EXPECT_TRUE(controller->MayClose());
    EXPECT_EQ(Stored(), 0);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(prompts.StoreQuestions().size(), 1u);
}

TEST_F(MultiStore, AnAnalysisWindowThatFailsDropsOnlyItself) {
    AddErgometer("COM5");
    AddErgometer("COM6");
    // The services are put together by hand because this test needs its own analysis opener, one
    // that fails.
    MultiServices s;
    MultiChoice choice = Choice(MultiTestKind::Manual, 2);
    s.settings = std::make_unique<ScriptedSettingsChoice>(choice, true);
    s.windows = std::make_unique<FakeWindowFactory>(bar);
    s.screens = std::make_unique<FakeScreens>(monitors);
    s.mainWindow = std::make_unique<RecordingMultiMainWindow>(mainWindow);
    s.analysis = std::make_unique<RecordingAnalysisOpener>(opened, true);
    s.bikes = FakeBikes();
    controller = std::make_unique<MainMultiBikeCtrl>(std::move(s));
    // Closing the bar destroys the controller, so after the save the test looks at the bar and the
    // main window and no longer at the controller.
    bar.onClose = [this] { controller.reset(); };
    ASSERT_TRUE(controller->Run());
    for (int i = 0; i < 2; ++i) {
        Bike(i).OnPersonSelected(AddPerson("P" + std::to_string(i)));
        // The bikes ride in turn: the first is stopped before the second starts, and its result
        // has to wait for the common save.
        controller->StartBike(static_cast<unsigned>(i));
        TickSeconds(i, 2);
        Bike(i).Stop();
    }
    controller->SaveAndAnalyse();
    // Both openings were tried: the first failure keeps neither the second window from its turn
    // nor the bar from closing.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(bar.closed);
    EXPECT_TRUE(mainWindow.enabled);
}

TEST_F(MultiStore, WhoAndIncrementalResultsKeepTheirLevelsAndTheListedProtocol) {
    const int protocol = AddProtocol("Steps", {.start = 100, .step = 25, .stepSeconds = 60});
    AddErgometer("COM5", 110);
    AddErgometer("COM6", 110);
    const int ola = AddPerson("Ola"), eva = AddPerson("Eva", "F");

    ASSERT_TRUE(Run(Choice(MultiTestKind::WHO, 1)));
    Bike(0).OnPersonSelected(ola);
    controller->StartAll();
    ASSERT_TRUE(TickToEnd(0));
    const WHOTest& who = *Bike(0).Who();
    // Copied out now, because `who` refers to the test of a bike that goes away when the save
    // closes the bar.
    const std::uint32_t levels[] = {who.GetLevelWorkload(1), who.GetLevelWorkload(2),
                                    who.GetLevelWorkload(3)};
    // Without a rise from level 1 to level 3, the checks below could not tell swapped powers
    // apart.
    ASSERT_GT(levels[2], levels[0]);
    controller->SaveAndAnalyse();
    const CIxoWHO whoStored = GetDataManager()->GetWHOTests(GetDataManager()->FindPersonById(ola)).front();
    EXPECT_EQ(whoStored.Power1, static_cast<float>(levels[0]));
    EXPECT_EQ(whoStored.Power3, static_cast<float>(levels[2]));
    EXPECT_EQ(whoStored.Rate2, 110);

    // A second run in the same fixture: `opened` still holds the WHO entry, so the incremental one
    // gets index 1.
    ASSERT_TRUE(Run(Choice(MultiTestKind::Incremental, 1)));
    Bike(0).OnPersonSelected(eva);
    Bike(0).OnProtocolSelected(protocol);
    controller->StartAll();
    // 400 s lies within the seventh step, 250 W from 360 to 420 s. That step is not complete, so
    // its power must not appear among the stored three.
    TickSeconds(0, 400);
    Bike(0).Stop();
    // Stop is not yet the end of an incremental test here: it is ticked on to its end before the
    // save.
    ASSERT_TRUE(TickToEnd(0));
    controller->SaveAndAnalyse();
    const CIxoRamp rampStored = GetDataManager()->GetRampTests(GetDataManager()->FindPersonById(eva)).front();
    ASSERT_NE(rampStored.Protocol, nullptr);
    // Addresses are compared: the record must point to the protocol in the data manager's list,
    // not to an equal copy.
    EXPECT_EQ(rampStored.Protocol, &GetDataManager()->RampProtocols().front()) << "the listed protocol";
    // Steps ended at 60 .. 360 s: the last three at 175, 200 and 225 W.
    EXPECT_EQ(rampStored.Power1, 175.0f);
    EXPECT_EQ(rampStored.Power3, 225.0f);
    EXPECT_EQ(rampStored.Rate3, 110);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].kind, TestKind::Incremental);
}

// A group's incremental test stores watts as a single-ergometer run does: a
// kpm/min or newton protocol's own numbers stored as watts would be analysed
// about six times too high.
TEST_F(MultiStore, IncrementalTestsStoreTheirStagesInWattsWhateverTheProtocolsUnit) {
    struct Case {
        const char* what;
        ProtocolShape shape;
        int measuredWatts;  // what the ergometer reports
        float watts[3];
    };
    // With six kpm/min to the watt, the fourth step is 600 + 3 * 150 = 1050, or 175 W; 1200 and
    // 1350 then give 200 and 225 W. The ergometer reports 0 W in that case, so stages taken from
    // the measured power would fail. A force gives no watts by itself, so the newton case expects
    // the measured 130 W in all three.
    const Case cases[] = {
        {"kpm/min", {.start = 600, .step = 150, .stepSeconds = 60, .mode = 1}, 0, {175, 200, 225}},
        // A constant force: the power measured over the last 15 s of each step.
        {"newtons", {.start = 40, .step = 5, .stepSeconds = 60, .mode = 2}, 130, {130, 130, 130}},
    };
    for (const Case& c : cases) {
        const int protocol = AddProtocol(c.what, c.shape);
        auto ergometer = AddErgometer("COM5", 110);
        ergometer->power = c.measuredWatts;
        // A new rider for each case, so front() finds this case's test and no earlier one.
        const int ola = AddPerson(std::string("Ola ") + c.what);
        ASSERT_TRUE(Run(Choice(MultiTestKind::Incremental, 1))) << c.what;
        Bike(0).OnPersonSelected(ola);
        Bike(0).OnProtocolSelected(protocol);
        controller->StartAll();
        TickSeconds(0, 400);
        Bike(0).Stop();
        ASSERT_TRUE(TickToEnd(0)) << c.what;
        controller->SaveAndAnalyse();
        const CIxoRamp stored = GetDataManager()->GetRampTests(GetDataManager()->FindPersonById(ola)).front();
        // Steps ended at 60 .. 360 s: the last three are the fourth to the sixth.
        EXPECT_EQ(stored.Power1, c.watts[0]) << c.what;
        EXPECT_EQ(stored.Power2, c.watts[1]) << c.what;
        EXPECT_EQ(stored.Power3, c.watts[2]) << c.what;
        EXPECT_EQ(stored.Rate3, 110) << c.what;
    }
}

// Stopped before its end, an Åstrand, WHO or YMCA test is stored as the single
// test windows store it: with the line saying so and without the pass's
// accepted heart rate or a final Borg rating.
TEST_F(MultiStore, AStopBeforeTheEndStoresAStoppedTest) {
    const std::string stoppedLine = Text("SingleMultiTestCtrl", "_TestFailedEarly");
    for (const MultiTestKind kind : {MultiTestKind::Astrand, MultiTestKind::WHO, MultiTestKind::YMCA}) {
        SCOPED_TRACE(static_cast<int>(kind));
        AddErgometer("COM5", 140);
        MultiChoice choice = Choice(MultiTestKind::Astrand, 1);
        // The three kinds share the settings of the Åstrand choice and differ in `kind` alone.
        // Borg is on, so that a missing rating comes from the stop and not from the settings.
        choice.kind = kind;
        choice.borg = true;
        ASSERT_TRUE(Run(choice));
        const int ola = AddPerson("Ola");
        Bike(0).OnPersonSelected(ola);
        controller->StartAll();
        EXPECT_TRUE(Panel(0).stopEnabled);
        TickSeconds(0, 62);
        Bike(0).Stop();
        EXPECT_FALSE(Panel(0).stopEnabled);
        ASSERT_TRUE(TickToEnd(0, 1));
        EXPECT_FALSE(Bike(0).Succeeded());
        EXPECT_TRUE(Bike(0).StoppedEarly());
        EXPECT_EQ(Panel(0).strip, PanelStrip::Failed);
        EXPECT_TRUE(Panel(0).savePanelShown) << "its supervisor and information are stored too";
        ASSERT_TRUE(bar.save);
        Panel(0).additionalInfo = "Knee pain";
        controller->SaveAndAnalyse();
        ASSERT_FALSE(controller) << "the bar closed";
        ASSERT_EQ(opened.size(), 1u);
        // Emptied for the next pass, which again expects exactly one opened analysis.
        opened.clear();

        CIxoPerson* person = GetDataManager()->FindPersonById(ola);
        std::string info;
        switch (kind) {
            case MultiTestKind::Astrand: {
                CIxoAstrand record = GetDataManager()->GetAstrandTests(person).front();
                ASSERT_TRUE(GetDataManager()->LoadAstrandTestData(record));
                EXPECT_EQ(record.AcceptedHr, 0);
                // One sample for each of the 62 ticks before the stop; ticking on to the end adds
                // none.
                EXPECT_EQ(record.WorkloadInfo.size(), 62u);
                EXPECT_TRUE(record.BorgOn);
                EXPECT_TRUE(record.BorgScale.empty()) << "no full minute's rating yet, and none at a stop";
                info = record.AdditionalInfo;
                break;
            }
            case MultiTestKind::WHO:
                info = GetDataManager()->GetWHOTests(person).front().AdditionalInfo;
                break;
            // Stands for YMCA, the one kind of the loop not named above.
            default: {
                const CIxoYMCA record = GetDataManager()->GetYMCATests(person).front();
                EXPECT_FALSE(record.Passed3);
                info = record.AdditionalInfo;
                break;
            }
        }
        // The note typed on the panel comes first; the line about the stop is added after a full
        // stop and a space.
        EXPECT_EQ(info, "Knee pain. " + stoppedLine);
    }
}
