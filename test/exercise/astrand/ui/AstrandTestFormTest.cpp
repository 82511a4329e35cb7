#include <gtest/gtest.h>

#include <QLineSeries>
#include <QSpinBox>
#include <algorithm>

#include "base/TextFormat.h"
#include "data/IxoDatabase.h"
#include "data/TestKind.h"
#include "data/TestTag.h"
#include "ergosim/Fault.h"
#include "exercise/astrand/ui/AstrandRunFixture.h"
#include "exercise/astrand/ui/AutomaticWorkloadForm.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/frame/ui/BorgsIndexForm.h"
#include "exercise/frame/ui/LinkLossNotice.h"
#include "exercise/frame/ui/TagForm.h"
#include "exercise/frame/ui/WorkloadSelForm.h"
#include "support/LanguageFileWithout.h"
#include "support/RefusedPorts.h"
#include "support/SqliteTestFile.h"
#include "support/WaitUntil.h"
#include "support/ui/HeartRateGap.h"
#include "support/ui/WidgetShots.h"

using namespace std::chrono_literals;
using RunState = TBaseTestForm::RunState;

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class AstrandRunWindow : public AstrandRunFixture {};

}  // namespace

TEST_F(AstrandRunWindow, ManualRunPassesAtSixMinutesAndIsStoredNewestFirstWithItsTag) {
    Open({.tags = true});
    EXPECT_FALSE(main.trigger.isActive()) << "the change poll is off while the window runs";
    window->WorkloadSelector()->SetValue(600);
    window->TagWindow()->AddTagBitBtnClick();
    WaitForReadings(140);
    Start();
    EXPECT_TRUE(port.sim.WaitForReceived("power 100\r", 10s));

    for (int i = 0; i < 3; ++i) window->TagWindow()->TagIndexTimerTimer();
    window->TagWindow()->StopBitBtnClick();
    while (ShownSecond() < 180) Second();
    EXPECT_TRUE(Contains(MemoText(), FormatText(Text("AstrandTestForm", "_FinalHRLimits"), {118, 170})))
        << MemoText();

    RunUntilEnd();
    ASSERT_EQ(window->State(), RunState::Finished);
    EXPECT_EQ(ShownSecond(), 360u);
    EXPECT_TRUE(Contains(MemoText(), Text("AstrandTestForm", "_TestSuccesfull")));
    EXPECT_TRUE(window->IsAnalysisAllowed());
    EXPECT_TRUE(window->AnalyzeSpeedButton->isEnabled());
    EXPECT_EQ(window->StartSpeedButton->text().toStdString(), Text("BaseTestForm", "_RestartTest"));

    const size_t fiftyBefore = port.sim.CountReceived("power 50\r");
    window->done(QDialog::Rejected);
    window.reset();
    EXPECT_TRUE(port.sim.WaitForReceived("power 50\r", 10s, fiftyBefore + 1)) << "closing leaves 50 W";
    EXPECT_TRUE(main.trigger.isActive()) << "closing switches the change poll on again";

    RecordingPrompts readPrompts;
    const std::list<CIxoAstrand> stored = StoredTests(readPrompts);
    ASSERT_EQ(stored.size(), 1u);
    const CIxoAstrand& test = stored.front();
    ASSERT_FALSE(test.Data.empty());
    EXPECT_EQ(test.Data.front().Second, 360);
    EXPECT_EQ(test.Data.back().Second, 0);
    EXPECT_NEAR(static_cast<double>(test.WorkloadInfo.size()), 360.0, 2.0);
    EXPECT_TRUE(std::all_of(test.WorkloadInfo.begin(), test.WorkloadInfo.end(), [](int w) { return w == 600; }));
    EXPECT_EQ(test.Workload, 600);
    EXPECT_EQ(test.Recorded, 1);
    EXPECT_EQ(test.AcceptedHr, 140);
    EXPECT_DOUBLE_EQ(test.PersonWeight, 80.0);
    EXPECT_EQ(test.Supervisor, "Sue");
    EXPECT_EQ(test.AdditionalInfo, "Good");

    std::vector<TestTag> tags;
    ASSERT_TRUE(reader->GetTestTags(tags, test.Created, "TesvalR60AstrandTests"));
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].Seconds, 3);
}

