/*
 * Drives the YMCA test window against a simulated ergometer and checks what a run shows, sends and
 * stores. A test opens the window, waits until the simulated heart rate arrives, starts, and runs
 * to a chosen second before it looks at the memo, the power commands the simulator received and
 * the record. Stages last 180 s, and the heart rate of one stage decides how the test goes on.
 * Workloads are in kpm/min while the ergometer takes watts, at 6 kpm/min to the watt.
 */
#include <gtest/gtest.h>

#include "base/TextFormat.h"
#include "exercise/frame/ui/WorkloadSelForm.h"
#include "exercise/who_ymca/ui/StageRunFixture.h"
#include "exercise/who_ymca/ui/YmcaTestForm.h"
#include "support/ui/WidgetShots.h"

using namespace std::chrono_literals;
using RunState = TBaseTestForm::RunState;

namespace {

class YmcaRunWindow : public StageRunFixture<TYmcaTestForm> {
protected:
    // The default argument lets gtest build the fixture without arguments, while a derived fixture
    // can pass another simulator profile.
    explicit YmcaRunWindow(const ergosim::Profile& profile = *ergosim::Profile::Named("v3"))
        : StageRunFixture(profile) {}
    void SetUp() override {
        StageRunFixture::SetUp();
        // A steady 100 bpm is the baseline; a test that needs another rate sets it before Open or
        // during the run.
        port.sim.SetHeartRate(100);
        AddPerson(75900);
    }
};

class YmcaRunWindowWithServoOff : public YmcaRunWindow {
protected:
    YmcaRunWindowWithServoOff() : YmcaRunWindow(ServoHeldOffProfile()) {}
};

}  // namespace

TEST_F(YmcaRunWindow, FullTestWithCooldownRunsThreeStagesOnTheirOwnAndIsStored) {
    Open({.cooldown = true});
    EXPECT_FALSE(window->WorkloadSelector()->isVisible());
    EXPECT_EQ(window->AdjustedWorkloadLabel->text(), "0");
    WaitForReadings(100);
    Start();
    // 300 kpm/min / 6 = 50 W. The later stages follow the same rule: 750 / 6 = 125 and 1200 / 6 =
    // 200.
    EXPECT_TRUE(port.sim.WaitForReceived("power 50\r", 10s));
    Second();
    EXPECT_EQ(window->AdjustedWorkloadLabel->text(), "300");
    // Two seconds past the stage boundary at 180 s, so that the change has been made when the memo
    // is read; 362 and 542 do the same for 360 and 540.
    RunUntilSecond(182);
    EXPECT_TRUE(Contains(MemoText(), FormatText(Text("YmcaTestForm", "_WorkloadChanged"), {750}))) << MemoText();
    EXPECT_TRUE(port.sim.WaitForReceived("power 125\r", 10s));
    RunUntilSecond(362);
    EXPECT_TRUE(Contains(MemoText(), FormatText(Text("YmcaTestForm", "_WorkloadChanged"), {1200})));
    EXPECT_TRUE(port.sim.WaitForReceived("power 200\r", 10s));
    RunUntilSecond(542);
    EXPECT_TRUE(Contains(MemoText(), Text("Restrictions", "_SetPowerSmaller")));
    EXPECT_TRUE(Contains(MemoText(), Text("YmcaTestForm", "_CooldownStart")));
    EXPECT_TRUE(port.sim.WaitForReceived("power 15\r", 10s));
    EXPECT_FALSE(window->WorkloadSelector()->isVisible());
    RunUntilEnd();
    ASSERT_EQ(window->State(), RunState::Finished);
    EXPECT_TRUE(Contains(MemoText(), Text("YmcaTestForm", "_CooldownFinish")));
    EXPECT_EQ(window->TimeAxisMin(), 0) << "a full test never scrolls";
    EXPECT_EQ(window->TimeAxisMax(), 1200 + TYmcaTestForm::kScrollMargin);
    EXPECT_FALSE(window->WorkloadSelector()->isVisible());

    // From here the test is read back from storage and not from the window's record, so a value
    // that was shown but not saved would fail.
    RecordingPrompts readPrompts;
    CIxoPerson* person = StoredPerson(readPrompts);
    ASSERT_NE(person, nullptr);
    std::list<CIxoYMCA> tests = reader->GetYMCATests(person);
    ASSERT_EQ(tests.size(), 1u);
    const CIxoYMCA& test = tests.front();
    EXPECT_TRUE(test.Passed3);
    EXPECT_FLOAT_EQ(test.Workload2, 750);
    EXPECT_FLOAT_EQ(test.Workload3, 1200);
    EXPECT_EQ(test.Rate1, 100);
    EXPECT_EQ(test.Rate2, 100);
    EXPECT_EQ(test.Rate3, 100);
    EXPECT_TRUE(Contains(test.AdditionalInfo, "Cool Down on.")) << test.AdditionalInfo;
}

