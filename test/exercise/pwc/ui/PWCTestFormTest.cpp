/*
 * Runs PWC tests end to end against a simulated ergometer and checks what the window shows, what
 * goes out on the port and what lands in the database. A typical case opens the window with
 * scripted dialog choices, waits for heart rate readings, starts the run and steps it second by
 * second, changing the simulated pulse on the way. Unless a case says otherwise, the choices mean
 * a target of 150, a first load of 50 W and 25 W more per stage of 120 s. The device works on its
 * own thread, so tests wait for its values before they step on.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QLineSeries>
#include "exercise/frame/ui/WorkloadSelForm.h"
#include <algorithm>
#include <cmath>

#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "data/IxoDatabase.h"
#include "data/IxoLastObject.h"
#include "data/TestTag.h"
#include "device/TesvalFactory.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/frame/ui/TagForm.h"
#include "exercise/pwc/PWCAnalyze.h"
#include "exercise/pwc/ui/PWCAnalyzeForm.h"
#include "exercise/pwc/ui/PwcRunFixture.h"
#include "support/SqliteTestFile.h"
#include "support/ui/HeartRateGap.h"
#include "support/ui/WidgetShots.h"

using namespace std::chrono_literals;
using RunState = TBaseTestForm::RunState;

namespace {

// Counts matches that do not overlap, since the search goes on behind each hit: "aa" occurs once
// in "aaa". The part must not be empty, or the search would never move forward.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class PwcRunWindow : public PwcRunFixture {};

class PwcRunWindowOnV3 : public PwcRunFixture {
protected:
    PwcRunWindowOnV3() : PwcRunFixture(*ergosim::Profile::Named("v3")) {}
};

class PwcRunWindowWithServoOff : public PwcRunFixture {
protected:
    PwcRunWindowWithServoOff() : PwcRunFixture(ServoOffProfile()) {}
};

// An ergometer whose brake stays unpowered: it measures what the person pedals.
class PwcRunWindowWithServoHeldOff : public PwcRunFixture {
protected:
    PwcRunWindowWithServoHeldOff() : PwcRunFixture(ServoHeldOffProfile()) {}
};

class PwcRunWindowWithoutErgometer : public PwcRunFixture {
protected:
    PwcRunWindowWithoutErgometer() : PwcRunFixture(*ergosim::Profile::Named("silent")) {}
};

// GoogleTest constructs the fixture before it calls SetUp, which creates the person from
// weightGrams, so the constructor is early enough to change it. A test body would be too late.
class PwcRunWindowWithoutWeight : public PwcRunFixture {
protected:
    PwcRunWindowWithoutWeight() { weightGrams = 0; }
};

}  // namespace

TEST_F(PwcRunWindow, RunReachesTheTargetAtTheSecondStageAndIsStoredNewestFirstWithItsTag) {
    ScopedFlywheel flywheel{7};
    Open({.tags = true});
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"TTestSettingsForm", "TPWCPrepForm", "TPWCSettingsForm"}));
    EXPECT_NE(MemoText().find(Text("PWCTestForm", "_StartInfo")), std::string::npos);
    window->TagWindow()->AddTagBitBtnClick();
    WaitForReadings(120);
    Start();
    EXPECT_TRUE(port.sim.WaitForReceived("power 50\r", 10s));
    window->TagWindow()->TagIndexTimerTimer();
    window->TagWindow()->StopBitBtnClick();
    while (ShownSecond() < 119) Second();
    // The log is emptied one second before the stage ends, so the 75 W command awaited next must
    // come from the step to second 120.
    port.sim.ClearLog();
    Second();
    EXPECT_TRUE(port.sim.WaitForReceived("power 75\r", 10s));
    while (ShownSecond() < 150) Second();
    // The pulse goes up during the second stage, in steps of 130, 140, 150 and 160. The first
    // stage thus ends below the target and the second above it, which gives the two points the
    // value is worked out from.
    RaiseHeartRate(120, 160);
    RunUntilEnd();

    ASSERT_EQ(window->State(), RunState::Finished);
    EXPECT_EQ(ShownSecond(), 240);
    EXPECT_NE(MemoText().find(Text("PWCTestForm", "_TestSuccesfull")), std::string::npos);
    const PWCTest& engine = *window->Engine();
    const auto expected = PwcValue(150, engine.PrevStageHR(), engine.LastStageHR(), 25, engine.PrevStageWorkload());
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(window->PwcResult(), *expected);
    EXPECT_EQ(endPwc, (std::vector<std::string>{Format::Fixed(*expected, 2)}));
    EXPECT_TRUE(window->IsAnalysisAllowed());

    RecordingPrompts readPrompts;
    const std::list<CIxoPWC> stored = StoredTests(readPrompts);
    ASSERT_EQ(stored.size(), 1u);
    const CIxoPWC& test = stored.front();
    EXPECT_EQ(test.TimePeriod, 120);
    EXPECT_EQ(test.HRLimit, 150);
    EXPECT_EQ(test.StartWatt, 50);
    EXPECT_EQ(test.IncreaseWatt, 25);
    // The person weighs 80750 g, yet the test carries 80.0 kg: the part below a whole kilogram is
    // dropped, not rounded up to 81.
    EXPECT_DOUBLE_EQ(test.PersonWeight, 80.0);
    EXPECT_TRUE(test.Name.empty());
    // Seconds 0 to 240 inclusive make 241 samples, the newest first.
    ASSERT_EQ(test.Data.size(), 241u);
    EXPECT_EQ(test.Data.front().Second, 240);
    EXPECT_EQ(test.Data.back().Second, 0);
    std::vector<TestTag> tags;
    ASSERT_TRUE(reader->GetTestTags(tags, test.Created, "TesvalR60PWCTests"));
    EXPECT_EQ(tags.size(), 1u);

    // Analyze opens the analysis window on the stored record, as the browser does through a fresh manager.
    analysis_openers::Install(AnalysisWindow::PWC, [](const TestIds& ids, bool metric, MainWindowAccess* main) {
        return OpenPwcAnalysis(ids, metric, main);
    });
    window->AnalyzeToolButtonClick();
    // Takes the opener out again before the assertions below, which may leave the test early; it
    // would otherwise stay installed for later tests.
    analysis_openers::Install(AnalysisWindow::PWC, {});
    // The click hands back no pointer, so the analysis window is looked up among the top-level
    // widgets; the unique_ptr then deletes it when the test ends.
    std::unique_ptr<TPWCAnalyzeForm> analysis;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TPWCAnalyzeForm*>(top)) analysis.reset(form);
    ASSERT_NE(analysis, nullptr);
    EXPECT_TRUE(analysis->isVisible());
    const PWCAnalyze reference(&test, *reader);
    EXPECT_EQ(analysis->VO2lminEdit->text().toStdString(), Format::Fixed(reference.PWC, 2));
    EXPECT_NEAR(reference.PWC, window->PwcResult(), 1e-3) << "the run and its analysis show one value";
    const auto used = GetDataManager()->GetLastUsedObjects(1);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]->ReferenceID, 5);
    std::unique_ptr<QWidget> browsed(
        OpenPwcAnalysis({static_cast<int>(TestKind::PWC), main.person->ID, test.ID}, true, nullptr, *reader));
    auto* fromBrowser = qobject_cast<TPWCAnalyzeForm*>(browsed.get());
    ASSERT_NE(fromBrowser, nullptr);
    EXPECT_EQ(fromBrowser->VO2lminEdit->text(), analysis->VO2lminEdit->text());
    EXPECT_EQ(fromBrowser->VO2mlkgminEdit->text(), analysis->VO2mlkgminEdit->text());
    EXPECT_EQ(fromBrowser->Analysis().Data.size(), 241u);
}

TEST_F(PwcRunWindow, StopFailsOnceAndAStoppedSecondRunShowsNoValueOfTheFirst) {
    Open();
    WaitForReadings(120);
    Start();
    while (ShownSecond() < 150) Second();
    RaiseHeartRate(120, 160);
    RunUntilEnd();
    ASSERT_EQ(window->State(), RunState::Finished);
    ASSERT_GT(window->PwcResult(), 0.0f);

    window->StartToolButtonClick();
    ASSERT_EQ(window->State(), RunState::Running);
    EXPECT_EQ(settingsShownWith, (std::vector<int>{1, 1})) << "the kept dialog opens with the last choice";
    for (int i = 0; i < 5; ++i) Second();
    window->StopToolButtonClick();
    for (int i = 0; i < 5; ++i) Second();  // ticks behind the end
    ASSERT_EQ(window->State(), RunState::Finished);
    // The ticks after the stop could each end the run again. One message here, and below two
    // dialogs and two stored tests for two runs, show that it ended once.
    EXPECT_EQ(Count(MemoText(), Text("PWCTestForm", "_TestFailed")), 1u) << MemoText();
    EXPECT_EQ(window->PwcResult(), 0.0f);
    ASSERT_EQ(endPwc.size(), 2u);
    EXPECT_EQ(endPwc[1], "0,00");
    RecordingPrompts readPrompts;
    EXPECT_EQ(StoredTests(readPrompts).size(), 2u);
}

// After a run ends, Start asks the questionnaire and the settings again, as
// the window's opening does: they wait for the user with the normal cursor,
// and only the connection at the start runs under the wait cursor.
TEST_F(PwcRunWindow, ARestartAsksItsDialogsWithTheNormalCursorAndConnectsUnderTheWaitCursor) {
    std::vector<int> connectedUnder;  // the wait cursors on at each connection of a start
    // The factory gives the engine its own way to get the bike, which notes the cursor depth at
    // each connection that must succeed; calls with mustConnect false are left out.
    Open({}, [this, &connectedUnder](const std::string& port, int rpm, bool cooldown) {
        return std::make_unique<PWCTest>(port, rpm, cooldown,
                                         [this, &connectedUnder](bool mustConnect, const std::string& name) {
                                             if (mustConnect)
                                                 connectedUnder.push_back(main.ui.waitCursorDepth);
                                             return TesvalFactory::Instance().GetBike(mustConnect, name);
                                         });
    });
    WaitForReadings(120);
    Start();
    for (int i = 0; i < 5; ++i) Second();
    window->StopToolButtonClick();
    for (int i = 0; i < 5; ++i) Second();
    ASSERT_EQ(window->State(), RunState::Finished);

    std::vector<std::pair<std::string, int>> asked;  // the dialog, the wait cursors on while it asked
    dialogs.On<TPWCPrepForm>([&](TPWCPrepForm&) {
        asked.push_back({"questionnaire", main.ui.waitCursorDepth});
        return static_cast<int>(QDialog::Accepted);
    });
    dialogs.On<TPWCSettingsForm>([&](TPWCSettingsForm&) {
        asked.push_back({"settings", main.ui.waitCursorDepth});
        return static_cast<int>(QDialog::Accepted);
    });
    // Drops the entry of the first start, so the single 1 expected below belongs to the restart.
    connectedUnder.clear();
    window->StartToolButtonClick();
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, int>>{{"questionnaire", 0}, {"settings", 0}}));
    EXPECT_EQ(connectedUnder, std::vector<int>{1});
    EXPECT_EQ(main.ui.waitCursorDepth, 0);
    EXPECT_EQ(window->State(), RunState::Running);
}

// A lost chest belt reads 0 bpm: the load must not keep rising blind.
TEST_F(PwcRunWindow, AStageWithoutHeartRateHoldsTheLoadAndSaysSoUntilOneComesBack) {
    Open();
    WaitForReadings(120);
    Start();
    Second();
    port.sim.SetHeartRate(0);
    // The new pulse reaches the engine through the device's readings; without this wait the
    // seconds could run on while the engine still sees the old one.
    ASSERT_TRUE(WaitUntil([&] { return window->Engine()->Ergometer()->GetPulse() == 0; }));
    while (ShownSecond() < 120) Second();
    const std::string held = FormatText(Text("PWCTestForm", "_NoHeartRateLoadHeld"), {50});
    EXPECT_NE(MemoText().find(held), std::string::npos) << MemoText();
    EXPECT_EQ(window->Engine()->GetWorkload(), 50);
    EXPECT_EQ(window->State(), RunState::Running);

    RaiseHeartRate(0, 120);
    while (ShownSecond() < 240) Second();
    // The increase held back at 120 s is not made up for: at 240 s the load goes from 50 to 75,
    // not to 100.
    EXPECT_EQ(window->Engine()->GetWorkload(), 75);
    EXPECT_TRUE(port.sim.WaitForReceived("power 75\r", 10s));
}

TEST_F(PwcRunWindow, TargetReachedAtTheFirstStageFailsAndIsStored) {
    // The pulse is at the target before the window opens, so the run ends with the first stage at
    // 120 s. There is no earlier stage to work out a value with, hence a failure, yet the 121
    // samples of seconds 0 to 120 are still stored.
    port.sim.SetHeartRate(150);
    Open();
    WaitForReadings(150);
    Start();
    RunUntilEnd();
    ASSERT_EQ(window->State(), RunState::Finished);
    EXPECT_EQ(ShownSecond(), 120);
    EXPECT_NE(MemoText().find(Text("PWCTestForm", "_TestFailed")), std::string::npos);
    RecordingPrompts readPrompts;
    const std::list<CIxoPWC> stored = StoredTests(readPrompts);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().Data.size(), 121u);
}

TEST_F(PwcRunWindow, TargetAboveTheMaximalHeartRateIsCappedEverywhere) {
    // Item 2 means a target of 170, above the maximum of 160, so the lower one applies. Window,
    // caption, chart line, engine and stored test are read separately and must agree on 160.
    Open({.type = 2, .maxHeartRate = 160});
    EXPECT_EQ(window->HRLimit(), 160);
    EXPECT_EQ(window->windowTitle().toStdString(),
              FormatText(Text("PWCTestForm", "Caption"), {160, "Nils", "Berg"}));
    EXPECT_EQ(TBaseTestForm::LineLabel(window->MaxHRSeries), "PWC 160");
    WaitForReadings(120);
    EXPECT_EQ(window->Engine()->GetHRLimit(), 160);
    Start();
    Second();
    window->StopToolButtonClick();
    Second();
    RecordingPrompts readPrompts;
    const std::list<CIxoPWC> stored = StoredTests(readPrompts);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().HRLimit, 160);
}

TEST_F(PwcRunWindow, AStoreThatFailsSaysSoAndOffersNoAnalysis) {
    // The trigger makes the database refuse inserts into the table of the tests, so the run itself
    // goes on as usual and the storing at its end fails.
    ExecSql(GetDataManager()->GetDatabase()->GetHandle(),
            "CREATE TRIGGER refuse BEFORE INSERT ON TesvalR60PWCTests BEGIN SELECT RAISE(ABORT, 'full'); END;");
    Open();
    WaitForReadings(120);
    Start();
    Second();
    window->StopToolButtonClick();
    Second();
    ASSERT_EQ(window->State(), RunState::Finished);
    EXPECT_FALSE(window->AnalyzeSpeedButton->isEnabled());
    const std::vector<std::string> texts = prompts.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), Text("BaseTestForm", "_TestSaveFailed")), texts.end());
}

TEST_F(PwcRunWindowWithoutWeight, PerKilogramValueIsADash) {
    Open();
    WaitForReadings(120);
    Start();
    while (ShownSecond() < 150) Second();
    RaiseHeartRate(120, 160);
    RunUntilEnd();
    ASSERT_EQ(window->State(), RunState::Finished);
    // A weight of 0 leaves nothing to divide by: the value is NaN, and the dialog shows an en dash
    // (U+2013) instead of a number.
    EXPECT_TRUE(std::isnan(window->PwcResultKg()));
    EXPECT_EQ(endPwcKg, (std::vector<std::string>{QString(QChar(0x2013)).toStdString()}));
}

TEST_F(PwcRunWindowWithoutErgometer, StartSaysTheConnectionFailedAndNoRunBegins) {
    Open();
    window->StartToolButtonClick();
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{Text("BaseTestForm", "_ConnectionFailed")}));
    EXPECT_EQ(window->State(), RunState::Ready);
}

TEST_F(PwcRunWindow, AFailingEngineFactoryShowsNoHeartRate) {
    // The preparation's engine is built; the poll's one fails.
    int built = 0;
    Open({}, [&built](const std::string& port, int rpm, bool cooldown) {
        // The first call gives the set-up its engine and every later one throws. The exception
        // must stay inside the window's poll, which then shows the text for no heart rate and 0
        // rpm.
        if (++built > 1) throw std::runtime_error("no engine");
        return std::make_unique<PWCTest>(port, rpm, cooldown);
    });
    for (int i = 0; i < 5; ++i) Beat(window->PollBeat(), clock, 100ms);
    EXPECT_EQ(window->HeartRateLabel->text(), NoHeartRateText());
    EXPECT_EQ(window->RpmLabel->text(), "0");
}

TEST_F(PwcRunWindowOnV3, OneServoQueryAfterConnecting) {
    Open();
    WaitForReadings(120);
    // Twenty more beats, two seconds on the manual clock, give the window the chance to repeat the
    // query; the count below must still be one.
    for (int i = 0; i < 20; ++i) Beat(window->PollBeat(), clock, 100ms);
    // The query goes out on the device thread, which a loaded machine may hold back.
    EXPECT_TRUE(port.sim.WaitForReceived("servo\r", 10s));
    EXPECT_EQ(port.sim.CountReceived("servo\r"), 1u);
    EXPECT_EQ(DisabledWorkloadButtons(*window), 0);
}

TEST_F(PwcRunWindowWithServoOff, AServoReportedOffDisablesTheWorkloadButtons) {
    Open();
    WaitForReadings(120);
    WaitForServoOff();
}

TEST_F(PwcRunWindowWithServoHeldOff, TheMeasuredPowerIsShownInWatts) {
    ScopedFlywheel flywheel{7};  // readings are the ergometer's own watts
    // 90 W differs from the 50 W the run starts with, so the label and the chart can only get it
    // from the measurement.
    port.sim.SetPower(90);
    Open();
    WaitForReadings(120);
    WaitForServoOff();
    Start();
    WaitForReadingTurns(2);
    Second();
    EXPECT_EQ(window->AdjustedWorkloadLabel->text(), "90");
    ASSERT_GT(window->WorkloadSeries->count(), 0);
    EXPECT_EQ(window->WorkloadSeries->at(window->WorkloadSeries->count() - 1).y(), 90.0);
}

TEST_F(PwcRunWindow, CaptionsFitAtNineAndTwelvePoints) {
    Open();
    // The message reads clipped.front(), which is evaluated only when the check fails, and then
    // the list has an entry.
    for (const auto& shot : widget_shots::ShootAtFontSizes(*window, "pwc-run-window", QSize(842, 582)))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}