namespace {

class AstrandRunWindowLinkFault : public AstrandRunFixture,
                                  public ::testing::WithParamInterface<ergosim::Fault> {};

}  // namespace

// The line fails ten seconds into a run and, unless it hung up, comes back: nothing measured before
// the fault is stored after it, the window says so at once, and the run goes on from the second it held.
TEST_P(AstrandRunWindowLinkFault, IsShownHoldsTheClockAndRecordsNothingUntilTheLinkReturns) {
    const ergosim::Fault fault = GetParam();
    ScopedLinkTiming timing(LinkLossTiming());
    Open({});
    window->WorkloadSelector()->SetValue(600);
    WaitForReadings(140);
    Start();
    const auto counted = [&] { return window->CurrentTest()->GetSamples().size(); };
    while (counted() < 11) Second();
    const size_t beforeFault = counted();

    port.sim.SetHeartRate(150);
    ergosim::SwitchFault(port.sim, fault, true);
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentTest()->IsLinkLost(); }));
    const QString shownTime = window->TimeLabel->text();
    for (int i = 0; i < 4; ++i) Second();
    EXPECT_EQ(counted(), beforeFault);
    EXPECT_EQ(window->TimeLabel->text(), shownTime);
    EXPECT_TRUE(window->LinkLossNotice->isVisibleTo(window.get()));
    EXPECT_TRUE(Contains(MemoText(), Text("Test", "_ConnectionLost")));
    EXPECT_EQ(window->HeartRateLabel->text(), NoHeartRateText());
    EXPECT_EQ(window->RpmLabel->text(), "-");

    size_t afterFault = beforeFault;
    if (fault != ergosim::Fault::Disconnect) {
        ergosim::SwitchFault(port.sim, fault, false);
        ASSERT_TRUE(ProcessUntil([&] {
            Second();
            return counted() >= beforeFault + 5;
        }));
        afterFault = counted();
        EXPECT_FALSE(window->LinkLossNotice->isVisibleTo(window.get()));
        EXPECT_TRUE(Contains(MemoText(), Text("Test", "_ConnectionBack")));
    }
    // Stopped, what was measured is stored as a stopped test.
    prompts.ScriptYesNo({true});
    window->StopToolButtonClick();
    RunUntilEnd(10);
    ASSERT_EQ(window->State(), RunState::Finished);

    RecordingPrompts readPrompts;
    const std::list<CIxoAstrand> stored = StoredTests(readPrompts);
    ASSERT_EQ(stored.size(), 1u);
    std::vector<TestParams::TestData> samples = stored.front().Data;
    std::reverse(samples.begin(), samples.end());
    ASSERT_EQ(samples.size(), afterFault);
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(samples[i].Second, static_cast<int>(i));
        EXPECT_EQ(samples[i].HeartRate, i < beforeFault ? 140 : 150) << "second " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, AstrandRunWindowLinkFault,
                         ::testing::Values(ergosim::Fault::Disconnect, ergosim::Fault::Silent,
                                           ergosim::Fault::Endless, ergosim::Fault::Random));

TEST_F(AstrandRunWindow, AutomaticLevelTwoStartsAtSixHundredWhateverTheSelectorSays) {
    Open({.automatic = true, .level = 2});
    EXPECT_TRUE(Contains(MemoText(), Text("AstrandTestForm", "_AutoStartInfo")));
    EXPECT_EQ(window->WorkloadSelector()->GetValue(), 600u);
    window->WorkloadSelector()->SetValue(900);
    WaitForReadings(140);
    Start();
    Second();
    EXPECT_EQ(window->CurrentTest()->GetWorkload(), 600);
    EXPECT_TRUE(port.sim.WaitForReceived("power 100\r", 10s));
}

TEST_F(AstrandRunWindow, AutomaticWithAnUnknownLevelKeepsTheSelectorAndWritesNoStartLine) {
    Open({.automatic = true, .level = 5});
    EXPECT_FALSE(Contains(MemoText(), Text("AstrandTestForm", "_AutoStartInfo")));
    EXPECT_FALSE(Contains(MemoText(), Text("AstrandTestForm", "_StartInfo")));
    EXPECT_EQ(window->WorkloadSelector()->GetValue(), 300u);
}

