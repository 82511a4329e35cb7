/*
 * Runs ramp tests in TRampTestForm against a simulated ergometer and checks the commands it
 * receives, the window's state and texts, and the rows in the database. Usually Open answers the
 * settings dialog and shows the window, Start waits for readings and begins, and Second and RunTo
 * move the test on. A stop either begins the cool-down or ends the run with the following second.
 * Commands arrive in their own time, so the tests wait for them, counting earlier ones where the
 * same load can occur twice.
 */
#include <gtest/gtest.h>

#include <QLineSeries>
#include <memory>

#include "base/TextFormat.h"
#include "data/IxoBDataManager.h"
#include "data/TestKind.h"
#include "data/TestTag.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/frame/ui/TagForm.h"
#include "exercise/frame/ui/TestSettingsForm.h"
#include "exercise/protocols/ui/RampCreatorForm.h"
#include "exercise/protocols/ui/RampTestForm.h"
#include "support/SqliteTestFile.h"
#include "support/ui/RunWindowFixture.h"
#include "support/ui/WindowSystemInput.h"
#include "support/ui/WidgetShots.h"

using namespace std::chrono_literals;
using RunState = TBaseTestForm::RunState;

namespace {

class RampRunWindow : public RunWindowFixture<TRampTestForm> {
protected:
    explicit RampRunWindow(const ergosim::Profile& profile = *ergosim::Profile::Named("v11"))
        : RunWindowFixture(profile, 140) {}

    void SetUp() override {
        RunWindowFixture::SetUp();
        // The stored test shows 70.0 kg for these 70,999 g: the weight is cut to whole kilograms,
        // not rounded to 71.
        AddPerson({.weightGrams = 70999});
    }

    // The editor's default protocol (warm-up 25 W / 60 s, start 35 W, steps 10 W / 60 s, cool-down 25 W / 60 s).
    const CIxoRampProtocol& DefaultProtocol() {
        // Saving in the editor also stores the protocol, so the test record can refer to it by ID.
        // The returned reference leads into the manager's list.
        TRampCreatorForm editor(nullptr, nullptr, *GetDataManager());
        editor.SaveBitBtnClick();
        return GetDataManager()->RampProtocols().back();
    }

    void Open(const CIxoRampProtocol& protocol, bool tags = false, int maxHeartRate = 180) {
        // Registered before OpenWindow, so that the answer is ready when the dialog appears. The
        // handler takes copies of the arguments and does not depend on this call's locals.
        dialogs.On<TTestSettingsForm>([=](TTestSettingsForm& form) {
            form.TagsRadioGroup->SetItemIndex(tags ? 0 : 1);
            form.BorgRadioGroup->SetItemIndex(1);
            form.MetronomeRadioGroup->SetItemIndex(1);
            form.MaxHrUpDown->setValue(maxHeartRate);
            return static_cast<int>(QDialog::Accepted);
        });
        OpenWindow(protocol);
    }
    // Hides the base's Start in order to wait for the heart rate of 140 first.
    void Start() {
        WaitForReadings(140);
        RunWindowFixture::Start();
    }
    // GetSamples holds the newest sample at the back, the reverse of Record().Data. At least one
    // sample must exist.
    int ShownSecond() const { return window->CurrentTest()->GetSamples().back().Second; }
    // Also ends when the run leaves Running, so the given second is an upper bound and a finished
    // test cannot keep the loop going. Callers check the state or the second where it matters.
    void RunTo(int second) {
        while (ShownSecond() < second && window->State() == RunState::Running) Second();
    }
    // Gives the simulator a new heart rate and runs one second once the ergometer object has read it.
    void RunWithHeartRate(int heartRate) {
        port.sim.SetHeartRate(heartRate);
        // Two further requests are awaited, so one already under way when the rate changed does
        // not end the wait by itself. A failed ASSERT leaves this helper but not the calling test.
        ASSERT_TRUE(port.sim.WaitForReceived("pulse\r", 10s, port.sim.CountReceived("pulse\r") + 2));
        Second();
        ASSERT_EQ(window->CurrentTest()->GetSamples().back().HeartRate, heartRate);
    }
    // Counts in the table itself, so a second insert would show even if the window still held a
    // single record.
    int StoredRows() const {
        return static_cast<int>(QueryInt(GetDataManager()->GetDatabase()->GetHandle(),
                                         "SELECT COUNT(*) FROM TesvalR60RampTests"));
    }
};

class RampRunWindowOnV3 : public RampRunWindow {
protected:
    RampRunWindowOnV3() : RampRunWindow(*ergosim::Profile::Named("v3")) {}
};

// Sets no warm-up or cool-down; the tests that need one add it. A stepWorkload of 0 gives a
// constant 35 W.
CIxoRampProtocol PlainRamp(int stepWorkload = 10) {
    CIxoRampProtocol p;
    p.StartWorkload = 35;
    p.StepDuration = 60;
    p.StepWorkload = stepWorkload;
    return p;
}

}  // namespace

