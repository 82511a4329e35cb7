// What every run window does alike with Esc and its title bar's close button,
// one row per window: Esc never closes the window nor ends its test; while a
// test runs the close button asks first, and "go on" keeps the test running;
// "stop the test" does what the window's Stop does, with its question whether
// to save, and the window stays to show the end (the guided and R40E windows,
// which have no Stop that stores, close as before); a window without a running
// test closes without a question. A finished test whose store failed is kept:
// the close asks whether to store it again, to discard it or to keep it.
//
// Every window that shows a live heart rate, and a multi-ergometer panel,
// shows a reading without one (the ergometer sends 0) as missing, as the
// analyses do: a dash in the label and no point on the live curve, whose line
// joins the readings around the gap.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "anaerobic/run/ui/ZorqRunWindowFixture.h"
#include "base/TextFormat.h"
#include "base/ui/LongSeries.h"
#include "data/TestKindRecords.h"
#include "device/DataPacket.h"
#include "ergosim/FrameServer.h"
#include "exercise/astrand/ui/AstrandRunFixture.h"
#include "exercise/frame/ui/TestSettingsForm.h"
#include "exercise/manual/ui/ManualRunFixture.h"
#include "exercise/protocols/ui/CustomProtocolRunForm.h"
#include "exercise/protocols/ui/HowToDrawComingWorkload.h"
#include "exercise/protocols/ui/RampTestForm.h"
#include "exercise/pwc/ui/PwcRunFixture.h"
#include "exercise/who_ymca/ui/StageRunFixture.h"
#include "exercise/who_ymca/ui/WHOTestForm.h"
#include "exercise/who_ymca/ui/YmcaTestForm.h"
#include "guided/ui/GuidedEntryEdit.h"
#include "guided/ui/GuidedWindowFixture.h"
#include "guided/ui/TesvalR20AstrandTestForm.h"
#include "guided/ui/TesvalR20WhoTestForm.h"
#include "guided/ui/TesvalR20YmcaTestForm.h"
#include "guided/ui/TesvalR40TestForm.h"
#include "multi/ui/SeparateWindowFixture.h"
#include "support/ScriptedFrameSource.h"
#include "support/SqliteTestFile.h"
#include "support/WriteRefusals.h"
#include "support/ui/HeartRateGap.h"

namespace {

sqlite3* ProgramDatabase() { return GetDataManager()->GetDatabase()->GetHandle(); }

long long StoredRows(const char* table) { return CountRows(ProgramDatabase(), table); }

int RunWithoutToolWindows(TTestSettingsForm& form) {
    form.TagsRadioGroup->SetItemIndex(1);
    form.BorgRadioGroup->SetItemIndex(1);
    form.MetronomeRadioGroup->SetItemIndex(1);
    form.CoolDownRadioGroup->SetItemIndex(1);
    return QDialog::Accepted;
}

// The newest x of a curve that gets a point every second.
double NewestX(const QLineSeries& series) {
    const QList<QPointF> points = chart_kit::LongSeriesPoints(series);
    return points.isEmpty() ? -1 : points.back().x();
}

// A row of the TBaseTestForm family over its kind's fixture; the row opens the window and
// polls until the ergometer answers.
template <class Fixture, class Record>
class FamilyRow : public Fixture {
public:
    static constexpr const char* kSection = "BaseTestForm";
    static constexpr bool kStopStores = true;
    static constexpr const char* kTable = TestKindOf<Record>::table;
    static constexpr bool kIdleDisplay = true;

protected:
    using Fixture::Fixture;
    void StartTest() { this->Start(); }
    void RunOn() { this->Second(); }
    bool TestRuns() const { return this->window->State() == TBaseTestForm::RunState::Running; }
    QDialog& Window() { return *this->window; }
    sqlite3* Database() const { return ProgramDatabase(); }
    long long StoredTests() const { return StoredRows(kTable); }
    // What the window's Stop asks before it stores.
    std::vector<std::string> StopQuestions() const { return {}; }