TEST_F(AstrandRunWindow, ConfirmedIncreaseReachesTheMaximumWithoutMarkingItOverAndNoTickRunsMeanwhile) {
    // A heart rate of 102 in the first minute makes the control propose 150 kpm/min.
    port.sim.SetHeartRate(102);
    Open({.automatic = true, .level = 3});
    WaitForReadings(102);
    Start();
    Second();
    window->WorkloadSelector()->SetValue(1350);
    Second();
    ASSERT_EQ(window->CurrentTest()->GetWorkload(), 1350);

    int increase = 0;
    unsigned secondsDuringDialog = 99;
    dialogs.On<TAutomaticWorkloadForm>([&](TAutomaticWorkloadForm& dialog) {
        increase = dialog.Increase();
        const unsigned before = ShownSecond();
        clock.now += 2s;
        window->TickBeat().Reschedule();
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        secondsDuringDialog = ShownSecond() - before;
        return static_cast<int>(QDialog::Accepted);
    });
    while (ShownSecond() < 62 && window->State() == RunState::Running) Second();

    EXPECT_EQ(increase, 150);
    EXPECT_EQ(secondsDuringDialog, 0u) << "no tick while the question is open";
    EXPECT_EQ(window->WorkloadSelector()->GetValue(), 1500u);
    EXPECT_EQ(window->CurrentTest()->GetWorkload(), 1500);
    EXPECT_TRUE(port.sim.WaitForReceived("power 250\r", 10s));
    EXPECT_TRUE(Contains(MemoText(), FormatText(Text("AstrandTestForm", "_AstrandControlInc"), {150})));
    EXPECT_FALSE(window->IsWorkloadOverMaximum());
}

namespace {

class AstrandRunWindowOnV3 : public AstrandRunFixture {
protected:
    AstrandRunWindowOnV3() : AstrandRunFixture(*ergosim::Profile::Named("v3")) {}
};

class AstrandRunWindowWithoutErgometer : public AstrandRunFixture {
protected:
    AstrandRunWindowWithoutErgometer() : AstrandRunFixture(*ergosim::Profile::Named("silent")) {}
};

class AstrandRunWindowOnACommandModeErgometer : public AstrandRunFixture {
protected:
    AstrandRunWindowOnACommandModeErgometer() : AstrandRunFixture(*ergosim::Profile::Named("special")) {}
};

}  // namespace

TEST_F(AstrandRunWindowOnV3, CooldownChosenBeforeTheRunIsRunAndEndsItAsPassed) {
    Settings::Instance().Cooldown = false;
    Open({.cooldown = true});
    EXPECT_TRUE(Settings::Instance().GetCooldown()) << "the choice counts for this run";
    window->WorkloadSelector()->SetValue(600);
    WaitForReadings(140);
    Start();
    RunUntilEnd();
    ASSERT_EQ(window->State(), RunState::Finished);
    EXPECT_TRUE(Contains(MemoText(), Text("AstrandTestForm", "_CooldownFinish")));
    EXPECT_EQ(window->AcceptedHr(), 140);
    EXPECT_TRUE(port.sim.WaitForReceived("power 15\r", 10s));
    EXPECT_TRUE(EndsWith(window->Record().AdditionalInfo, Text("BaseTestForm", "_CooldownOn")))
        << window->Record().AdditionalInfo;
    EXPECT_EQ(window->Record().AcceptedHr, 140);
}