TEST_F(RampRunWindow, ARunWithItsCooldownIsStoredWithStagesProtocolAndTag) {
    const CIxoRampProtocol& protocol = DefaultProtocol();
    Open(protocol, true);
    EXPECT_EQ(window->windowTitle().toStdString(), FormatText(Text("RampTestForm", "Caption"), {"Nils", "Berg"}));
    window->TagWindow()->AddTagBitBtnClick();
    Start();
    EXPECT_TRUE(port.sim.WaitForReceived("power 25\r", 10s));
    window->TagWindow()->TagIndexTimerTimer();
    window->TagWindow()->StopBitBtnClick();
    // The warm-up lasts 60 s, so the first step begins at 60 with 35 W and the second at 120 with
    // 45 W.
    RunTo(60);
    EXPECT_TRUE(port.sim.WaitForReceived("power 35\r", 10s));
    RunTo(120);
    EXPECT_TRUE(port.sim.WaitForReceived("power 45\r", 10s));
    RunTo(400);
    // The warm-up has already sent this load, so the wait below asks for one more than the count
    // so far.
    const size_t cooldownLoads = port.sim.CountReceived("power 25\r");
    window->StopToolButtonClick();
    EXPECT_TRUE(port.sim.WaitForReceived("power 25\r", 10s, cooldownLoads + 1));
    Second();
    EXPECT_TRUE(Contains(MemoText(), Text("RampTestForm", "_CooldownStart"))) << MemoText();
    // The stop at 400 s begins the 60 s cool-down, hence 460. Its seconds are among the samples,
    // but ElapsedSeconds stays at 400.
    RunTo(460);
    ASSERT_EQ(window->State(), RunState::Finished);
    EXPECT_EQ(ShownSecond(), 460);
    EXPECT_TRUE(Contains(MemoText(), Text("RampTestForm", "_CooldownFinish")));
    EXPECT_TRUE(window->IsAnalysisAllowed());
    EXPECT_EQ(window->Record().Data.front().Second, 460) << "the record holds its samples newest first";
    EXPECT_EQ(window->ElapsedSeconds(), 400);

    const size_t fiftyBefore = port.sim.CountReceived("power 50\r");
    window->done(QDialog::Rejected);
    window.reset();
    EXPECT_TRUE(port.sim.WaitForReceived("power 50\r", 10s, fiftyBefore + 1)) << "closing leaves 50 W";

    RecordingPrompts readPrompts;
    // A second manager on the same file shows what was really stored, apart from anything the
    // first holds in memory.
    CIxoBDataManager reader(OpenDatabase(DatabasePath(), readPrompts));
    CIxoPerson* person = reader.FindPersonById(main.person->ID);
    ASSERT_NE(person, nullptr);
    std::list<CIxoRamp>& tests = reader.GetRampTests(person);
    ASSERT_EQ(tests.size(), 1u);
    CIxoRamp& test = tests.front();
    ASSERT_TRUE(reader.LoadRampTestData(test));
    // At the stop the ramp had run 400 - 60 = 340 s: five whole steps from 35 to 75 W and 40 s of
    // the sixth at 85 W. The three stages stored are the last completed ones, so 85 W is not among
    // them.
    EXPECT_EQ(test.Power1, 55.0f);
    EXPECT_EQ(test.Power2, 65.0f);
    EXPECT_EQ(test.Power3, 75.0f);
    EXPECT_EQ(test.Rate1, 140);
    EXPECT_EQ(test.Rate2, 140);
    EXPECT_EQ(test.Rate3, 140);
    ASSERT_NE(test.Protocol, nullptr);
    EXPECT_EQ(test.Protocol->ID, reader.RampProtocols().back().ID);
    EXPECT_EQ(test.Recorded, 1);
    EXPECT_DOUBLE_EQ(test.PersonWeight, 70.0);
    EXPECT_EQ(test.Supervisor, "Sue");
    ASSERT_FALSE(test.Data.empty());
    EXPECT_EQ(test.Data.front().Second, 460);
    std::vector<TestTag> tags;
    ASSERT_TRUE(reader.GetTestTags(tags, test.Created, "TesvalR60RampTests"));
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].TableName, "TesvalR60RampTests");
}