TEST_F(YmcaRunWindow, ThirdStageCountsAsPassedOnlyOnceItsHeartRateIsTaken) {
    struct Case {
        unsigned stopAt;
        bool passed3;
    };
    // The third stage ends at 3 x 180 = 540 s, where its heart rate is taken. Stopped at 539 the
    // run still finishes, but with Passed3 false and Rate3 0.
    for (const Case& c : {Case{539, false}, Case{540, true}}) {
        Open({});
        WaitForReadings(100);
        Start();
        RunUntilSecond(c.stopAt);
        window->StopToolButtonClick();
        RunUntilEnd(5);
        ASSERT_EQ(window->State(), RunState::Finished) << c.stopAt;
        EXPECT_EQ(window->Record().Passed3, c.passed3) << c.stopAt;
        EXPECT_EQ(window->Record().Rate3, c.passed3 ? 100 : 0) << c.stopAt;
        window.reset();
    }
}

TEST_F(YmcaRunWindow, HighFirstStageHeartRateEndsAfterTheSecondStage) {
    port.sim.SetHeartRate(115);
    Open({});
    WaitForReadings(115);
    Start();
    // 115 bpm in the first stage makes the second stage the last, and the memo says so as soon as
    // that second stage begins.
    RunUntilSecond(182);
    EXPECT_TRUE(Contains(MemoText(), Text("YmcaTestForm", "_FinishAfter2nd")));
    RunUntilEnd();
    ASSERT_EQ(window->State(), RunState::Finished);
    EXPECT_FALSE(window->Record().Passed3);
    EXPECT_FLOAT_EQ(window->Record().Workload3, 0);
    EXPECT_EQ(window->Record().Rate3, 0);
}

// A chest belt that lost contact reads 0: the stage has no heart rate, the
// window says so, its minute row shows a dash, and the next stage is the
// table's lightest (600 for a man), never one chosen from the zeros (900).
TEST_F(YmcaRunWindow, AStageWithoutHeartRateSaysWhyAndTakesTheLightestNextStage) {
    Open({});
    WaitForReadings(100);
    Start();
    RunUntilSecond(150);
    port.sim.SetHeartRate(0);
    // The run goes on only once the window's ergometer reports the 0; otherwise the stage could
    // end on the 100 bpm read before.
    ASSERT_TRUE(ProcessUntil([&] { return window->CurrentTest()->Ergometer()->GetPulse() == 0; }));
    RunUntilSecond(182);
    EXPECT_TRUE(Contains(MemoText(), Text("YmcaTestForm", "_HeartRateMissing"))) << MemoText();
    EXPECT_TRUE(Contains(MemoText(), FormatText(Text("YmcaTestForm", "_WorkloadChanged"), {600})))
        << MemoText();
    EXPECT_FALSE(Contains(MemoText(), Text("YmcaTestForm", "_FinishAfter2nd")));
    EXPECT_TRUE(port.sim.WaitForReceived("power 100\r", 10s));
    EXPECT_EQ(window->CurrentTest()->GetStageHeartRate(1), 0);
    bool dashAtThreeMinutes = false;
    // Cells can be empty, so both items are tested for null. If no row reads 03:00, the flag stays
    // false and the check fails.
    for (int row = 1; row < window->HrProgressStringGrid->rowCount(); ++row) {
        const QTableWidgetItem* time = window->HrProgressStringGrid->item(row, 0);
        const QTableWidgetItem* rate = window->HrProgressStringGrid->item(row, 1);
        if (time && rate && time->text() == "03:00")
            dashAtThreeMinutes = rate->text() == QString::fromUtf8("\u2013");
    }
    EXPECT_TRUE(dashAtThreeMinutes);
}

TEST_F(YmcaRunWindow, FitsItsCaptionsAtLargerFonts) {
    Open({.tags = true});
    // gtest evaluates the streamed message only when the check fails, so front() is called only on
    // a list that has an entry.
    for (const auto& shot : widget_shots::ShootAtFontSizes(*window, "ymca-run-window", QSize(842, 582)))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

TEST_F(YmcaRunWindowWithServoOff, ShowsTheMeasuredPowerInKpmPerMinute) {
    ScopedFlywheel flywheel{7};  // readings are the ergometer's own watts
    Open({});
    WaitForReadings(100);
    WaitForServoOff();
    Start();
    RunUntilSecond(5);
    RunWithMeasuredPower(100);
    // With the servo off the label follows the measured power, 100 W x 6 = 600, and not the 300 a
    // first stage sets.
    EXPECT_EQ(window->AdjustedWorkloadLabel->text(), "600");
    EXPECT_FALSE(window->WorkloadSelector()->isVisible());
}