TEST_F(AstrandRunWindow, StopBeforeTheEndStoresAFailedRunWithoutAskingAndWithoutBorgValues) {
    Open({.borg = true});
    WaitForReadings(140);
    Start();
    for (int i = 0; i < 70; ++i) Second();
    window->StopToolButtonClick();
    Second();
    ASSERT_EQ(window->State(), RunState::Finished);
    EXPECT_TRUE(Contains(MemoText(), Text("AstrandTestForm", "_TestFailed")));
    EXPECT_TRUE(prompts.Questions().empty()) << "an Astrand run is never marked stopped";
    EXPECT_TRUE(window->IsAnalysisAllowed());
    EXPECT_EQ(window->Record().AdditionalInfo, "Good. " + Text("BaseTestForm", "_TestFailedEarly"));
    EXPECT_TRUE(window->Record().BorgScale.empty());
    RecordingPrompts readPrompts;
    EXPECT_EQ(StoredTests(readPrompts).size(), 1u);

    std::vector<TestIds> opened;
    QWidget analysis;
    analysis_openers::Install(AnalysisWindow::Astrand, [&](const TestIds& ids, bool, MainWindowAccess*) {
        opened.push_back(ids);
        return &analysis;
    });
    window->AnalyzeToolButtonClick();
    analysis_openers::Install(AnalysisWindow::Astrand, {});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].kind, static_cast<int>(TestKind::Astrand));
    EXPECT_EQ(opened[0].personId, main.person->ID);
    EXPECT_EQ(opened[0].testId, window->Record().ID);
    EXPECT_TRUE(analysis.isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

// An incomplete language file must not cost a run: the end-of-test dialog
// keeps its built-in captions, and the run ends and is stored.
TEST_F(AstrandRunWindow, ALanguageFileWithoutTheEndOfTestDialogsTextsLosesNoRun) {
    ScopedLanguageFileWithout lacking("NewTestInfoForm", databaseDir);
    Open({});
    WaitForReadings(140);
    Start();
    for (int i = 0; i < 5; ++i) Second();
    window->StopToolButtonClick();
    Second();
    ASSERT_EQ(window->State(), RunState::Finished);
    RecordingPrompts readPrompts;
    const std::list<CIxoAstrand> stored = StoredTests(readPrompts);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().Supervisor, "Sue");
}

TEST_F(AstrandRunWindow, RestartRunsANewTestAndClosingMidRunLeavesFiftyWatts) {
    Open({});
    window->WorkloadSelector()->SetValue(900);
    WaitForReadings(140);
    Start();
    Second();
    window->StopToolButtonClick();
    Second();
    ASSERT_EQ(window->State(), RunState::Finished);
    const int firstId = window->Record().ID;
    ASSERT_GT(ShownSecond(), 0u);

    window->StartToolButtonClick();
    ASSERT_EQ(window->State(), RunState::Running);
    EXPECT_EQ(window->CurrentTest()->GetSamples().size(), 1u) << "a new test, at its second 0";
    EXPECT_EQ(window->WorkloadSelector()->GetValue(), 300u) << "a restart prepares the test anew";
    ASSERT_TRUE(WaitForFirstReading(*window));  // the new test's own connection reads a turn later
    for (int i = 0; i < 5; ++i) Second();
    EXPECT_EQ(ShownSecond(), 5u);

    const size_t fiftyBefore = port.sim.CountReceived("power 50\r");
    window->done(QDialog::Rejected);
    window.reset();
    EXPECT_TRUE(port.sim.WaitForReceived("power 50\r", 10s, fiftyBefore + 1));
    RecordingPrompts readPrompts;
    const std::list<CIxoAstrand> stored = StoredTests(readPrompts);
    ASSERT_EQ(stored.size(), 1u) << "the run closed midway is not stored";
    EXPECT_EQ(stored.front().ID, firstId);
}

TEST_F(AstrandRunWindow, ResetGoesBackToTheWorkloadLockAndRollsTheDisplayBack) {
    Open({});
    window->WorkloadSelector()->SetValue(600);
    WaitForReadings(140);
    Start();
    while (ShownSecond() < 200) Second();
    ASSERT_TRUE(window->ResetSpeedButton->isEnabled());
    window->ResetSpeedButton->click();
    EXPECT_EQ(ShownSecond(), 180u);
    EXPECT_EQ(window->TimeLabel->text(), "03:00");
    EXPECT_EQ(window->WorkloadInfo().size(), 180u);
    EXPECT_LE(window->HeartRateSeries->at(window->HeartRateSeries->count() - 1).x(), 360.0);
    EXPECT_LE(window->WorkloadSeries->at(window->WorkloadSeries->count() - 1).x(), 360.0);
    const QTableWidgetItem* fourthMinute = window->HrProgressStringGrid->item(4, 0);
    EXPECT_TRUE(!fourthMinute || fourthMinute->text().isEmpty());
}