// The plan has one point per second, two units apart on the x axis. The warm-up takes points 0 to
// 119, so the steps begin at point 120, x = 240. The last of the 120 + 3421 = 3541 points is
// number 3540, x = 7080. A ramp that does not rise never reaches 600 W and ends after 3600 points.
TEST_F(RampRunWindow, PlannedWorkloadIsDrawnUpToSixHundredWatts) {
    struct Case {
        const char* what;
        CIxoRampProtocol protocol;
        int points;
        QPointF last;
    };
    CIxoRampProtocol warm = PlainRamp();
    warm.Warmup = true;
    warm.WarmupDuration = 120;
    warm.WarmupWorkload = 25;
    // 35 + 57 x 10 = 605 W at step point 3420.
    const Case cases[] = {{"warm-up and steps", warm, 120 + 3421, QPointF(2 * (120 + 3420), 605)},
                          {"steps that do not rise", PlainRamp(0), 3600, QPointF(2 * 3599, 35)}};
    for (const Case& c : cases) {
        Open(c.protocol);
        Start();
        const QList<QPointF> points = window->Series1->points();
        ASSERT_EQ(points.size(), c.points) << c.what;
        EXPECT_EQ(points.back(), c.last) << c.what;
        if (c.protocol.Warmup) {
            EXPECT_EQ(points[119], QPointF(238, 25));
            EXPECT_EQ(points[120], QPointF(240, 35));
            EXPECT_EQ(points[180], QPointF(360, 45));
        }
        // The stop takes effect in the following second; the old window is then removed before the
        // next case opens its own.
        window->StopToolButtonClick();
        Second();
        window->done(QDialog::Rejected);
        window.reset();
    }
}

// The restart prepares the test again and starts it: the plan is drawn once, as at the first start.
TEST_F(RampRunWindow, ARestartDrawsThePlannedWorkloadOnce) {
    Open(PlainRamp());
    Start();
    const QList<QPointF> first = window->Series1->points();
    ASSERT_EQ(first.size(), 3421);
    RunTo(2);
    ASSERT_TRUE(ClickReaches(*window->StopSpeedButton));
    // The limit of three seconds keeps a run that does not stop from hanging the test.
    for (int i = 0; i < 3 && window->State() == RunState::Running; ++i) Second();
    ASSERT_EQ(window->State(), RunState::Finished);
    ASSERT_TRUE(ClickReaches(*window->StartSpeedButton));
    ASSERT_EQ(window->State(), RunState::Running);
    // Comparing the whole lists would reveal a plan added to the old one, which would hold 2 x
    // 3421 = 6842 points.
    EXPECT_EQ(window->Series1->points(), first);
}