    void SetHeartRate(int bpm) { this->port.sim.SetHeartRate(bpm); }
    // Sets the heart rate and waits until the run's test reads it.
    void FeedHeartRate(int bpm) {
        SetHeartRate(bpm);
        ASSERT_TRUE(
            ProcessUntil([&] { return this->window->CurrentTest()->Ergometer()->GetPulse() == bpm; }));
    }
    void IdleBeat() { Beat(this->window->PollBeat(), this->clock, std::chrono::milliseconds(100)); }
    QLabel& HeartRateShown() { return *this->window->HeartRateLabel; }
    QList<QPointF> HeartRateCurve() { return chart_kit::LongSeriesPoints(*this->window->HeartRateSeries); }
    double NewestSecondX() { return NewestX(*this->window->WorkloadSeries); }
};

class AstrandRow : public FamilyRow<AstrandRunFixture, CIxoAstrand> {
protected:
    void OpenReady() {
        Open({});
        WaitForReadings(140);
    }
};

template <class Form, class Record>
class StageRow : public FamilyRow<StageRunFixture<Form>, Record> {
protected:
    void SetUp() override {
        StageRunFixture<Form>::SetUp();
        this->AddPerson(75900);
    }
    void OpenReady() {
        this->Open({});
        this->WaitForReadings(120);
    }
};
using WhoRow = StageRow<TWHOTestForm, CIxoWHO>;
using YmcaRow = StageRow<TYmcaTestForm, CIxoYMCA>;

class PwcRow : public FamilyRow<PwcRunFixture, CIxoPWC> {
protected:
    void OpenReady() {
        Open();
        WaitForReadings(120);
    }
};

class CustomRow : public FamilyRow<RunWindowFixture<TCustomProtocolRunForm>, CIxoCustom> {
protected:
    CustomRow() : FamilyRow(*ergosim::Profile::Named("v11"), 140) {}
    void SetUp() override {
        FamilyRow::SetUp();
        AddPerson({});
        dialogs.On<TTestSettingsForm>(RunWithoutToolWindows);
        dialogs.On<THowToDrawComingWorkload>([](THowToDrawComingWorkload& how) {
            how.OKbuttonClick();
            return static_cast<int>(QDialog::Accepted);
        });
    }
    void OpenReady() {
        CIxoCustomProtocol protocol;
        protocol.Name = "Stairs";
        protocol.Steps = {{60, 100}, {60, 150}};
        ASSERT_TRUE(GetDataManager()->AddCustomProtocol(protocol));
        WindowContext context = main.Context();
        window = std::make_unique<TCustomProtocolRunForm>(context, GetDataManager()->CustomProtocols().back(),
                                                          clock.Get(), dialogs.Runner());
        ShowWindow();
        WaitForReadings(140);
    }
    std::vector<std::string> StopQuestions() const { return {Text("BaseTestForm", "_TestStoppedSave")}; }
};

class IncrementalRow : public FamilyRow<RunWindowFixture<TRampTestForm>, CIxoRamp> {
protected:
    IncrementalRow() : FamilyRow(*ergosim::Profile::Named("v11"), 140) {}
    void SetUp() override {
        FamilyRow::SetUp();
        AddPerson({});
        dialogs.On<TTestSettingsForm>(RunWithoutToolWindows);
    }
    void OpenReady() {
        CIxoRampProtocol protocol;
        protocol.StartWorkload = 35;
        protocol.StepDuration = 60;
        protocol.StepWorkload = 10;
        OpenWindow(protocol);
        WaitForReadings(140);
    }
};

class ManualRow : public ManualRunFixture {
public:
    static constexpr const char* kSection = "ManualForm";
    static constexpr bool kStopStores = true;
    static constexpr const char* kTable = TestKindOf<CIxoManual>::table;
    static constexpr bool kIdleDisplay = true;

protected:
    void OpenReady() {
        Open(10);
        window->show();
    }
    // Long enough to be offered for storing.
    void StartTest() {
        window->StartToolButtonClick();
        for (int i = 0; i < 6; ++i) Second();
    }
    void RunOn() {
        if (window->TestBeat()) Second();
    }
    bool TestRuns() const { return window->StopSpeedButton->isEnabled(); }
    QDialog& Window() { return *window; }
    sqlite3* Database() const { return ProgramDatabase(); }
    long long StoredTests() const { return StoredRows(kTable); }
    std::vector<std::string> StopQuestions() const { return {Text("_TestStopped")}; }

