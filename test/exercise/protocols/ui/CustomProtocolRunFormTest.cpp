/*
 * Runs a custom protocol in its run window against a simulated ergometer and checks the chart of
 * the coming workload, the ways a run ends or is refused, and what reaches the database. A test
 * stores a protocol, opens the window on it, waits for readings and starts, then moves the run on
 * second by second. The window's dialogs are answered by handlers kept in the fixture. A handler
 * must be in place before the window opens, because the set-up already asks for the settings.
 */
#include <gtest/gtest.h>

#include <QLineSeries>
#include <algorithm>
#include <memory>

#include "base/DateTime.h"
#include "base/TextFormat.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"
#include "data/IxoPerson.h"
#include "exercise/frame/ui/NewTestInfoForm.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "exercise/frame/ui/TestSettingsForm.h"
#include "exercise/protocols/ui/CustomProtocolRunForm.h"
#include "exercise/protocols/ui/CustomProtocolWindows.h"
#include "exercise/protocols/ui/HowToDrawComingWorkload.h"
#include "exercise/protocols/ui/SelectProtForm.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/ScopedSettings.h"
#include "support/SimulatedPort.h"
#include "support/SqliteTestFile.h"
#include "support/TempDir.h"
#include "support/ui/ModalSteps.h"
#include "support/ui/RunWindowDriving.h"
#include "support/ui/RunWindowFixture.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/WidgetShots.h"
#include "support/ui/WindowSystemInput.h"

using namespace std::chrono_literals;
using RunState = TBaseTestForm::RunState;
using Steps = std::vector<CIxoCustomProtocol::Step>;

namespace {

class CustomRunWindow : public RunWindowFixture<TCustomProtocolRunForm> {
protected:
    // The 140 is the same value that Start() and the version 3 test wait for before a run begins.
    explicit CustomRunWindow(const ergosim::Profile& profile = *ergosim::Profile::Named("v11"))
        : RunWindowFixture(profile, 140) {}

    void SetUp() override {
        RunWindowFixture::SetUp();
        // 70999 g is one gram short of 71 kg, so the storage test can tell cutting to whole
        // kilograms (70.0) from rounding (71.0).
        AddPerson({.weightGrams = 70999});
        // Index 1 for the cooldown lets a run finish with its last step; the cooldown test answers
        // 0 instead.
        dialogs.On<TTestSettingsForm>([](TTestSettingsForm& form) {
            form.TagsRadioGroup->SetItemIndex(1);
            form.BorgRadioGroup->SetItemIndex(1);
            form.MetronomeRadioGroup->SetItemIndex(1);
            form.CoolDownRadioGroup->SetItemIndex(1);
            return static_cast<int>(QDialog::Accepted);
        });
        DrawWith(0);
    }