TEST_F(RampRunWindow, HeartRateLabelBlinksFromEightyFiveAndCalmsBelowSeventyFivePercent) {
    // Of 180, 85 % is 153 and 75 % is 135. Both limits are tried at their exact value: 153 already
    // starts the alarm, 135 still keeps it and 134 ends it.
    Open(PlainRamp(), false, 180);
    Start();
    RunWithHeartRate(153);
    Second();
    const bool first = window->HeartRateAlarmShown();
    Second();
    EXPECT_NE(window->HeartRateAlarmShown(), first) << "one blink a second";
    // The next part starts from the visible phase. Five seconds follow, one in each of two
    // RunWithHeartRate calls and three in the loop, so a label that still blinked would have
    // changed an odd number of times and be hidden.
    if (!window->HeartRateAlarmShown()) Second();
    ASSERT_TRUE(window->HeartRateAlarmShown());
    // In steps below the ergometer link's 15-bpm jump filter.
    RunWithHeartRate(140);
    RunWithHeartRate(135);
    for (int i = 0; i < 3; ++i) Second();
    EXPECT_TRUE(window->HeartRateAlarmShown()) << "between 75 % and 85 % the look stays";
    RunWithHeartRate(134);
    EXPECT_FALSE(window->HeartRateAlarmShown());
}

// The warm-up's end carries no heart rate: its row shows the dash, not 0.
TEST_F(RampRunWindow, WarmupEndAddsARowWithoutAHeartRate) {
    CIxoRampProtocol p = PlainRamp();
    p.Warmup = true;
    p.WarmupDuration = 30;
    p.WarmupWorkload = 25;
    Open(p);
    Start();
    RunTo(31);
    EXPECT_TRUE(Contains(MemoText(), Text("RampTestForm", "_WarmupDone")));
    bool found = false;
    for (int row = 1; row < window->HrProgressStringGrid->rowCount(); ++row) {
        const QTableWidgetItem* time = window->HrProgressStringGrid->item(row, 0);
        // item() returns null for a cell without an item, so both are tested before use. If
        // several rows showed 00:30, the last would decide.
        const QTableWidgetItem* rate = window->HrProgressStringGrid->item(row, 1);
        if (time && rate && time->text() == "00:30") found = rate->text() == QString::fromUtf8("\u2013");
    }
    EXPECT_TRUE(found);
}

TEST_F(RampRunWindow, StopPressedTwiceRestartsTheCooldownAndKeepsTheSecondPress) {
    CIxoRampProtocol p = PlainRamp();
    p.Cooldown = true;
    p.CooldownDuration = 60;
    p.CooldownWorkload = 25;
    Open(p);
    Start();
    RunTo(100);
    window->StopToolButtonClick();
    // The first stop at 100 s would end the cool-down at 160. The second at 130 begins its 60 s
    // afresh, so the run is still going at 189 and ends at 190, with 130 as the recorded time.
    RunTo(130);
    window->StopToolButtonClick();
    RunTo(189);
    EXPECT_EQ(window->State(), RunState::Running);
    RunTo(190);
    ASSERT_EQ(window->State(), RunState::Finished);
    EXPECT_EQ(window->ElapsedSeconds(), 130);
    EXPECT_EQ(window->Record().ElapsedSeconds, 130);
    EXPECT_EQ(StoredRows(), 1) << "the final status after the cool-down's end stores nothing more";
    EXPECT_EQ(window->CurrentTest()->Tick().Msg.Code, TestMessageCode::TestPassed);
}