    void SetHeartRate(int bpm) { ergometer->pulse = bpm; }
    void FeedHeartRate(int bpm) { SetHeartRate(bpm); }
    void IdleBeat() { Beat(window->IdleBeat(), clock, std::chrono::milliseconds(100)); }
    QLabel& HeartRateShown() { return *window->HeartRateLabel; }
    QList<QPointF> HeartRateCurve() { return chart_kit::LongSeriesPoints(*window->HeartRateSeries); }
    // Its curves take a point a tick.
    double NewestSecondX() { return NewestX(*window->RpmSeries); }
};

// A guided window on the R10E/R20E, which have no data link: the script runs on the window's clock.
template <class Form, class Record, auto ScriptOf>
class GuidedRow : public GuidedWindowFixture {
public:
    static constexpr const char* kSection = "TesvalR20BaseTestForm";
    static constexpr bool kStopStores = false;
    static constexpr const char* kTable = TestKindOf<Record>::table;

protected:
    void OpenReady() {
        WindowContext context = main.Context();
        if constexpr (std::is_same_v<Form, TTesvalR20WhoTestForm>) {
            const auto limits = TTesvalR20WhoTestForm::LoadLimits(SourceDir() + "/resources");
            ASSERT_TRUE(limits);
            window =
                std::make_unique<Form>(context, limits->first, limits->second, clock.Get(), PictureFolder());
            window->SetDialogRunner(dialogs.Runner());
            window->Prepare(DateTime::Now());
        } else {
            window = std::make_unique<Form>(context, clock.Get(), PictureFolder());
            window->SetDialogRunner(dialogs.Runner());
            window->Prepare();
        }
        window->show();
    }
    void StartTest() { window->ControlBitBtn->click(); }
    void RunOn() { RunSeconds(*window, 1); }
    bool TestRuns() const { return (window.get()->*ScriptOf)()->GetState() == GuidedScript::State::Running; }
    QDialog& Window() { return *window; }
    sqlite3* Database() const { return ProgramDatabase(); }
    long long StoredTests() const { return StoredRows(kTable); }
    std::vector<std::string> StopQuestions() const { return {}; }
    // The heart rates (and the WHO test's workloads) typed as the script asks, to the end that stores.
    void RunToStoredEnd() {
        StartTest();
        std::vector<std::pair<int, std::string>> typed;
        if constexpr (std::is_same_v<Form, TTesvalR20AstrandTestForm>) {
            window->WorkloadRadioGroup->Item(4)->click();
            typed = {{74, "128"}, {134, "130"}, {194, "131"}, {254, "133"}, {314, "134"}, {374, "136"}};
        } else if constexpr (std::is_same_v<Form, TTesvalR20WhoTestForm>) {
            typed = {{29, "95"}, {254, "131"}, {284, "125"}, {494, "142"}, {524, "160"}, {734, "158"}};
        } else {
            typed = {{194, "95"}, {374, "125"}};
        }
        for (const auto& [at, text] : typed) {
            RunTo(*window, at / 60, at % 60);
            ASSERT_NO_FATAL_FAILURE(TypeIntoOpenEntry(text)) << at;
            RunSeconds(*window, 1);
        }
        // The YMCA test is stopped after its second stage; it stores as at its end.
        if constexpr (std::is_same_v<Form, TTesvalR20YmcaTestForm>) {
            RunTo(*window, 7, 30);
            window->StopTestBitBtn->click();
        }
        ASSERT_FALSE(TestRuns());
    }
    void CloseByOwnCommand() { window->AbortBitBtn->click(); }
    // The one entry the script has opened.
    void TypeIntoOpenEntry(const std::string& text) {
        std::vector<TGuidedEntryEdit*> open;
        for (TGuidedEntryEdit* entry : window->template findChildren<TGuidedEntryEdit*>())
            if (entry->isEnabled()) open.push_back(entry);
        ASSERT_EQ(open.size(), 1u);
        Type(open[0], text);
    }

    std::unique_ptr<Form> window;
};
using GuidedAstrandRow =
    GuidedRow<TTesvalR20AstrandTestForm, CIxoAstrand, &TTesvalR20AstrandTestForm::AstrandScript>;
using GuidedWhoRow = GuidedRow<TTesvalR20WhoTestForm, CIxoWHO, &TTesvalR20WhoTestForm::WhoScript>;
using GuidedYmcaRow = GuidedRow<TTesvalR20YmcaTestForm, CIxoYMCA, &TTesvalR20YmcaTestForm::YmcaScript>;

// The R40E window without a device: the test hands it an Astrand test's frames, one a second.
class R40Row : public RunWindowSurroundings {
public:
    static constexpr const char* kSection = "TesvalR40TestForm";
    static constexpr bool kStopStores = false;
    static constexpr const char* kTable = TestKindOf<CIxoAstrand>::table;

protected:
    void SetUp() override {
        RunWindowSurroundings::SetUp();
        AddPerson({});
    }
    void CloseWindow() override { window.reset(); }