    // Replaces the answer given before, so a test overrides the 0 from SetUp() by calling this
    // ahead of Open(). The option is captured by value because the dialog opens long after this
    // call has returned.
    void DrawWith(int option) {
        dialogs.On<THowToDrawComingWorkload>([option](THowToDrawComingWorkload& d) {
            d.SelectDrawRadioGroup()->SetItemIndex(option);
            d.OKbuttonClick();
            return static_cast<int>(QDialog::Accepted);
        });
    }
    // The reference comes from the manager's list, where the new protocol is expected at the back,
    // and not from the local p. It therefore carries the ID that the list test looks for later.
    const CIxoCustomProtocol& Stored(Steps steps, int mode = 0, const std::string& name = "Stairs") {
        CIxoCustomProtocol p;
        p.Name = name;
        p.Mode = mode;
        p.Steps = std::move(steps);
        EXPECT_TRUE(GetDataManager()->AddCustomProtocol(p));
        return GetDataManager()->CustomProtocols().back();
    }
    // Builds the window and lets its set-up run; false when the set-up did not end ready.
    bool Open(const CIxoCustomProtocol& protocol) {
        WindowContext context = main.Context();
        window = std::make_unique<TCustomProtocolRunForm>(context, protocol, clock.Get(), dialogs.Runner());
        window->SetDialogRunner(dialogs.Runner());
        // Counted after construction and before show(), so that only a dialog opened by the set-up
        // ends the wait below.
        const size_t dialogsBefore = dialogs.shown.size();
        window->show();
        // The set-up runs in one go once the window shows, and asks for the run's
        // settings first: a set-up that asked and stayed Created has failed.
        return ProcessUntil([&] {
                   return window->State() != RunState::Created || dialogs.shown.size() > dialogsBefore;
               }) &&
               window->State() == RunState::Ready;
    }
    // A failed wait returns from this helper only: the calling test goes on, with the run not
    // started.
    void Start() {
        ASSERT_NO_FATAL_FAILURE(WaitForReadings(140));
        RunWindowFixture::Start();
    }
    // The live samples have the latest at the back, while data loaded from the database has it at
    // the front. There must be at least one sample, so call this after the start.
    int ShownSecond() const { return window->CurrentTest()->GetSamples().back().Second; }
    // The state check ends the loop when the run finishes early, so a bound past the end is fine,
    // such as 125 for a protocol of 120 s.
    void RunTo(int second) {
        while (ShownSecond() < second && window->State() == RunState::Running) Second();
    }
    QList<QPointF> ComingPoints() const { return window->Series1->points(); }
    int StoredRows() const {
        return static_cast<int>(QueryInt(GetDataManager()->GetDatabase()->GetHandle(),
                                         "SELECT COUNT(*) FROM TesvalR60CustomTests"));
    }
};

class CustomRunWindowOnV3 : public CustomRunWindow {
protected:
    CustomRunWindowOnV3() : CustomRunWindow(*ergosim::Profile::Named("v3")) {}
};

}  // namespace

// The ready state clears the chart; the start draws the coming workload again before the first tick.
TEST_F(CustomRunWindow, TheWholeProtocolIsDrawnWhenTheRunStarts) {
    DrawWith(2);
    ASSERT_TRUE(Open(Stored({{60, 100}, {60, 150}})));
    Start();
    const QList<QPointF> points = ComingPoints();
    // The x axis counts two ticks a second, so second t lies at 2 * t. The first step gives 60
    // points from x = 2 to 120 and the second gives 61 from 120 to 240. Second 60 appears in both,
    // which draws the change from 100 to 150 as a vertical line.
    QList<QPointF> expected;
    for (int t = 1; t <= 60; ++t) expected.append(QPointF(2 * t, 100));
    for (int t = 60; t <= 120; ++t) expected.append(QPointF(2 * t, 150));
    EXPECT_EQ(points, expected);
    EXPECT_EQ(window->windowTitle().toStdString(),
              FormatText(Text("CustomProtocolRunForm", "_Caption"), {"Stairs", "Nils", "Berg"}));
    // Mode 0 is already in watts, so the separate box for the equivalent power stays hidden.
    EXPECT_FALSE(window->PowerGroupBox()->isVisible());
    EXPECT_EQ(window->AdjustedPowerGroupBox->title().toStdString(), Text("BaseTestForm", "_WorkloadW"));
}

// The whole drawing keeps the rule of each point: mode 2's tenths of l/min in
// l/min, and a level over 1500 (a mode the program does not know bounds none)
// left out.
TEST_F(CustomRunWindow, TheWholeProtocolIsDrawnByTheRuleOfEachPoint) {
    struct Row {
        const char* what;
        Steps steps;
        int mode;
        QList<QPointF> expected;
    };
    // In the first row 20 and 35 become 2 and 3.5, with the change at second 3 (x = 6). In the
    // second row the step of 1600 would cover x = 4 to 8; it gives no points but still takes its 2
    // s, so the last step begins at x = 8.
    const Row rows[] = {
        {"mode 2", {{3, 20}, {2, 35}}, 2, {{2, 2}, {4, 2}, {6, 2}, {6, 3.5}, {8, 3.5}, {10, 3.5}}},
        {"a level over 1500",
         {{2, 100}, {2, 1600}, {2, 200}},
         4,
         {{2, 100}, {4, 100}, {8, 200}, {10, 200}, {12, 200}}},
    };
    DrawWith(2);
    for (const Row& row : rows) {
        ASSERT_TRUE(Open(Stored(row.steps, row.mode))) << row.what;
        Start();
        EXPECT_EQ(ComingPoints(), row.expected) << row.what;
        window->done(QDialog::Rejected);
        // Destroys the window before the next Open(), which would otherwise build the new one
        // while the old one still exists.
        window.reset();
    }
}

