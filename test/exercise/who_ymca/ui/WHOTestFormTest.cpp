/*
 * Runs the WHO test window through whole tests against a simulated ergometer and checks what the
 * operator sees, which commands the port receives and what ends up in the store. A run adds a
 * person, opens the window, waits for readings, starts, and then moves on by seconds until the
 * stop or the end of the levels. Levels last 240 s, so the checks sit just past 240 and 480 s.
 * What was stored is read back once the window is gone, while window state has to be checked
 * before `window.reset()`. Two further fixtures swap the simulated device for one that stays
 * silent or holds its servo off.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QTableWidgetItem>
#include <QValueAxis>
#include <algorithm>
#include <fstream>
#include <iterator>

#include "base/TextFormat.h"
#include "data/TestKind.h"
#include "data/TestTag.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/frame/ui/TagForm.h"
#include "exercise/frame/ui/WorkloadSelForm.h"
#include "exercise/who_ymca/ui/StageRunFixture.h"
#include "exercise/who_ymca/ui/WHOTestForm.h"
#include "support/SqliteTestFile.h"
#include "support/ui/WidgetShots.h"

using namespace std::chrono_literals;
using RunState = TBaseTestForm::RunState;

namespace {

class WhoRunWindow : public StageRunFixture<TWHOTestForm> {};

// The "silent" profile makes the connection fail at the start, so these tests never get as far as
// a running test.
class WhoRunWindowWithoutErgometer : public StageRunFixture<TWHOTestForm> {
protected:
    WhoRunWindowWithoutErgometer() : StageRunFixture("silent") {}
};

// With the servo held off the set power and the measured power can differ, which lets a test tell
// which of the two a label shows.
class WhoRunWindowWithServoOff : public StageRunFixture<TWHOTestForm> {
protected:
    WhoRunWindowWithServoOff() : StageRunFixture(ServoHeldOffProfile()) {}
};

// The heart-rate table's rows that hold a time.
int FilledGridRows(const TBaseTestForm& window) {
    int filled = 0;
    // Row 0 is left out of the count. `item()` gives null for a cell that was never set, so a null
    // cell and an empty text both count as not filled.
    for (int row = 1; row < window.HrProgressStringGrid->rowCount(); ++row) {
        const QTableWidgetItem* time = window.HrProgressStringGrid->item(row, 0);
        if (time && !time->text().isEmpty()) ++filled;
    }
    return filled;
}

}  // namespace

TEST_F(WhoRunWindow, FullTestRunsThreeLevelsIsStoredNewestFirstWithItsTagAndOpensItsAnalysis) {
    AddPerson(75900);
    Open({.tags = true});
    EXPECT_TRUE(window->WorkloadSelector()->isVisible());
    EXPECT_TRUE(Contains(MemoText(), Text("WHOTestForm", "_TestInfo")));
    // The tag is begun before the start and closed during the first level. Its timer is fired by
    // hand three times, so the tag doesn't depend on real time.
    window->TagWindow()->AddTagBitBtnClick();
    WaitForReadings(120);
    EXPECT_EQ(window->RpmLabel->text(), "60");
    Start();
    EXPECT_TRUE(port.sim.WaitForReceived("power 100\r", 10s));
    for (int i = 0; i < 3; ++i) window->TagWindow()->TagIndexTimerTimer();
    window->TagWindow()->StopBitBtnClick();
    // 245 is five seconds into level 2 and 485 five seconds into level 3, which leaves the
    // hand-over at 240 and 480 s time to send the new power.
    RunUntilSecond(245);
    EXPECT_TRUE(port.sim.WaitForReceived("power 140\r", 10s));
    RunUntilSecond(485);
    EXPECT_TRUE(port.sim.WaitForReceived("power 175\r", 10s));
    RunUntilEnd();
    ASSERT_EQ(window->State(), RunState::Finished);
    const auto* workloadBox = window->findChild<QGroupBox*>("WorkloadWrapper");
    ASSERT_NE(workloadBox, nullptr);
    EXPECT_FALSE(workloadBox->isVisible()) << "the box leaves with its selector, never empty";
    EXPECT_EQ(window->TimeAxisMin(), 0) << "a full test never scrolls";
    // The axis has two units a second: the three levels last 720 s, which gives 1440 before the
    // margin.
    EXPECT_EQ(window->TimeAxisMax(), 1440 + TWHOTestForm::kScrollMargin);
    const std::string memo = MemoText();
    const std::string passed = Text("WHOTestForm", "_TestSuccesfull");
    // Compares the tail of the memo, so the success text has to be the last thing written and not
    // merely be in there somewhere.
    EXPECT_EQ(memo.substr(memo.size() - passed.size()), passed);
    EXPECT_TRUE(window->AnalyzeSpeedButton->isEnabled());

    TestIds opened{};
    bool metric = false;
    QWidget analysis;
    analysis_openers::Install(AnalysisWindow::WHO, [&](const TestIds& ids, bool si, MainWindowAccess*) {
        opened = ids;
        metric = si;
        return &analysis;
    });
    window->AnalyzeToolButtonClick();
    analysis_openers::Install(AnalysisWindow::WHO, {});
    EXPECT_EQ(opened.kind, static_cast<int>(TestKind::WHO));
    EXPECT_EQ(opened.testId, window->Record().ID);
    EXPECT_TRUE(metric);
    // The same command may already have been sent during the run. Counting first and waiting for
    // one more proves that closing the window sent it.
    const size_t fiftyBefore = port.sim.CountReceived("power 50\r");
    window.reset();
    EXPECT_TRUE(port.sim.WaitForReceived("power 50\r", 10s, fiftyBefore + 1));

    RecordingPrompts readPrompts;
    CIxoPerson* person = StoredPerson(readPrompts);
    ASSERT_NE(person, nullptr);
    std::list<CIxoWHO> tests = reader->GetWHOTests(person);
    ASSERT_EQ(tests.size(), 1u);
    CIxoWHO& test = tests.front();
    reader->LoadWHOTestData(test);
    EXPECT_EQ(test.Recorded, 1);
    // The person was added with 75900 g, and the test keeps whole kilograms: 75.9 becomes 75, not
    // 76.
    EXPECT_DOUBLE_EQ(test.PersonWeight, 75.0);
    EXPECT_FLOAT_EQ(test.Power1, 100);
    EXPECT_FLOAT_EQ(test.Power2, 140);
    EXPECT_FLOAT_EQ(test.Power3, 175);
    EXPECT_EQ(test.Rate1, 120);
    EXPECT_EQ(test.Rate2, 120);
    EXPECT_EQ(test.Rate3, 120);
    // Seconds 0 and 720 are both recorded, which makes 721 samples. They are stored newest first,
    // so the front one is second 720.
    ASSERT_EQ(test.Data.size(), 721u);
    EXPECT_EQ(test.Data.front().Second, 720);
    std::vector<TestTag> tags;
    ASSERT_TRUE(reader->GetTestTags(tags, test.Created, "TesvalR60WHOTests"));
    EXPECT_EQ(tags.size(), 1u);
}

TEST_F(WhoRunWindow, LevelHandOverShowsTheBandsAndCommandsTheSuggestionOrTheOperatorsRaisedFloor) {
    AddPerson(60000);
    Open({});
    WaitForReadings(120);
    Start();
    // One second past the 240 s of level 1, the suggestion is already in the memo and the
    // selector. The selector shows 120, the middle of the band from 110 to 130 W.
    RunUntilSecond(241);
    const std::string memo = MemoText();
    EXPECT_TRUE(Contains(memo, Text("WHOTestForm", "_AdjustWorkload")));
    EXPECT_TRUE(Contains(memo, Text("WHOTestForm", "_WorkloadSuggestion") + "110-130W")) << memo;
    EXPECT_TRUE(Contains(memo, Text("WHOTestForm", "_TargetHR") + "130-140")) << memo;
    EXPECT_EQ(window->WorkloadSelector()->ShownValue(), "120");
    RunUntilSecond(245);
    EXPECT_EQ(window->CurrentTest()->GetLevelWorkload(2), 120u);

    // 35 s into level 2 the test refuses a new value: shown, not applied, not retried.
    RunUntilSecond(275);
    // The first second lets the window offer the new value to the test. The next one would show a
    // second attempt, so the unchanged workload and the zero count of commands cover both.
    window->WorkloadSelector()->SetValue(200);
    Second();
    Second();
    EXPECT_EQ(window->WorkloadSelector()->ShownValue(), "200");
    EXPECT_EQ(window->CurrentTest()->GetLevelWorkload(2), 120u);
    EXPECT_EQ(port.sim.CountReceived("power 200\r"), 0u);
}

TEST_F(WhoRunWindow, RaisedFirstLevelMakesTheSecondStartAboveIt) {
    AddPerson(60000);
    Open({});
    WaitForReadings(120);
    Start();
    RunUntilSecond(10);
    // 150 W lies above the 110 to 130 W a 60 kg person is offered for level 2 in the test before.
    // The next level therefore can't use the band and starts 5 W above the raised one, at 155.
    window->WorkloadSelector()->SetValue(150);
    Second();
    EXPECT_EQ(window->CurrentTest()->GetLevelWorkload(1), 150u);
    RunUntilSecond(241);
    EXPECT_EQ(window->WorkloadSelector()->ShownValue(), "155");
    // At 241 s the selector only shows the new value. The test takes it over with the following
    // second, so reading the level any earlier would be too soon.
    Second();
    EXPECT_EQ(window->CurrentTest()->GetLevelWorkload(2), 155u);
}

TEST_F(WhoRunWindow, StopAtOneHundredSecondsStoresAFailedTestWithoutAsking) {
    AddPerson(75900);
    Open({});
    WaitForReadings(120);
    Start();
    // 100 s is still inside level 1, so no level was completed: its heart rate and the powers of
    // levels 2 and 3 stay 0. The analysis is offered all the same, because the failed test is
    // stored too.
    RunUntilSecond(100);
    window->StopToolButtonClick();
    RunUntilEnd(5);
    ASSERT_EQ(window->State(), RunState::Finished);
    EXPECT_TRUE(Contains(MemoText(), Text("WHOTestForm", "_TestFailed")));
    EXPECT_FALSE(Contains(MemoText(), Text("WHOTestForm", "_TestSuccesfull")));
    const CIxoWHO& record = window->Record();
    EXPECT_FLOAT_EQ(record.Power2, 0);
    EXPECT_FLOAT_EQ(record.Power3, 0);
    EXPECT_EQ(record.Rate1, 0);
    EXPECT_TRUE(Contains(record.AdditionalInfo, Text("BaseTestForm", "_TestFailedEarly"))) << record.AdditionalInfo;
    EXPECT_TRUE(window->AnalyzeSpeedButton->isEnabled());
}

TEST_F(WhoRunWindow, FitsItsCaptionsAtLargerFonts) {
    AddPerson(75900);
    Open({.tags = true});
    EXPECT_EQ(window->windowTitle().toStdString(), FormatText(Text("WHOTestForm", "Caption"), {"Nils", "Berg"}));
    // The message behind `<<` is built only when the expectation fails, so `front()` is never
    // called on an empty list.
    for (const auto& shot : widget_shots::ShootAtFontSizes(*window, "who-run-window", QSize(842, 582)))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

TEST_F(WhoRunWindow, StopDuringTheCooldownPassesAndIsStoredOnce) {
    AddPerson(75900);
    Open({.cooldown = true});
    WaitForReadings(120);
    Start();
    // 750 s is past the 720 s of the levels and inside the 60 s of cooldown, so the stop no longer
    // turns the test into a failed one. With the cooldown the axis covers 780 s, which is 1560
    // units.
    RunUntilSecond(750);
    window->StopToolButtonClick();
    RunUntilEnd(5);
    ASSERT_EQ(window->State(), RunState::Finished);
    EXPECT_TRUE(Contains(MemoText(), Text("WHOTestForm", "_TestSuccesfull")));
    EXPECT_EQ(window->TimeAxisMax(), 1560 + TWHOTestForm::kScrollMargin);

    // The test answers its stop once more as failed: a tick still on its way after the end changes nothing.
    const std::string memo = MemoText();
    const int rows = FilledGridRows(*window);
    const size_t samples = window->CurrentTest()->GetSamples().size();
    // The beat is resumed by hand, and two beats of 500 ms make up one full second. Memo, table
    // rows and samples are compared with the values taken just before, and the store has to hold a
    // single test afterwards.
    window->TickBeat().Resume();
    Beat(window->TickBeat(), clock, 500ms);
    Beat(window->TickBeat(), clock, 500ms);
    EXPECT_EQ(MemoText(), memo);
    EXPECT_EQ(FilledGridRows(*window), rows);
    EXPECT_EQ(window->CurrentTest()->GetSamples().size(), samples);
    EXPECT_EQ(window->State(), RunState::Finished);
    EXPECT_TRUE(window->AnalyzeSpeedButton->isEnabled());
    window.reset();
    RecordingPrompts readPrompts;
    CIxoPerson* person = StoredPerson(readPrompts);
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(reader->GetWHOTests(person).size(), 1u);
}

TEST_F(WhoRunWindow, AStoreThatRefusesToWriteSaysSoOffersNoAnalysisAndStoresNoTag) {
    AddPerson(75900);
    // The file as a read-only store answers every write with "read-only"; file modes do not bind root.
    for (const bool readOnly : {true, false}) {
        Open({.tags = true});
        window->TagWindow()->AddTagBitBtnClick();
        WaitForReadings(120);
        Start();
        for (int i = 0; i < 3; ++i) window->TagWindow()->TagIndexTimerTimer();
        window->TagWindow()->StopBitBtnClick();
        RunUntilSecond(5);
        // The setting belongs to the connection, so it's made on the data manager's own handle. It
        // outlasts the first pass: the second window opens under it, and it's switched off here
        // before the stop stores anything.
        ExecSql(GetDataManager()->GetDatabase()->GetHandle(),
                readOnly ? "PRAGMA query_only = ON" : "PRAGMA query_only = OFF");
        // The prompts pile up over both passes. Only those after this point are searched, or the
        // second pass would find the failure text of the first.
        const size_t promptsBefore = prompts.Texts().size();
        window->StopToolButtonClick();
        RunUntilEnd(5);
        ASSERT_EQ(window->State(), RunState::Finished) << readOnly;
        const std::vector<std::string> texts = prompts.Texts();
        const bool saidFailed = std::find(texts.begin() + static_cast<long>(promptsBefore), texts.end(),
                                          Text("BaseTestForm", "_TestSaveFailed")) != texts.end();
        EXPECT_EQ(saidFailed, readOnly);
        EXPECT_EQ(window->AnalyzeSpeedButton->isEnabled(), !readOnly);
        std::vector<TestTag> tags;
        GetDataManager()->GetAllTags(tags);
        EXPECT_EQ(tags.size(), readOnly ? 0u : 1u) << readOnly;
        window.reset();
    }
}

TEST_F(WhoRunWindowWithoutErgometer, StartSaysTheConnectionFailedAndTheWindowStaysPrepared) {
    AddPerson(75900);
    Open({});
    window->StartToolButtonClick();
    // The whole list is compared, so opening the window must not have prompted anything and the
    // failed connection is reported exactly once.
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{Text("BaseTestForm", "_ConnectionFailed")}));
    EXPECT_EQ(window->State(), RunState::Ready);
    EXPECT_TRUE(window->StartSpeedButton->isEnabled());
    EXPECT_TRUE(window->WorkloadSelector()->isVisible());
    EXPECT_TRUE(Contains(MemoText(), Text("WHOTestForm", "_TestInfo")));
}

TEST_F(WhoRunWindowWithServoOff, DisablesTheSelectorButtonsAndShowsTheMeasuredPower) {
    ScopedFlywheel flywheel{7};  // readings are the ergometer's own watts
    AddPerson(75900);
    Open({});
    WaitForReadings(120);
    WaitForServoOff();
    Start();
    RunUntilSecond(5);  // past the level's own start
    // 85 W differs from the 100 W set for level 1, so the label and the level can't agree by
    // chance.
    RunWithMeasuredPower(85);
    EXPECT_EQ(window->AdjustedWorkloadLabel->text(), "85");
    EXPECT_EQ(window->CurrentTest()->GetLevelWorkload(1), 100u) << "the label shows the measured power, not the set one";
}

TEST_F(WhoRunWindow, ACaptionWithPlaceholdersOfTheWrongTypeStaysReadable) {
    std::ifstream english(SourceDir() + "/resources/Languages/English.xml", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(english)), std::istreambuf_iterator<char>());
    const std::string caption = "<Caption>WHO Test - %s %s</Caption>";
    // Without this check a changed caption in the language file would make `replace` throw for a
    // position that was not found.
    ASSERT_NE(text.find(caption), std::string::npos);
    text.replace(text.find(caption), caption.size(), "<Caption>%d %s %n</Caption>");
    TempDir dir;
    // The unnamed stream is closed at the end of this statement, so the file is complete when it
    // is loaded next. The loading in turn has to come before the window is opened, which then
    // takes the odd caption.
    std::ofstream(dir.File("Odd.xml"), std::ios::binary) << text;
    ASSERT_TRUE(TextCtrl::Instance().Load(dir.File("Odd.xml")));
    AddPerson(75900);
    Open({});
    // `%d` doesn't fit a text and stays as it is without using up a value, so the first name goes
    // to `%s`. `%n` is left in place as well.
    EXPECT_EQ(window->windowTitle().toStdString(), "%d Nils %n");
}