    void OpenReady() {
        auto script = std::make_shared<FrameScript>();
        script->AnswerNextOpen(FrameScript::OpenAnswer::NoDevice);
        WindowContext context = main.Context();
        window = std::make_unique<TTesvalR40TestForm>(context, std::make_unique<ScriptedFrameSource>(script),
                                                      dialogs.Runner());
        window->StartTimer->stop();
        window->show();
    }
    // A test starts with its seconds 0 and 1.
    void StartTest() {
        RunOn();
        RunOn();
    }
    void RunOn() {
        ergosim::R40Reading reading;
        reading.kind = 0;  // Astrand
        reading.second = second_++;
        reading.heartRate = heartRate_;
        reading.workloadTenths = 1500;
        const auto bytes = ergosim::FrameServer::Encode(reading);
        dataPacket packet;
        ASSERT_TRUE(DecodeFrame(bytes.data(), bytes.size(), packet));
        window->OnDataPacket(packet, TextCtrl::Instance().GetText("w375ctrl", "_UsbReading"));
        window->TestTimerTimer();
    }
    bool TestRuns() const { return window->Started(); }
    QDialog& Window() { return *window; }
    sqlite3* Database() const { return ProgramDatabase(); }
    long long StoredTests() const { return StoredRows(kTable); }
    std::vector<std::string> StopQuestions() const { return {}; }
    // The ergometer's Astrand test in its band to its end at six minutes.
    void RunToStoredEnd() {
        heartRate_ = 140;
        while (second_ <= 360 && window->isVisible()) RunOn();
        ASSERT_FALSE(TestRuns());
    }
    void CloseByOwnCommand() { window->CloseButton->click(); }

    // Its display follows the frames: it has no display of its own between tests.
    static constexpr bool kIdleDisplay = false;
    void SetHeartRate(int bpm) { heartRate_ = bpm; }
    void FeedHeartRate(int bpm) { SetHeartRate(bpm); }
    void IdleBeat() {}
    QLabel& HeartRateShown() { return *window->HeartRateLabel; }
    QList<QPointF> HeartRateCurve() { return window->HeartRateSeries->points(); }
    double NewestSecondX() { return NewestX(*window->WorkloadSeries); }

    std::unique_ptr<TTesvalR40TestForm> window;

private:
    int second_ = 0;
    int heartRate_ = 100;
};

// Two bouts: the test runs on through the rest after the first.
class AnaerobicRow : public ZorqRunWindow {
public:
    static constexpr const char* kSection = "TesvalZorqTestForm";
    static constexpr bool kStopStores = true;
    static constexpr const char* kTable = TestKindOf<CIxoTesvalZorqTest>::table;

protected:
    void OpenReady() {
        Open(StoredProtocol({7.5, 8.0}));
        window->show();
    }
    void StartTest() {
        window->StartBitBtn()->click();
        Settle();
        RunArmedBout();
        RestTick();
    }
    void RunOn() {
        RestTick();
        Settle();
    }
    bool TestRuns() const {
        const ZorqTestState state = window->Controller().State();
        return state == Armed || state == Running || !window->RestBeat().IsPaused();
    }
    QDialog& Window() { return *window; }
    sqlite3* Database() const { return Db(); }
    long long StoredTests() const { return CountRows(Db(), kTable); }
    std::vector<std::string> StopQuestions() const {
        return {TextCtrl::Instance().GetText("testcontroller", "_SaveIncomplete")};
    }
};

// A WHO test on one fake ergometer, its panel a window of its own with a chart.
class MultiPanelRow : public SeparateWindowFixture {
public:
    static constexpr bool kIdleDisplay = true;

protected:
    void OpenReady() {
        ergometer_ = AddErgometer("COM5", 130, 60);
        ASSERT_TRUE(Run(Choice(MultiTestKind::WHO, 1)));
        Bike(0).OnPersonSelected(AddPerson("Ola"));
    }
    void StartTest() {
        controller->StartAll();
        RunOn();
    }
    void RunOn() {
        Beat(0);
        Beat(0);
    }
    void SetHeartRate(int bpm) { ergometer_->pulse = bpm; }
    void FeedHeartRate(int bpm) { SetHeartRate(bpm); }
    void IdleBeat() { Beat(0); }
    QLabel& HeartRateShown() { return *Form(0).HRLabel; }
    QList<QPointF> HeartRateCurve() { return chart_kit::LongSeriesPoints(*Form(0).HeartRateSeries); }
    double NewestSecondX() { return NewestX(*Form(0).WorkloadSeries); }

private:
    std::shared_ptr<FakeErgometer> ergometer_;
};

template <class Row>
class RunWindows : public Row {
protected:
    // As a user presses it: to the focused control, which passes it on to the window or, as
    // a guided window's entry does, keeps it; and to the window itself, as with the focus on a
    // button.
    void PressEsc() {
        if (QWidget* focused = this->Window().focusWidget()) QTest::keyClick(focused, Qt::Key_Escape);
        QTest::keyClick(&this->Window(), Qt::Key_Escape);
    }
    std::vector<std::string> YesNoTexts() const {
        std::vector<std::string> texts;
        for (const auto& question : this->prompts.YesNoQuestions()) texts.push_back(question.text);
        return texts;
    }
    static std::string CloseQuestion() {
        return TextCtrl::Instance().GetText(Row::kSection, "_StopRunningTest");
    }