// After a run, the option chosen again and the restart each draw the protocol
// in place of what the chart showed: once, as at the first start.
TEST_F(CustomRunWindow, AfterARunTheWholeProtocolIsDrawnOnce) {
    DrawWith(2);
    ASSERT_TRUE(Open(Stored({{5, 100}, {5, 150}})));
    Start();
    const QList<QPointF> first = ComingPoints();
    // Five points for the first step and six for the second. A drawing added to the old one
    // instead of replacing it would show up below as 22.
    ASSERT_EQ(first.size(), 11);
    RunTo(2);
    ASSERT_TRUE(ClickReaches(*window->StopSpeedButton));
    // The stop may need some ticks to take effect, so the run gets up to three seconds to finish.
    for (int i = 0; i < 3 && window->State() == RunState::Running; ++i) Second();
    ASSERT_EQ(window->State(), RunState::Finished);
    ASSERT_TRUE(ClickReaches(*window->SettingsSpeedButton()));
    EXPECT_EQ(ComingPoints(), first) << "the option chosen again";
    ASSERT_TRUE(ClickReaches(*window->StartSpeedButton));
    ASSERT_EQ(window->State(), RunState::Running);
    EXPECT_EQ(ComingPoints(), first) << "the restart";
}

TEST_F(CustomRunWindow, OptionZeroDrawsNothing) {
    ASSERT_TRUE(Open(Stored({{60, 100}, {60, 150}})));
    EXPECT_TRUE(ComingPoints().isEmpty());
    Start();
    // The ticks of a running test could add points too, so the chart is checked again after five
    // seconds.
    RunTo(5);
    EXPECT_TRUE(ComingPoints().isEmpty());
}

TEST_F(CustomRunWindow, TenSecondsAheadDrawsIntoTheSecondStepAndTwoPointsASecond) {
    DrawWith(1);
    ASSERT_TRUE(Open(Stored({{5, 100}, {60, 150}})));
    // Ten seconds ahead of the start covers the whole first step of 5 s and the second step up to
    // second 10: 5 points at 100, then 6 at 150.
    QList<QPointF> before;
    for (int t = 1; t <= 5; ++t) before.append(QPointF(2 * t, 100));
    for (int t = 5; t <= 10; ++t) before.append(QPointF(2 * t, 150));
    Start();
    EXPECT_EQ(ComingPoints(), before);

    RunTo(3);
    const int drawn = static_cast<int>(ComingPoints().size());
    for (int i = 0; i < 3; ++i) Second();
    const QList<QPointF> added = ComingPoints().mid(drawn);
    ASSERT_EQ(added.size(), 6) << "one point a tick";
    // Each second's two ticks draw at s + 10 and s + 11, so the next second's
    // first point falls on the same second as this one's last.
    std::vector<double> seconds;
    for (const QPointF& p : added) {
        seconds.push_back(p.x() / 2);
        EXPECT_EQ(p.y(), 150);
    }
    // Sorting leaves the order of arrival unchecked. The first second v is not fixed either, only
    // bounded: from second 3, ten seconds ahead is 13. With v = 14 the list is 14, 14, 15, 15, 16,
    // 16.
    std::sort(seconds.begin(), seconds.end());
    const double v = seconds.front();
    EXPECT_EQ(seconds, (std::vector<double>{v, v, v + 1, v + 1, v + 2, v + 2}));
    EXPECT_GE(v, 13);
}

