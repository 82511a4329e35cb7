/*
 * Runs the manual run window through its whole course, from finding an ergometer and choosing a
 * mode to starting, ticking, stopping, storing, printing and closing. The ManualRunWindow tests
 * use a fake ergometer or a factory of their own and read its command list directly. The simulator
 * tests talk through a port, so what they expect arrives later and is waited for. The tests move
 * the window's time themselves by beating its idle beat or its test beat with the fixture's clock.
 * What was stored is read back through a separate data manager or a raw connection, so the checks
 * cover the database and not the window's memory.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <algorithm>

#include "data/TestTag.h"
#include "ergosim/Fault.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/frame/ui/LinkLossNotice.h"
#include "exercise/frame/ui/MetronomeForm.h"
#include "exercise/frame/ui/TagForm.h"
#include "exercise/manual/ui/ManualRunFixture.h"
#include "support/RefusedPorts.h"
#include "support/SqliteTestFile.h"
#include "support/WaitUntil.h"
#include "support/ui/HeartRateGap.h"
#include "support/ui/WidgetShots.h"

using namespace std::chrono_literals;

namespace {

// Adds nothing to the fixture; it gives the tests that bring a fake ergometer or their own factory
// a suite name apart from the simulator's.
class ManualRunWindow : public ManualRunFixture {};

// On the simulated ergometer, its readings already reported.
class ManualRunWindowOnSimulator : public ManualRunFixture {
protected:
    // The profile goes to the port at construction, so a subclass that needs another ergometer has
    // to pass it here; it cannot be changed in SetUp.
    explicit ManualRunWindowOnSimulator(const ergosim::Profile& profile = *ergosim::Profile::Named("v11"))
        : port(profile) {}

    // Sets the readings before the window opens, then beats the idle beat until both have come
    // through. Tests that start afterwards can therefore count on 120 beats and 60 rpm from the
    // first sample on.
    void OpenOnSimulator() {
        port.sim.SetHeartRate(120);
        port.sim.SetCadence(60);
        Open(std::nullopt);
        ASSERT_NE(window->Ergometer(), nullptr);
        ASSERT_TRUE(ProcessUntil(
            [&] {
                Beat(window->IdleBeat(), clock, 100ms);
                return window->Ergometer()->GetPulse() == 120 && window->Ergometer()->GetRpm() == 60;
            },
            10000));
    }

    // Starts, sets the selector and lets the first tick send it.
    void StartWith(int setValue) {
        window->StartToolButtonClick();
        // An enabled Stop button shows that the run really began, and SetValue answers false for a
        // value it does not take. Both are checked here because the callers go on to expect that
        // value at the ergometer.
        ASSERT_TRUE(window->StopSpeedButton->isEnabled());
        ASSERT_TRUE(window->WorkloadSelector()->SetValue(static_cast<unsigned>(setValue)));
    }

    // The ergometer's end of the line: tests set readings and faults on port.sim and look there
    // for the commands that arrived.
    SimulatedPort port;
};

// An unpowered brake: a workload command that reaches it after the measured power was set
// must not replace that power.
ergosim::Profile ServoHeldOffV3Profile() {
    // A copy, so switching the servo off does not change the named v3 profile for other tests.
    ergosim::Profile profile = *ergosim::Profile::Named("v3");
    profile.servo = ergosim::kServoHeldOff;
    return profile;
}

// Hands the changed profile down to the port, which is built in the base class before this
// constructor's body runs.
class ManualRunWindowWithServoOff : public ManualRunWindowOnSimulator {
protected:
    ManualRunWindowWithServoOff() : ManualRunWindowOnSimulator(ServoHeldOffV3Profile()) {}
};

}  // namespace

// Each case opens a new window and expects the selector's maximum and the end of the chart's
// workload axis for one flywheel and mode. The two are separate figures: flywheel 10 in mode 0
// selects up to 1000 on an axis to 1500, while in mode 5 it selects up to 225 on an axis that ends
// at 200.
TEST_F(ManualRunWindow, SelectorAndWorkloadAxisFollowFlywheelAndMode) {
    struct Case {
        int flywheel;
        int mode;
        unsigned maximum;
        double axis;
    };
    for (const Case& c : {Case{10, 0, 1000, 1500}, Case{10, 4, 3150, 3200}, Case{7, 0, 700, 800},
                          Case{14, 1, 140, 150}, Case{7, 2, 20, 20}, Case{14, 3, 400, 400}, Case{10, 5, 225, 200}}) {
        // Set before Open, so the window is built with this flywheel, and scoped to the round, so
        // the next case starts from the earlier setting.
        ScopedFlywheel flywheel{c.flywheel};
        Open(10);
        ChooseMode(c.mode);
        EXPECT_EQ(window->Range().maximum, c.maximum) << c.flywheel << "/" << c.mode;
        EXPECT_EQ(window->WorkloadAxisMaximum(), c.axis) << c.flywheel << "/" << c.mode;
        EXPECT_TRUE(window->StartSpeedButton->isEnabled());
        // The reset after the settings puts up the mode's captions.
        EXPECT_EQ(window->PowerGroupBox->isVisibleTo(window.get()), c.mode >= 2 && c.mode <= 4);
    }
}

// Mode 1 is the refused one: it turns Start off and puts up a message. Choosing mode 0 must bring
// back Start, the minimum of 15 and a selector standing on it, so nothing of the refused choice
// remains. Mode 4 is captioned in KPM and has its own minimum of 100.
TEST_F(ManualRunWindow, AVersion3ErgometerRefusesForceUntilPowerIsChosenAgain) {
    ScopedFlywheel flywheel{10};
    Open(3);
    EXPECT_EQ(window->Range().minimum, 15u);
    ChooseMode(1);
    EXPECT_FALSE(window->StartSpeedButton->isEnabled());
    EXPECT_TRUE(Shown(Text("_ConstantForceNotSupported")));
    ChooseMode(0);
    EXPECT_TRUE(window->StartSpeedButton->isEnabled());
    EXPECT_EQ(window->Range().minimum, 15u);
    EXPECT_EQ(window->WorkloadSelector()->ShownValue(), "15");
    ChooseMode(4);
    EXPECT_EQ(window->Range().minimum, 100u);
    EXPECT_EQ(window->WorkloadAxisTitle(), Text("_PowerKPM"));
}

TEST_F(ManualRunWindow, AStartOnVersion3RaisesPowerAndTheTimeAxisReadsMinutes) {
    Open(3);
    // Drops what was sent while the window opened, so the list below holds the commands of Start
    // alone.
    ergometer->Clear();
    window->StartToolButtonClick();
    // The selector's raised minimum and the start's set value both go out.
    const std::vector<std::string> commands = ergometer->Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), "SetRpmRef 50");
    // The last command was checked above and is left out. How many SetPower commands come before
    // it is left open, but each must carry 15, the lowest value this ergometer takes.
    for (size_t i = 0; i + 1 < commands.size(); ++i) EXPECT_EQ(commands[i], "SetPower 15") << i;
    EXPECT_TRUE(window->Metronome()->IsBeating());
    // The idle beat is paused and not stopped, since the window needs it again when the run is
    // over. It stops for good when the window closes.
    EXPECT_TRUE(window->IdleBeat().IsPaused());
    auto* axis = qobject_cast<QCategoryAxis*>(window->TestDataChart->chart()->axes(Qt::Horizontal).front());
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->categoriesLabels().mid(0, 3), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(axis->endValue("6"), 720);
}

// The factory gives a null pointer both at the opening and at Start. The window has to stay
// usable: Start reports the failure and remains enabled for another try, and Stop never comes on.
TEST_F(ManualRunWindow, WithoutAnErgometerStartSaysTheConnectionFailed) {
    main.person = nullptr;
    WindowContext context = main.Context();
    window = std::make_unique<TManualForm>(context, clock.Get(),
                                           [](bool, const std::string&) { return std::unique_ptr<Bike>(); });
    window->StartToolButtonClick();
    EXPECT_TRUE(Shown(Text("_ConnectionFailed")));
    EXPECT_TRUE(window->StartSpeedButton->isEnabled());
    EXPECT_FALSE(window->StopSpeedButton->isEnabled());
    // The idle beat also runs while there is no ergometer. It must get by without one and show the
    // text for a missing heart rate.
    Beat(window->IdleBeat(), clock, 100ms);
    EXPECT_EQ(window->HeartRateLabel->text(), NoHeartRateText());
}

TEST_F(ManualRunWindowOnSimulator, StartOnAPortTheSystemRefusesNamesTheRefusal) {
    // In force before the window opens and until the test ends, so the attempt at the opening and
    // the one at Start both meet the refusal.
    const RefusedPorts refused({port.name});
    Open(std::nullopt);
    window->StartToolButtonClick();
    // One text in all, although the window looks for the ergometer at its opening as well as at
    // Start. It is the refusal of this port, in place of the general message that the connection
    // failed.
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{RefusedPorts::Refusal(port.name)});
    EXPECT_TRUE(window->StartSpeedButton->isEnabled());
    EXPECT_FALSE(window->StopSpeedButton->isEnabled());
    EXPECT_EQ(port.sim.ReceivedBytes(), "") << "the port was never opened";
}

TEST_F(ManualRunWindow, AnErgometerInItsCommandModeIsResetWhenTheUserAgrees) {
    // The answer is scripted before the window is built, because the question already comes up in
    // the constructor.
    prompts.ScriptOkCancel({true});
    int calls = 0;
    WindowContext context = main.Context();
    window = std::make_unique<TManualForm>(context, clock.Get(), [&](bool, const std::string&) {
        // The last argument puts the fake into its command mode. It is true for the first call
        // only, so the connection made after the user's OK finds an ordinary ergometer and calls
        // ends at 2.
        return std::make_unique<FakeBike>(ergometer, true, ++calls == 1);
    });
    ASSERT_EQ(prompts.Questions().size(), 1u);
    EXPECT_EQ(prompts.Questions()[0].text, Text("_FoundErgometer"));
    EXPECT_EQ(prompts.Questions()[0].caption, Text("_Search"));
    EXPECT_EQ(calls, 2);
    EXPECT_NE(window->Ergometer(), nullptr);
}

// Finding the model may take seconds: the window connects under the wait
// cursor at its opening, again after the command-mode question, and at a Start
// without an ergometer; the cursor is off once the connection ends, before
// Start says it failed. (The question itself comes with the normal cursor by
// the rule every box of the program follows.)
TEST_F(ManualRunWindow, ItConnectsUnderTheWaitCursorWhichIsOffWhenStartSaysItFailed) {
    enum class Found { Nothing, CommandMode, Ergometer };
    struct Case {
        const char* what;
        std::vector<Found> connections;  // what each connection finds, in order
        bool start;
        std::vector<std::pair<std::string, int>> told;  // text, wait cursors on when it came
    };
    // The command-mode question is asked while the connection is still going on, so the cursor
    // depth is 1 when it appears. The failure text follows the connection, so its depth is 0.
    const Case cases[] = {
        {"an ergometer at the opening", {Found::Ergometer}, false, {}},
        {"one in its command mode, reset after the question",
         {Found::CommandMode, Found::Ergometer},
         false,
         {{Text("_FoundErgometer"), 1}}},
        {"none at the opening, one at Start", {Found::Nothing, Found::Ergometer}, true, {}},
        {"none at the opening nor at Start",
         {Found::Nothing, Found::Nothing},
         true,
         {{Text("_ConnectionFailed"), 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous round's window goes first, so that its closing falls before the cursor
        // count is taken below.
        window.reset();
        if (c.connections.front() == Found::CommandMode) prompts.ScriptOkCancel({true});
        std::vector<std::pair<std::string, int>> told;
        prompts.onShown = [&](const std::string& text) { told.push_back({text, main.ui.waitCursorDepth}); };
        std::vector<int> cursorsWhileConnecting;
        size_t next = 0;
        // The counter runs on through all the cases, so each round compares with its value at the
        // start and not with zero.
        const int begun = main.ui.waitCursorsBegun;
        WindowContext context = main.Context();
        window = std::make_unique<TManualForm>(context, clock.Get(), [&](bool, const std::string&) {
            cursorsWhileConnecting.push_back(main.ui.waitCursorDepth);
            // When the list is used up a further call finds nothing and next stays put. Such a
            // call still adds to cursorsWhileConnecting, so one connection too many fails the
            // check on that list's length.
            const Found found = next < c.connections.size() ? c.connections[next++] : Found::Nothing;
            if (found == Found::Nothing) return std::unique_ptr<Bike>();
            return std::unique_ptr<Bike>(std::make_unique<FakeBike>(ergometer, true, found == Found::CommandMode));
        });
        if (c.start) window->StartToolButtonClick();
        // The callback refers to this round's told list, which ends with the round, while prompts
        // lives on.
        prompts.onShown = nullptr;
        EXPECT_EQ(next, c.connections.size());
        // One entry for each expected connection, each at depth 1: under the wait cursor, and not
        // under two nested ones.
        EXPECT_EQ(cursorsWhileConnecting, std::vector<int>(c.connections.size(), 1));
        EXPECT_EQ(told, c.told);
        // The opening counts as one wait cursor even if it connects twice. In the command-mode
        // case two connections give begun + 1, and only a Start adds another.
        EXPECT_EQ(main.ui.waitCursorsBegun, begun + (c.start ? 2 : 1));
        EXPECT_EQ(main.ui.waitCursorDepth, 0);
        EXPECT_EQ(window->Ergometer() != nullptr, c.connections.back() == Found::Ergometer);
    }
}

TEST_F(ManualRunWindow, PrintingBeforeAnyTestShowsTheStartTextsAndAFailureIsReported) {
    Open(10);
    report::Report shown;
    // Takes the place of the preview and keeps a copy of the report, so its parameters and pages
    // can be read without a printer or a dialog.
    window->SetReportShower([&](QWidget*, const report::Report& report) { shown = report; });
    window->printButtonClick();
    EXPECT_EQ(shown.Name(), "ManualReport");
    EXPECT_EQ(shown.Parameter("Distance"), "0.00");
    EXPECT_EQ(shown.Parameter("Time"), "00:00");
    EXPECT_EQ(shown.Parameter("Kcal"), "0.00");
    ASSERT_EQ(shown.PageCount(), 1);
    // The logo ships beside the program, and draws more than its frame.
    const auto pictures = shown.Pages()[0].ItemsOf<report::ImageItem>();
    ASSERT_EQ(pictures.size(), 2u);
    const QImage logo = QImage::fromData(pictures[0]->png.data(), static_cast<int>(pictures[0]->png.size()));
    ASSERT_FALSE(logo.isNull());
    // A fifth is cut from each side, which leaves the middle of the picture. A logo of 100 by 50
    // leaves 60 by 30, or 1800 pixels, and more than 180 of them must differ from pure white. A
    // blank picture, or a frame alone, would fail.
    const QRect inside = logo.rect().adjusted(logo.width() / 5, logo.height() / 5, -logo.width() / 5,
                                              -logo.height() / 5);
    int inked = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) inked += logo.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(inked, inside.width() * inside.height() / 10);

    // An exception from the shower must end in the window, which turns it into a message; if it
    // got out of the click handler, the test would fail here.
    window->SetReportShower([](QWidget*, const report::Report&) { throw std::runtime_error("no device"); });
    window->printButtonClick();
    EXPECT_TRUE(Shown("Error occurred while generating report."));
}

TEST_F(ManualRunWindow, InUsUnitsTheTotalsAreMilesAndMph) {
    // Set before the window opens, because the captions checked next are already in place after
    // Open.
    Settings::Instance().SI = 0;
    Open(10);
    EXPECT_EQ(window->DistanceGroupBox->title().toStdString(), Text("_DistanceMiles"));
    EXPECT_EQ(window->SpeedKmhGroupBox->title().toStdString(), Text("_SpeedMPH"));
    ergometer->rpm = 60;
    window->StartToolButtonClick();
    for (int i = 0; i < 600; ++i) Second();
    // 600 s at 6 m per second: 3600 m.
    EXPECT_EQ(window->DistanceLabel->text(), "2,24");
    // 6 m per second is 21.6 km/h or 13.4 mph, shown without decimals. The 3600 m above are 2.237
    // miles, shown with two decimals and a comma.
    EXPECT_EQ(window->SpeedKmhLabel->text(), "13");
    window->StopToolButtonClick();
    report::Report shown;
    window->SetReportShower([&](QWidget*, const report::Report& report) { shown = report; });
    window->printButtonClick();
    EXPECT_EQ(shown.Parameter("Distance"), "2,24");
}

TEST_F(ManualRunWindow, AnalyzeOpensTheStoredTestInMetricUnitsAndClosesTheWindow) {
    std::vector<std::pair<TestIds, bool>> opened;
    // Stands in for the analysis window: it notes what it was asked to open and returns no widget.
    analysis_openers::Install(AnalysisWindow::Manual, [&](const TestIds& ids, bool metric, MainWindowAccess*) {
        opened.emplace_back(ids, metric);
        return static_cast<QWidget*>(nullptr);
    });
    Settings::Instance().SI = 0;
    Open(10);
    prompts.ScriptYesNo({true});
    window->StartToolButtonClick();
    // Six seconds are enough for the run to be stored, without which Analyze would stay disabled.
    for (int i = 0; i < 6; ++i) Second();
    window->StopToolButtonClick();
    ASSERT_TRUE(window->AnalyzeSpeedButton->isEnabled());
    window->AnalyzeSpeedButtonClick();
    // Takes the recorder out again, since it refers to this test's local list and must not be
    // called after the test.
    analysis_openers::Install(AnalysisWindow::Manual, {});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first.testId, window->Record().ID);
    EXPECT_EQ(opened[0].first.personId, main.person->ID);
    // The metric flag is true although SI is 0: the analysis is opened in metric units and does
    // not follow the setting.
    EXPECT_TRUE(opened[0].second);
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

TEST_F(ManualRunWindow, CaptionsFitAtNineAndTwelvePoints) {
    // A window built at each size, as a user who picked that size gets it.
    const QFont original = QApplication::font();
    for (int size : {9, 12}) {
        QFont font = original;
        font.setPointSize(size);
        QApplication::setFont(font);
        Open(10);
        // The message after the check is evaluated only when the check fails, so front() is not
        // called on an empty list.
        for (const auto& shot : widget_shots::ShootAtFontSizes(*window, "manual-run", QSize(792, 522), {size}))
            EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
    }
    // The font belongs to the whole application, so it is put back for the tests that follow.
    QApplication::setFont(original);
}

// Follows one run through the port, the labels and the database. The wait for each command comes
// before the next step, because the bytes reach the simulator some time after the call that sends
// them.
TEST_F(ManualRunWindowOnSimulator, ATenSecondTestIsStoredNewestFirstWithItsTag) {
    ScopedFlywheel flywheel{7};
    OpenOnSimulator();
    EXPECT_TRUE(port.sim.WaitForReceived("ledmet on\r", 10s));
    ChooseMode(0, true);
    window->TagWindow()->AddTagBitBtnClick();
    StartWith(100);
    EXPECT_TRUE(port.sim.WaitForReceived("rpmref 50\r", 10s));
    // The tag window's timer and its stop button are called by hand, so the tag is set at a known
    // point, before the run's first tick.
    window->TagWindow()->TagIndexTimerTimer();
    window->TagWindow()->StopBitBtnClick();
    Tick();
    EXPECT_TRUE(port.sim.WaitForReceived("power 100\r", 10s));
    // A tick is half a second, and at 60 rpm the run covers 6 m per second, so the first tick adds
    // 3 m.
    EXPECT_EQ(window->DistanceMetres(), 3.0f);
    // 6 m per second is 21.6 km/h; the decimals are cut and not rounded, or this would read 22.
    EXPECT_EQ(window->SpeedKmhLabel->text(), "21");
    Tick();
    EXPECT_EQ(window->DistanceMetres(), 6.0f);
    while (window->Seconds() < 10) Second();
    // Answers the question that Stop asks before it stores, so it has to be scripted before the
    // click.
    prompts.ScriptYesNo({true});
    window->StopToolButtonClick();
    ASSERT_FALSE(prompts.YesNoQuestions().empty());
    EXPECT_EQ(prompts.YesNoQuestions().back().text, Text("_TestStopped"));
    EXPECT_EQ(infoDialogs, 1);
    EXPECT_TRUE(window->AnalyzeSpeedButton->isEnabled());
    EXPECT_FALSE(window->StopSpeedButton->isEnabled());
    EXPECT_EQ(window->TestBeat(), nullptr);

    RecordingPrompts readPrompts;
    const std::list<CIxoManual> stored = StoredTests(readPrompts);
    ASSERT_EQ(stored.size(), 1u);
    const CIxoManual& test = stored.front();
    EXPECT_EQ(test.Mode, 0);
    // Ten seconds give eleven samples, because second 0 is recorded too. Data runs from the newest
    // to the oldest, the other way round from WorkloadInfo.
    ASSERT_EQ(test.Data.size(), 11u);
    EXPECT_EQ(test.Data.front().Second, 10);
    EXPECT_EQ(test.Data.back().Second, 0);
    ASSERT_EQ(test.WorkloadInfo.size(), 11u);
    // Oldest first; the sample of second 0 comes before the first tick sends the selector's value.
    EXPECT_EQ(test.WorkloadInfo.front(), 0);
    for (size_t i = 1; i < test.WorkloadInfo.size(); ++i) EXPECT_EQ(test.WorkloadInfo[i], 100) << i;
    EXPECT_EQ(test.MaxHeartRate, 120);
    // The fixture's person weighs 70500 g, yet the record holds a whole 70.
    EXPECT_DOUBLE_EQ(test.PersonWeight, 70.0);
    EXPECT_EQ(test.Distance, static_cast<int>(window->DistanceMetres()));
    EXPECT_EQ(test.KCal, static_cast<int>(window->Energy()));
    EXPECT_EQ(test.Supervisor, "Sue");
    std::vector<TestTag> tags;
    // Tags are looked up by the creation time of their test and the name of the table that holds
    // it, not by the test's ID.
    ASSERT_TRUE(reader->GetTestTags(tags, test.Created, "TesvalR60ManualTests"));
    EXPECT_EQ(tags.size(), 1u);
}

// Four seconds are too few for a test worth keeping, so Stop asks no question, opens no
// information dialog and leaves Analyze off. A run of five seconds is stored, as the link fault
// test shows.
TEST_F(ManualRunWindowOnSimulator, AStopAfterFourSecondsAsksNothingAndStoresNothing) {
    OpenOnSimulator();
    StartWith(100);
    while (window->Seconds() < 4) Second();
    window->StopToolButtonClick();
    EXPECT_TRUE(prompts.YesNoQuestions().empty());
    EXPECT_EQ(infoDialogs, 0);
    EXPECT_FALSE(window->AnalyzeSpeedButton->isEnabled());
    RecordingPrompts readPrompts;
    EXPECT_TRUE(StoredTests(readPrompts).empty());
}

TEST_F(ManualRunWindowOnSimulator, StopAndClosingLeaveTheErgometerAt50Watts) {
    ScopedFlywheel flywheel{7};
    OpenOnSimulator();
    StartWith(100);
    Tick();
    // Waits until the 100 has arrived; otherwise the 50 expected after Stop might be a value from
    // before the run.
    ASSERT_TRUE(WaitUntil([&] { return port.sim.Power() == 100; }));
    Second();
    window->StopToolButtonClick();
    EXPECT_TRUE(WaitUntil([&] { return port.sim.Power() == 50; }));

    // A second run, this time ended by closing the window without Stop. Its 120 differs from both
    // earlier values, so neither can be taken for it.
    StartWith(120);
    Tick();
    ASSERT_TRUE(WaitUntil([&] { return port.sim.Power() == 120; }));
    window->done(QDialog::Rejected);
    window.reset();  // the ergometer object sends what is queued before its port closes
    EXPECT_TRUE(WaitUntil([&] { return port.sim.Power() == 50; }));
}

namespace {

// Adds the fault as a parameter to the simulator fixture, so the one test body runs once for each
// kind of failing line.
class ManualRunWindowLinkFault : public ManualRunWindowOnSimulator,
                                 public ::testing::WithParamInterface<ergosim::Fault> {};

}  // namespace

// As in the tests on the frame: a failing line holds the manual run's time, records nothing and is
// shown; what came before the fault is never stored after it.
TEST_P(ManualRunWindowLinkFault, IsShownHoldsTheTimeAndRecordsNothingUntilTheLinkReturns) {
    const ergosim::Fault fault = GetParam();
    // In force before the ergometer connects, so the loss of the link is noticed by the test's
    // timing from the start.
    ScopedLinkTiming timing(LinkLossTiming());
    OpenOnSimulator();
    StartWith(100);
    while (window->Seconds() < 5) Second();
    // Seconds 0 to 5 are recorded by now, which makes six samples.
    const size_t beforeFault = window->Samples().size();

    // Changes the heart rate together with the fault, with no tick in between. Samples from before
    // the fault therefore hold 120 and those from after it 135, so an old reading recorded late
    // would show.
    port.sim.SetHeartRate(135);
    ergosim::SwitchFault(port.sim, fault, true);
    // This wait beats no clock of the window, so the run's time is the same before and after it.
    ASSERT_TRUE(WaitUntil([&] { return window->Ergometer()->IsLinkLost(); }));
    const int heldAt = window->Seconds();
    // Four seconds pass on the clock while the link is down; neither the run's time nor its
    // samples may grow.
    for (int i = 0; i < 4; ++i) Second();
    EXPECT_EQ(window->Seconds(), heldAt);
    EXPECT_EQ(window->Samples().size(), beforeFault);
    EXPECT_TRUE(window->LinkLossNotice->isVisibleTo(window.get()));
    EXPECT_EQ(window->HeartRateLabel->text(), NoHeartRateText());
    EXPECT_EQ(window->RpmLabel->text(), "-");

    // After a disconnect the link is not brought back, so that run is stopped while the line is
    // still lost and must store the samples it has. For the other faults the run has to go on
    // until four new samples are in.
    if (fault != ergosim::Fault::Disconnect) {
        ergosim::SwitchFault(port.sim, fault, false);
        ASSERT_TRUE(ProcessUntil([&] {
            Second();
            return window->Samples().size() >= beforeFault + 4;
        }));
        EXPECT_FALSE(window->LinkLossNotice->isVisibleTo(window.get()));
    }
    const size_t recorded = window->Samples().size();
    prompts.ScriptYesNo({true});
    window->StopToolButtonClick();

    RecordingPrompts readPrompts;
    const std::list<CIxoManual> stored = StoredTests(readPrompts);
    ASSERT_EQ(stored.size(), 1u);
    std::vector<TestParams::TestData> samples = stored.front().Data;
    // Stored newest first; turned round so that the index of a sample is its second.
    std::reverse(samples.begin(), samples.end());
    ASSERT_EQ(samples.size(), recorded);
    for (size_t i = 0; i < samples.size(); ++i) {
        // The time was held during the fault, so the seconds run on without a gap. With six
        // samples before it, 0 to 5 hold 120 and the sample of second 6 is the first with 135.
        EXPECT_EQ(samples[i].Second, static_cast<int>(i));
        EXPECT_EQ(samples[i].HeartRate, i < beforeFault ? 120 : 135) << "second " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, ManualRunWindowLinkFault,
                         ::testing::Values(ergosim::Fault::Disconnect, ergosim::Fault::Silent,
                                           ergosim::Fault::Endless, ergosim::Fault::Random));

TEST_F(ManualRunWindowOnSimulator, TheFirstSampleIsTheErgometersHeartRate) {
    // Does not go through OpenOnSimulator, which would wait for the readings. Every sample, that
    // of second 0 included, must hold 120, so none may be recorded with an empty reading from
    // before the first report.
    port.sim.SetHeartRate(120);
    port.sim.SetCadence(60);
    Open(std::nullopt);  // started at once, before the ergometer has read anything
    StartWith(100);
    ASSERT_TRUE(ProcessUntil([&] {
        Second();
        return window->Samples().size() >= 3;
    }));
    for (const TestParams::TestData& sample : window->Samples())
        EXPECT_EQ(sample.HeartRate, 120) << sample.Second;
}

// In mode 2 the selector counts tenths of a litre: 20 is shown as 2,0. The ergometer itself is
// sent watts, so the same choice appears as 140 in the command and on the power label.
TEST_F(ManualRunWindowOnSimulator, AnUptakeOfTwoLitresAsksFor140Watts) {
    ScopedFlywheel flywheel{7};
    OpenOnSimulator();
    ChooseMode(2);
    StartWith(20);
    Tick();
    EXPECT_TRUE(port.sim.WaitForReceived("power 140\r", 10s));
    EXPECT_EQ(window->AdjustedWorkloadLabel->text(), "2,0");
    EXPECT_EQ(window->PowerLabel->text(), "140");
}

TEST_F(ManualRunWindowOnSimulator, AStoreTheDatabaseRefusesSaysSoAndKeepsTheTagsBack) {
    // The trigger aborts each insert into the table of manual tests and leaves reading and the
    // other tables alone, so it is the storing of the test itself that fails.
    ExecSql(GetDataManager()->GetDatabase()->GetHandle(),
            "CREATE TRIGGER refuse BEFORE INSERT ON TesvalR60ManualTests BEGIN SELECT RAISE(ABORT, 'full'); END;");
    OpenOnSimulator();
    ChooseMode(0, true);
    window->TagWindow()->AddTagBitBtnClick();
    StartWith(50);
    while (window->Seconds() < 6) Second();
    prompts.ScriptYesNo({true});
    window->StopToolButtonClick();
    EXPECT_TRUE(Shown(Text("_TestSaveFailed")));
    EXPECT_FALSE(window->AnalyzeSpeedButton->isEnabled());
    RawConnection raw(DatabasePath());
    // Tags written without their test would belong to nothing, so after the failed store there
    // must be none.
    EXPECT_EQ(raw.Int("SELECT COUNT(*) FROM TesvalR60TestTags"), 0);

    // A new run would replace the test: Start asks first, and Cancel starts nothing.
    window->StartToolButtonClick();
    EXPECT_FALSE(window->StopSpeedButton->isEnabled());
    EXPECT_EQ(prompts.StoreQuestions().size(), 1u);
    // Once the file takes it, the test is stored again with its tags, and the run starts.
    ExecSql(GetDataManager()->GetDatabase()->GetHandle(), "DROP TRIGGER refuse");
    // The trigger is gone before this answer is given; storing again would fail otherwise, and the
    // run would not start.
    prompts.ScriptStoreChoices({StoreChoice::Store});
    window->StartToolButtonClick();
    EXPECT_TRUE(window->StopSpeedButton->isEnabled());
    EXPECT_EQ(raw.Int("SELECT COUNT(*) FROM TesvalR60ManualTests"), 1);
    EXPECT_EQ(raw.Int("SELECT COUNT(*) FROM TesvalR60TestTags"), 1);
    Second();
    window->done(QDialog::Rejected);
    // Closing in the middle of a run ends both beats: the test beat is gone, and the idle beat is
    // stopped and no longer just paused.
    EXPECT_TRUE(window->IdleBeat().IsStopped());
    EXPECT_EQ(window->TestBeat(), nullptr);
}

TEST_F(ManualRunWindowWithServoOff, TheSelectorHidesAndTheWorkloadShowsTheMeasuredPower) {
    OpenOnSimulator();
    // The window learns about the servo from the ergometer's reports, so the selector disappears
    // only after some idle beats.
    ASSERT_TRUE(ProcessUntil([&] {
        Beat(window->IdleBeat(), clock, 100ms);
        return window->WorkloadWrapper->isHidden();
    }));
    // Start is clicked directly, as StartWith would set a value on the selector that is now
    // hidden.
    window->StartToolButtonClick();
    port.sim.SetPower(80);
    // The new power has to be read from the line first; the tick after it then brings the figure
    // to the label.
    ASSERT_TRUE(ProcessUntil([&] { return window->Ergometer()->GetPower() == 80; }));
    Tick();
    EXPECT_EQ(window->AdjustedWorkloadLabel->text(), "80");
}