    // A store that fails, as on a full disk, until AllowStores.
    void RefuseStores() {
        ASSERT_EQ(
            ExecSql(this->Database(), std::string("CREATE TRIGGER refuse BEFORE INSERT ON ") + Row::kTable +
                                          " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"),
            SQLITE_OK);
    }
    void AllowStores() { ASSERT_EQ(ExecSql(this->Database(), "DROP TRIGGER refuse"), SQLITE_OK); }
    // The messages that gave the refused store's reason.
    size_t StoreFailuresSaid() const {
        size_t said = 0;
        for (const std::string& text : this->prompts.Texts())
            if (text.find("database or disk is full") != std::string::npos) ++said;
        return said;
    }
    // Runs a test to an end at which the window stores it: the Stop that stores, answered
    // Yes to every question, or the whole test.
    void EndWithStore() {
        if constexpr (Row::kStopStores) {
            ASSERT_NO_FATAL_FAILURE(this->StartTest());
            for (size_t i = 0; i <= this->StopQuestions().size(); ++i) this->prompts.ScriptYesNo({true});
            this->Window().close();
            for (int i = 0; i < 30 && this->TestRuns(); ++i) this->RunOn();
        } else {
            ASSERT_NO_FATAL_FAILURE(this->RunToStoredEnd());
        }
    }
    // The window's own Abort or Close, where it has one, else its title bar's close.
    void CloseByOwnCommand() {
        if constexpr (Row::kStopStores)
            this->Window().close();
        else
            Row::CloseByOwnCommand();
    }
    std::vector<RecordingPrompts::StoreQuestion> StoreQuestions() const {
        return this->prompts.StoreQuestions();
    }
};

using Rows = ::testing::Types<AstrandRow, WhoRow, YmcaRow, PwcRow, CustomRow, IncrementalRow, ManualRow,
                              GuidedAstrandRow, GuidedWhoRow, GuidedYmcaRow, R40Row, AnaerobicRow>;
TYPED_TEST_SUITE(RunWindows, Rows);

TYPED_TEST(RunWindows, EscLeavesARunningTestRunning) {
    ASSERT_NO_FATAL_FAILURE(this->OpenReady());
    ASSERT_NO_FATAL_FAILURE(this->StartTest());
    ASSERT_TRUE(this->TestRuns());
    this->PressEsc();
    EXPECT_TRUE(this->Window().isVisible());
    EXPECT_TRUE(this->TestRuns());
    this->RunOn();
    EXPECT_TRUE(this->TestRuns());
    EXPECT_TRUE(this->YesNoTexts().empty());
}

TYPED_TEST(RunWindows, TheCloseButtonAsksWhileATestRunsAndGoOnKeepsItRunning) {
    ASSERT_NO_FATAL_FAILURE(this->OpenReady());
    ASSERT_NO_FATAL_FAILURE(this->StartTest());
    this->prompts.ScriptYesNo({false});
    this->Window().close();
    const auto questions = this->prompts.YesNoQuestions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, this->CloseQuestion());
    EXPECT_FALSE(questions[0].yesIsDefault) << "Enter goes on with the test";
    EXPECT_TRUE(this->Window().isVisible());
    EXPECT_TRUE(this->TestRuns());
    this->RunOn();
    EXPECT_TRUE(this->TestRuns());
    EXPECT_EQ(this->StoredTests(), 0);
}