TEST_F(CustomRunWindow, OxygenModesShowTheEquivalentPower) {
    // Level 20 in mode 2 is 2.0 l/min, so the main box is titled in l/min and the power box
    // appears with the watts.
    ASSERT_TRUE(Open(Stored({{60, 20}}, 2)));
    EXPECT_TRUE(window->PowerGroupBox()->isVisible());
    EXPECT_EQ(window->AdjustedPowerGroupBox->title().toStdString(), Text("BaseTestForm", "_O2UptakeLMIN"));
    Start();
    RunTo(2);
    EXPECT_EQ(window->PowerLabel()->text(), "140");
}

TEST_F(CustomRunWindow, AStopByTheUserMarksTheTestStopped) {
    ASSERT_TRUE(Open(Stored({{60, 100}, {60, 150}})));
    Start();
    RunTo(5);
    // Checked before the stop as well, to show that the mark comes from the stop and not from the
    // start.
    EXPECT_FALSE(window->IsTestStopped());
    window->StopToolButtonClick();
    for (int i = 0; i < 3 && window->State() == RunState::Running; ++i) Second();
    EXPECT_TRUE(window->IsTestStopped());
    EXPECT_NE(MemoText().find(Text("BaseTestForm", "_TestFailed")), std::string::npos) << MemoText();
}

TEST_F(CustomRunWindow, TheEndOfTheCooldownFinishesAPassedRun) {
    dialogs.On<TTestSettingsForm>([](TTestSettingsForm& form) {
        form.TagsRadioGroup->SetItemIndex(1);
        form.BorgRadioGroup->SetItemIndex(1);
        form.MetronomeRadioGroup->SetItemIndex(1);
        form.CoolDownRadioGroup->SetItemIndex(0);
        return static_cast<int>(QDialog::Accepted);
    });
    ASSERT_TRUE(Open(Stored({{10, 100}})));
    Start();
    // 100 is an upper bound that leaves room for the cooldown after the 10 s step; the loop ends
    // with the run.
    RunTo(100);
    EXPECT_EQ(window->State(), RunState::Finished);
    EXPECT_FALSE(window->IsTestStopped());
    // The memo clears itself every 30 s, so only the last line is still there.
    EXPECT_NE(MemoText().find(Text("BaseTestForm", "_CooldownFinish")), std::string::npos) << MemoText();
    EXPECT_EQ(StoredRows(), 1);
}

TEST_F(CustomRunWindow, AProtocolTheEngineRefusesIsReportedAndNotPrepared) {
    // The step of 0 s is what gets refused. The data manager still stores such a protocol, so the
    // refusal comes from the run window.
    EXPECT_FALSE(Open(Stored({{60, 100}, {0, 150}})));
    EXPECT_EQ(window->CurrentTest(), nullptr);
    const std::vector<std::string> texts = prompts.Texts();
    EXPECT_GE(std::count(texts.begin(), texts.end(), Text("CustomProtocolRunForm", "_ProtocolLoadFailed")), 2)
        << "at construction and when the test is prepared";
}

TEST_F(CustomRunWindowOnV3, AForceProtocolDoesNotStartOnAVersionThreeErgometer) {
    ASSERT_TRUE(Open(Stored({{60, 20}}, 1)));
    // The set-up accepts the force protocol, and the refusal comes at the start. Waiting for the
    // heart rate first keeps a missing reading from being the cause.
    ASSERT_TRUE(PollUntilHeartRate(*window, clock, 140));
    window->StartToolButtonClick();
    EXPECT_NE(window->State(), RunState::Running);
    const std::vector<std::string> texts = prompts.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), Text("Restrictions", "_ConstantForceNotSupported")),
              texts.end());
    // The message alone would not show that the ergometer was left alone, so the simulator's
    // received commands are counted too.
    EXPECT_EQ(port.sim.CountReceived("force 20.00\r"), 0u);
}