TEST_F(AstrandRunWindow, AStoreThatFailsOffersNeitherAnalysisNorRestartAndStoresNoTags) {
    ExecSql(GetDataManager()->GetDatabase()->GetHandle(),
            "CREATE TRIGGER refuse BEFORE INSERT ON TesvalR60AstrandTests BEGIN SELECT RAISE(ABORT, 'full'); END;");
    Open({.tags = true});
    window->TagWindow()->AddTagBitBtnClick();
    WaitForReadings(140);
    Start();
    Second();
    window->TagWindow()->StopBitBtnClick();
    window->StopToolButtonClick();
    Second();
    ASSERT_EQ(window->State(), RunState::Finished);
    EXPECT_FALSE(window->IsAnalysisAllowed());
    EXPECT_FALSE(window->AnalyzeSpeedButton->isEnabled());
    EXPECT_FALSE(window->StartSpeedButton->isEnabled());
    const std::vector<std::string> texts = prompts.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), Text("BaseTestForm", "_TestSaveFailed")), texts.end());
    std::vector<TestTag> tags;
    GetDataManager()->GetAllTags(tags);
    EXPECT_TRUE(tags.empty());
}

TEST_F(AstrandRunWindow, EndWaitsForTheOpenBorgPromptAndRefusesToCloseMeanwhile) {
    Open({.borg = true});
    window->WorkloadSelector()->SetValue(600);
    WaitForReadings(140);
    Start();
    RunUntilEnd();
    ASSERT_EQ(window->State(), RunState::Finishing);
    ASSERT_TRUE(window->BorgPanel()->IsPrompting());
    EXPECT_TRUE(Contains(MemoText(), Text("BaseTestForm", "_EnterFinalBorg")));

    window->done(QDialog::Rejected);
    EXPECT_EQ(window->State(), RunState::Finishing);
    EXPECT_FALSE(window->TickBeat().IsStopped()) << "the close was refused";
    // A tick that was already on its way hands out the final status again.
    window->TickBeat().Resume();
    Beat(window->TickBeat(), clock, std::chrono::milliseconds(500));

    window->BorgPanel()->findChild<QSpinBox*>()->setValue(15);
    for (int i = 0; i < 20 && window->BorgPanel()->IsPrompting(); ++i) window->BorgPanel()->BorgIndexTimerTimer();
    ASSERT_TRUE(ProcessUntil([&] { return window->State() == RunState::Finished; }));
    ASSERT_FALSE(window->Record().BorgScale.empty());
    EXPECT_EQ(window->Record().BorgScale.back(), 15);
    EXPECT_TRUE(window->IsAnalysisAllowed());
    EXPECT_EQ(std::count(dialogs.shown.begin(), dialogs.shown.end(), "TNewTestInfoForm"), 1)
        << "the run ended once";
    RecordingPrompts readPrompts;
    EXPECT_EQ(StoredTests(readPrompts).size(), 1u);
}

TEST_F(AstrandRunWindow, CaptionsFitAtNineAndTwelvePoints) {
    Open({.tags = true, .borg = true});
    EXPECT_EQ(window->windowTitle().toStdString(),
              FormatText(Text("AstrandTestForm", "Caption"), {"Nils", "Berg"}));
    for (const auto& shot : widget_shots::ShootAtFontSizes(*window, "astrand-run-window", QSize(842, 582)))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

TEST_F(AstrandRunWindowWithoutErgometer, StartSaysSoKeepsTheWindowReadyAndClosesAtOnce) {
    Open({});
    ASSERT_EQ(window->State(), RunState::Ready);
    EXPECT_FALSE(window->PollBeat().IsPaused());
    for (int i = 0; i < 5; ++i) Beat(window->PollBeat(), clock, std::chrono::milliseconds(100));
    EXPECT_EQ(window->HeartRateLabel->text(), NoHeartRateText());

    std::vector<int> cursorsWhenTold;
    prompts.onShown = [&](const std::string&) { cursorsWhenTold.push_back(main.ui.waitCursorDepth); };
    const int begun = main.ui.waitCursorsBegun;
    window->StartToolButtonClick();
    window->StartToolButtonClick();
    prompts.onShown = nullptr;
    const std::string failed = Text("BaseTestForm", "_ConnectionFailed");
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{failed, failed}));
    // Each Start connects under the wait cursor, which is off before it says the connection failed.
    EXPECT_EQ(main.ui.waitCursorsBegun, begun + 2);
    EXPECT_EQ(cursorsWhenTold, (std::vector<int>{0, 0}));
    EXPECT_EQ(window->State(), RunState::Ready);
    EXPECT_TRUE(window->StartSpeedButton->isEnabled());
    EXPECT_TRUE(window->PollBeat().IsPaused());

    window->done(QDialog::Rejected);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->TickBeat().IsStopped());
    EXPECT_TRUE(window->PollBeat().IsStopped());
}