TYPED_TEST(RunWindows, StopTheTestDoesWhatTheWindowsStopDoes) {
    ASSERT_NO_FATAL_FAILURE(this->OpenReady());
    ASSERT_NO_FATAL_FAILURE(this->StartTest());
    this->prompts.ScriptYesNo({true, true});
    this->Window().close();
    std::vector<std::string> asked{this->CloseQuestion()};
    if constexpr (TypeParam::kStopStores) {
        // Some windows' Stop takes effect at the next second.
        for (int i = 0; i < 30 && this->TestRuns(); ++i) this->RunOn();
        for (const std::string& question : this->StopQuestions()) asked.push_back(question);
        EXPECT_EQ(this->YesNoTexts(), asked);
        EXPECT_FALSE(this->TestRuns());
        EXPECT_EQ(this->StoredTests(), 1);
        ASSERT_TRUE(this->Window().isVisible()) << "the window shows how the test ended";
        // The ended test's window closes at once.
        this->Window().close();
        EXPECT_FALSE(this->Window().isVisible());
        EXPECT_EQ(this->YesNoTexts(), asked);
    } else {
        EXPECT_EQ(this->YesNoTexts(), asked);
        EXPECT_FALSE(this->Window().isVisible());
        EXPECT_EQ(this->Window().result(), QDialog::Rejected);
        for (int i = 0; i < 5; ++i) this->RunOn();
        EXPECT_EQ(this->StoredTests(), 0);
    }
}

TYPED_TEST(RunWindows, WithoutARunningTestEscIsIgnoredAndTheCloseButtonClosesWithoutAQuestion) {
    ASSERT_NO_FATAL_FAILURE(this->OpenReady());
    ASSERT_FALSE(this->TestRuns());
    this->PressEsc();
    EXPECT_TRUE(this->Window().isVisible());
    this->Window().close();
    EXPECT_FALSE(this->Window().isVisible());
    EXPECT_TRUE(this->YesNoTexts().empty());
}

// A failed store (a full disk, a read-only file) says why once and leaves the test with its
// window: the close asks, Cancel (also Enter and Esc) keeps it, and "Save again" may be chosen
// as often as the cause takes to remove, storing the test once when it can.
TYPED_TEST(RunWindows, ATestWhoseStoreFailedIsKeptUntilSaveAgainStoresIt) {
    ASSERT_NO_FATAL_FAILURE(this->OpenReady());
    ASSERT_NO_FATAL_FAILURE(this->RefuseStores());
    ASSERT_NO_FATAL_FAILURE(this->EndWithStore());
    ASSERT_EQ(this->StoredTests(), 0);
    ASSERT_TRUE(this->Window().isVisible()) << "the window keeps the test";
    EXPECT_EQ(this->StoreFailuresSaid(), 1u) << "the reason is said once";

    this->PressEsc();
    this->Window().close();
    EXPECT_TRUE(this->Window().isVisible());
    const auto asked = this->StoreQuestions();
    ASSERT_EQ(asked.size(), 1u) << "Esc asks nothing, the close asks once";
    EXPECT_EQ(asked[0].text, TextCtrl::Instance().GetText("UnstoredTestQuestion", "_Question"));
    EXPECT_EQ(asked[0].storeCaption, TextCtrl::Instance().GetText("UnstoredTestQuestion", "_SaveAgain"));
    EXPECT_EQ(asked[0].discardCaption, TextCtrl::Instance().GetText("UnstoredTestQuestion", "_Discard"));

    // The cause is still there: the window keeps the test for the next try.
    this->prompts.ScriptStoreChoices({StoreChoice::Store});
    this->Window().close();
    EXPECT_TRUE(this->Window().isVisible());
    EXPECT_EQ(this->StoredTests(), 0);
    EXPECT_EQ(this->StoreFailuresSaid(), 2u) << "each try that fails says why";

    ASSERT_NO_FATAL_FAILURE(this->AllowStores());
    this->prompts.ScriptStoreChoices({StoreChoice::Store});
    this->Window().close();
    EXPECT_FALSE(this->Window().isVisible());
    EXPECT_EQ(this->StoredTests(), 1);
    EXPECT_EQ(this->StoreQuestions().size(), 3u);
    EXPECT_EQ(this->StoreFailuresSaid(), 2u);
}