TEST_F(RampRunWindow, AFailedStoreOffersNoAnalysisAndStoresNoTags) {
    // The trigger makes inserts into the test table fail and leaves the tag table writable. That
    // no tags are found at the end is therefore due to the failed test, not to a database that
    // refuses everything.
    ExecSql(GetDataManager()->GetDatabase()->GetHandle(),
            "CREATE TRIGGER refuse BEFORE INSERT ON TesvalR60RampTests BEGIN SELECT RAISE(ABORT, 'full'); END;");
    Open(PlainRamp(), true);
    window->TagWindow()->AddTagBitBtnClick();
    Start();
    Second();
    window->TagWindow()->StopBitBtnClick();
    window->StopToolButtonClick();
    Second();
    ASSERT_EQ(window->State(), RunState::Finished);
    EXPECT_FALSE(window->IsAnalysisAllowed());
    EXPECT_FALSE(window->AnalyzeSpeedButton->isEnabled());
    const std::vector<std::string> texts = prompts.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), Text("BaseTestForm", "_TestSaveFailed")), texts.end());
    std::vector<TestTag> tags;
    GetDataManager()->GetAllTags(tags);
    EXPECT_TRUE(tags.empty());
}

TEST_F(RampRunWindowOnV3, AForceProtocolDoesNotStartAndTheWindowStaysReady) {
    CIxoRampProtocol p = PlainRamp();
    // Mode 2 makes the workloads forces, so a start would send "force 3" to the ergometer.
    p.Mode = 2;
    p.StartWorkload = 3;
    p.StepWorkload = 1;
    Open(p);
    WaitForReadings(140);
    // Pressed directly rather than through Start, since this run must not begin.
    window->StartToolButtonClick();
    EXPECT_EQ(window->State(), RunState::Ready);
    const std::vector<std::string> texts = prompts.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), Text("Restrictions", "_ConstantForceNotSupported")), texts.end());
    EXPECT_EQ(port.sim.CountReceived("force 3"), 0u);
}

TEST_F(RampRunWindow, Screenshots) {
    Open(DefaultProtocol());
    for (const auto& shot : widget_shots::ShootAtFontSizes(*window, "ramp-test"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
}

TEST_F(RampRunWindow, AnalyzeOpensTheStoredTestThroughTheInstalledOpener) {
    std::vector<TestIds> opened;
    // Stands in for the analysis window: it notes the IDs it is given and returns null, so no
    // widget is created.
    analysis_openers::Install(AnalysisWindow::Incremental, [&](const TestIds& ids, bool, MainWindowAccess*) -> QWidget* {
        opened.push_back(ids);
        return nullptr;
    });
    Open(PlainRamp());
    Start();
    RunTo(3);
    window->StopToolButtonClick();
    Second();
    ASSERT_TRUE(window->IsAnalysisAllowed());
    window->AnalyzeToolButtonClick();
    // The opener refers to the local list opened, so it is replaced by an empty one while that
    // list still exists.
    analysis_openers::Install(AnalysisWindow::Incremental, {});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].kind, static_cast<int>(TestKind::Incremental));
    EXPECT_EQ(opened[0].personId, main.person->ID);
    EXPECT_EQ(opened[0].testId, window->Record().ID);
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

TEST_F(RampRunWindow, TheStoredCooldownMarkerFollowsTheProtocolNotTheSetting) {
    struct Case {
        bool protocolCooldown;
        bool setting;
    };
    // In the first two cases protocol and setting disagree, which shows which of them the marker
    // follows. With the cool-down the run ends about 3 + 5 = 8 s after the start, without it soon
    // after the stop; RunTo(30) leaves room for both.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        // The setting lives in a shared singleton and is written before Open, so that the window
        // opens with this case's value.
        Settings::Instance().Cooldown = c.setting;
        CIxoRampProtocol p = PlainRamp();
        p.Cooldown = c.protocolCooldown;
        p.CooldownDuration = 5;
        p.CooldownWorkload = 25;
        Open(p);
        Start();
        RunTo(3);
        window->StopToolButtonClick();
        RunTo(30);
        ASSERT_EQ(window->State(), RunState::Finished) << c.protocolCooldown << c.setting;
        EXPECT_EQ(Contains(window->Record().AdditionalInfo, "Cool Down on."), c.protocolCooldown)
            << c.protocolCooldown << c.setting << ": " << window->Record().AdditionalInfo;
        window.reset();
    }
}