// Start connects under the wait cursor: the command-mode question comes during
// the connection (with the normal cursor, by the rule every box of the
// program follows), and the cursor is off before Start says it failed.
TEST_F(AstrandRunWindowOnACommandModeErgometer, StartConnectsUnderTheWaitCursorAndEndsItBeforeItSaysItFailed) {
    Open({});
    ASSERT_EQ(window->State(), RunState::Ready);
    std::vector<std::pair<std::string, int>> told;
    prompts.onShown = [&](const std::string& text) { told.push_back({text, main.ui.waitCursorDepth}); };
    const int begun = main.ui.waitCursorsBegun;
    window->StartToolButtonClick();  // the question answered Cancel
    prompts.onShown = nullptr;
    EXPECT_EQ(told, (std::vector<std::pair<std::string, int>>{{Text("Test", "_FoundSomething"), 1},
                                                             {Text("BaseTestForm", "_ConnectionFailed"), 0}}));
    EXPECT_EQ(main.ui.waitCursorsBegun, begun + 1);
    EXPECT_EQ(main.ui.waitCursorDepth, 0);
    EXPECT_EQ(window->State(), RunState::Ready);
    EXPECT_TRUE(window->StartSpeedButton->isEnabled());
}

// A user outside the serial-port group is told so at Start, not to check the cable; every
// window of the family says it through the same start.
TEST_F(AstrandRunWindow, StartOnAPortTheSystemRefusesNamesTheRefusal) {
    const RefusedPorts refused({port.name});
    Open({});
    for (int i = 0; i < 5; ++i) Beat(window->PollBeat(), clock, std::chrono::milliseconds(100));
    window->StartToolButtonClick();
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{RefusedPorts::Refusal(port.name)});
    EXPECT_EQ(window->State(), RunState::Ready);
    EXPECT_TRUE(window->StartSpeedButton->isEnabled());
    EXPECT_EQ(port.sim.ReceivedBytes(), "") << "the port was never opened";
}

TEST_F(AstrandRunWindow, WattLabelIsASixthOfTheWorkloadWithTheProgramsSeparator) {
    EXPECT_EQ(TAstrandTestForm::WattText("375"), " / 62,5");
    EXPECT_EQ(TAstrandTestForm::WattText("600"), " / 100");
}

TEST_F(AstrandRunWindow, CancelledPreTestDialogLeavesOnlyClosing) {
    dialogs.On<TAstrandTestSettingsForm>([](TAstrandTestSettingsForm&) { return static_cast<int>(QDialog::Rejected); });
    WindowContext context = main.Context();
    window = std::make_unique<TAstrandTestForm>(context, clock.Get());
    window->SetDialogRunner(dialogs.Runner());
    window->show();
    ASSERT_TRUE(ProcessUntil([&] { return !dialogs.shown.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->State(), RunState::Created);
    EXPECT_FALSE(window->StartSpeedButton->isEnabled());
    EXPECT_TRUE(window->PollBeat().IsPaused());
    EXPECT_EQ(window->PersonData().MaxHr, 0) << "the dialog's values are dropped";
    window->done(QDialog::Rejected);
    EXPECT_FALSE(window->isVisible());
}