// Only the user's Discard gives the test up, also through the window's own Abort or Close.
TYPED_TEST(RunWindows, ATestWhoseStoreFailedGoesOnlyByDiscard) {
    ASSERT_NO_FATAL_FAILURE(this->OpenReady());
    ASSERT_NO_FATAL_FAILURE(this->RefuseStores());
    ASSERT_NO_FATAL_FAILURE(this->EndWithStore());
    ASSERT_NO_FATAL_FAILURE(this->AllowStores());

    this->CloseByOwnCommand();
    EXPECT_TRUE(this->Window().isVisible()) << "Cancel keeps it";
    this->prompts.ScriptStoreChoices({StoreChoice::Discard});
    this->CloseByOwnCommand();
    EXPECT_FALSE(this->Window().isVisible());
    EXPECT_EQ(this->StoreQuestions().size(), 2u);
    EXPECT_EQ(this->StoredTests(), 0);
}

// Another program deletes the person while the test runs, the person staying in this program's list,
// and may add another person, who takes the freed ID (IDs are MAX(ID)+1): the store finds the
// person's row gone and says so, naming the person, and the window keeps the test, Save again
// failing the same way, until Discard. No test is stored, for the newcomer neither.
class WhoRunWithoutItsPerson : public RunWindows<WhoRow> {
protected:
    void KeptUntilDiscard(bool newcomer) {
        ASSERT_NO_FATAL_FAILURE(OpenReady());
        const std::string gone =
            FormatText(TextCtrl::Instance().GetText("CIxoBDataManager", "_TestPersonGone"),
                       {main.person->LastName, main.person->FirstName, DatabasePath()});
        const auto goneSaid = [&] {
            const std::vector<std::string> texts = prompts.Texts();
            return std::count(texts.begin(), texts.end(), gone);
        };
        const std::string person = std::to_string(main.person->ID);
        RawConnection other(DatabasePath());
        ASSERT_EQ(other.Exec("DELETE FROM Persons WHERE ID = " + person), SQLITE_OK);
        // Created a day before the person: it differs whatever the clock.
        if (newcomer) {
            const std::string group = std::to_string(main.person->Group->ID);
            ASSERT_EQ(other.Exec("INSERT INTO Persons (ID, LastName, FirstName, GroupID, Created) VALUES (" +
                                 person + ", 'Holm', 'Ola', " + group + ", " +
                                 std::to_string(main.person->Created - 1) + ")"),
                      SQLITE_OK);
        }

        ASSERT_NO_FATAL_FAILURE(EndWithStore());
        EXPECT_EQ(StoredTests(), 0);
        EXPECT_TRUE(Window().isVisible()) << "the window keeps the test";
        EXPECT_EQ(goneSaid(), 1);

        prompts.ScriptStoreChoices({StoreChoice::Store});
        Window().close();
        EXPECT_TRUE(Window().isVisible());
        EXPECT_EQ(goneSaid(), 2) << "Save again fails the same way";

        prompts.ScriptStoreChoices({StoreChoice::Discard});
        Window().close();
        EXPECT_FALSE(Window().isVisible());
        EXPECT_EQ(StoredTests(), 0);
        EXPECT_EQ(other.Int("SELECT COUNT(*) FROM Persons WHERE ID = " + person), newcomer ? 1 : 0);
    }
};

TEST_F(WhoRunWithoutItsPerson, ATestWhosePersonAnotherProgramDeletedIsKeptUntilDiscard) {
    KeptUntilDiscard(false);
}

TEST_F(WhoRunWithoutItsPerson, ATestIsNotStoredForAPersonWhoTookItsPersonsID) { KeptUntilDiscard(true); }