TEST_F(CustomRunWindow, ARunFromTheListIsStoredOnceWithItsProtocolAndEnergy) {
    const CIxoCustomProtocol& protocol = Stored({{60, 100}, {60, 150}});
    const int protocolId = protocol.ID;
    float kcal = 0;
    // Stays -1 if the list never calls the run function, which is checked after the list has
    // ended.
    int result = -1;
    ModalSteps user;
    user.Then<TSelectProtForm>([&](TSelectProtForm& list) {
        list.SelectProtocol(protocolId);
        ClickReaches(*list.Button("RunBitBtn"));
    });
    // The run answers Rejected, so the list comes back once more and has to be closed here for
    // RunCustomProtocolList() to return.
    user.Then<TSelectProtForm>([](TSelectProtForm& list) { ClickReaches(*list.Button("CloseBitBtn")); });
    WindowContext context = main.Context();
    const int listResult = RunCustomProtocolList(context, [&](WindowContext&,
                                                              const CIxoCustomProtocol& chosen) {
        EXPECT_TRUE(Open(chosen));
        Start();
        EXPECT_TRUE(port.sim.WaitForReceived("power 100\r", 10s));
        // The first step ends at second 60, so second 61 lies in the second step and its 150 W
        // must have been sent.
        RunTo(61);
        EXPECT_TRUE(port.sim.WaitForReceived("power 150\r", 10s));
        RunTo(125);
        EXPECT_EQ(window->State(), RunState::Finished);
        EXPECT_NE(MemoText().find(Text("BaseTestForm", "_TestSuccesfull")), std::string::npos) << MemoText();
        EXPECT_FALSE(window->IsTestStopped());
        // Read while the window still exists, since the test object is reached through it.
        kcal = window->CurrentTest()->GetKCal();
        Second();  // the final status keeps coming after the end
        Second();
        EXPECT_EQ(StoredRows(), 1);
        // Counted before closing, so that a 50 W command sent earlier cannot satisfy the wait for
        // one more.
        const size_t fiftyBefore = port.sim.CountReceived("power 50\r");
        window->done(QDialog::Rejected);
        result = window->result();
        window.reset();
        EXPECT_TRUE(port.sim.WaitForReceived("power 50\r", 10s, fiftyBefore + 1)) << "closing leaves 50 W";
        return result;
    });
    EXPECT_EQ(user.Left(), 0u);
    EXPECT_EQ(listResult, QDialog::Rejected);
    ASSERT_EQ(main.connectionChecks, 1);
    ASSERT_NE(result, -1) << "the run window was opened";
    EXPECT_EQ(StoredRows(), 1);

    RecordingPrompts readPrompts;
    // A second manager on the same database file reads what was really written, not what the first
    // manager holds in memory.
    CIxoBDataManager reader(OpenDatabase(DatabasePath(), readPrompts));
    CIxoPerson* person = reader.FindPersonById(main.person->ID);
    ASSERT_NE(person, nullptr);
    std::list<CIxoCustom>& tests = reader.GetCustomTests(person);
    ASSERT_EQ(tests.size(), 1u);
    CIxoCustom& test = tests.front();
    ASSERT_TRUE(reader.LoadCustomTestData(test));
    EXPECT_EQ(test.Recorded, 1);
    ASSERT_NE(test.Protocol, nullptr);
    EXPECT_EQ(test.Protocol->ID, protocolId);
    // The stored energy is cut to whole kcal: 3.9 would be stored as 3.
    EXPECT_EQ(test.KCal, static_cast<int>(kcal));
    EXPECT_GT(test.KCal, 0);
    EXPECT_DOUBLE_EQ(test.PersonWeight, 70.0);
    ASSERT_GE(test.Data.size(), 2u);
    EXPECT_GT(test.Data.front().Second, test.Data.back().Second) << "newest first";
}

TEST_F(CustomRunWindow, CaptionsFitAtLargeFonts) {
    THowToDrawComingWorkload options(nullptr);
    // The message calls front() on a list that is empty when the check passes; that is fine
    // because the streamed part is evaluated only on failure.
    for (const auto& shot : widget_shots::ShootAtFontSizes(options, "custom-draw-options"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
}