// A database file that is read-only when the program opens it (here by its immutable flag, which binds
// root too): the store is refused for the cause the start names and the window keeps the test; once
// the flag is gone, Save again stores it, once.
using WhoRunOnAReadOnlyFile = RunWindows<WhoRow>;
TEST_F(WhoRunOnAReadOnlyFile, ATestKeptAfterAReadOnlyStartIsStoredBySaveAgain) {
    ScopedImmutable immutable(DatabasePath());
    if (!immutable.Refused().empty())
        GTEST_SKIP() << "the system refuses the immutable flag here (" << immutable.Refused() << ")";
    const int person = main.person->ID;
    GetDataManager()->SetDatabase(OpenDatabase(DatabasePath(), prompts));
    main.person = GetDataManager()->FindPersonById(person);
    ASSERT_TRUE(GetDataManager()->GetDatabase()->IsReadOnly());
    const std::string readOnly = TextCtrl::Instance().GetText("CIxoBDataManager", "_NoWritePermission");
    const auto readOnlySaid = [&] {
        const std::vector<std::string> texts = prompts.Texts();
        return std::count_if(texts.begin(), texts.end(), [&](const std::string& text) {
            return text.find(readOnly) != std::string::npos && text.find(DatabasePath()) != std::string::npos;
        });
    };
    ASSERT_NO_FATAL_FAILURE(OpenReady());

    // The run's start writes the person's test settings, which fail and say so too.
    ASSERT_NO_FATAL_FAILURE(EndWithStore());
    EXPECT_EQ(StoredTests(), 0);
    EXPECT_TRUE(Window().isVisible()) << "the window keeps the test";
    const auto saidAtTheStore = readOnlySaid();
    EXPECT_GE(saidAtTheStore, 1);

    prompts.ScriptStoreChoices({StoreChoice::Store});
    Window().close();
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(readOnlySaid(), saidAtTheStore + 1) << "Save again fails while the flag is set";

    ASSERT_EQ(immutable.Clear(), "");
    prompts.ScriptStoreChoices({StoreChoice::Store});
    Window().close();
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(StoredTests(), 1);
    EXPECT_EQ(readOnlySaid(), saidAtTheStore + 1);
}

template <class Row>
class LiveHeartRateOfRunWindows : public Row {
protected:
    // Idle beats until the label shows `text`.
    bool IdleShows(const QString& text) {
        return ProcessUntil([&] {
            this->IdleBeat();
            return this->HeartRateShown().text() == text;
        });
    }
    QString Shown() { return this->HeartRateShown().text(); }
};

using HeartRateRows = ::testing::Types<AstrandRow, WhoRow, YmcaRow, PwcRow, CustomRow, IncrementalRow,
                                       ManualRow, R40Row, MultiPanelRow>;
TYPED_TEST_SUITE(LiveHeartRateOfRunWindows, HeartRateRows);

// Before the start (where the window shows the ergometer's readings then) and for three seconds of a
// run the ergometer reads no heart rate.
TYPED_TEST(LiveHeartRateOfRunWindows, AReadingWithoutAHeartRateShowsADashAndLeavesAGapInTheCurve) {
    ASSERT_NO_FATAL_FAILURE(this->OpenReady());
    this->SetHeartRate(130);
    if constexpr (TypeParam::kIdleDisplay) {
        ASSERT_TRUE(this->IdleShows("130")) << this->Shown().toStdString();
        this->SetHeartRate(0);
        EXPECT_TRUE(this->IdleShows(NoHeartRateText())) << this->Shown().toStdString();
        this->SetHeartRate(130);
        ASSERT_TRUE(this->IdleShows("130")) << this->Shown().toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(this->StartTest());
    this->RunOn();
    EXPECT_EQ(this->Shown(), "130");
    const double lastRead = this->NewestSecondX();

    ASSERT_NO_FATAL_FAILURE(this->FeedHeartRate(0));
    for (int second = 1; second <= 3; ++second) {
        this->RunOn();
        EXPECT_EQ(this->Shown(), NoHeartRateText()) << second;
    }
    const double lastMissing = this->NewestSecondX();
    ASSERT_GT(lastMissing, lastRead);

    ASSERT_NO_FATAL_FAILURE(this->FeedHeartRate(125));
    this->RunOn();
    EXPECT_EQ(this->Shown(), "125");
    EXPECT_TRUE(JoinsReadingsAround(this->HeartRateCurve(), lastRead, lastMissing));
}

}  // namespace
