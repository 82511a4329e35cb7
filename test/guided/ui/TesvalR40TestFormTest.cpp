#include <gtest/gtest.h>

#include <QChartView>
#include <QGuiApplication>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QValueAxis>
#include <initializer_list>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "base/DateTime.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"
#include "data/IxoTests.h"
#include "device/LibUsbFrameSource.h"
#include "device/UsbFrameSourceForProgram.h"
#include "ergosim/FrameServer.h"
#include "exercise/frame/PredictedMaxHr.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/NewTestInfoForm.h"
#include "guided/ui/TesvalR40TestForm.h"
#include "guided/ui/TesvalR40TestHelpForm.h"
#include "guided/ui/UsbStatusPanel.h"
#include "support/OpenDatabase.h"
#include "support/RecordingBeeper.h"
#include "support/RecordingPrompts.h"
#include "support/ScopedSettings.h"
#include "support/ScriptedFrameSource.h"
#include "support/SqliteTestFile.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"
#include "support/ui/HeartRateGap.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/SeriesPoints.h"
#include "support/ui/WidgetShots.h"

using namespace std::chrono_literals;

namespace {

enum Kind { Astrand = 0, Ymca = 1, Manual = 2, CalcO2 = 3 };

std::string T(const char* key) { return TextCtrl::Instance().GetText("TesvalR40TestForm", key); }
std::string Usb(const char* key) { return TextCtrl::Instance().GetText("w375ctrl", key); }

ergosim::R40Reading Reading(int kind, int second, int heartRate, int workloadTenths, int kcalTenths) {
    ergosim::R40Reading r;
    r.kind = kind;
    r.second = second;
    r.heartRate = heartRate;
    r.workloadTenths = workloadTenths;
    r.kcalTenths = kcalTenths;
    return r;
}

// A frame as the ergometer sends it, decoded as the reader decodes it.
dataPacket Frame(int kind, int second, int heartRate, int workloadTenths = 1500, int kcalTenths = 0) {
    const auto bytes =
        ergosim::FrameServer::Encode(Reading(kind, second, heartRate, workloadTenths, kcalTenths));
    dataPacket packet;
    EXPECT_TRUE(DecodeFrame(bytes.data(), bytes.size(), packet));
    return packet;
}

// The second and heart rate of each sample of a stored test, oldest first (they are stored newest first).
std::vector<std::pair<int, int>> R40SamplesOldestFirst(const CIxoManual& stored) {
    std::vector<std::pair<int, int>> samples;
    for (auto sample = stored.Data.rbegin(); sample != stored.Data.rend(); ++sample)
        samples.emplace_back(sample->Second, sample->HeartRate);
    return samples;
}

// Each of `seconds` with a heart rate of 120.
std::vector<std::pair<int, int>> At120Bpm(const std::vector<int>& seconds) {
    std::vector<std::pair<int, int>> samples;
    for (int s : seconds) samples.emplace_back(s, 120);
    return samples;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Where the first analysis window without an owner goes: 72 px below the screen's corner.
QPoint FirstAnalysisPlace() {
    return QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(0, 72);
}

// An analysis window stand-in: where the opener put it and what it was asked for.
struct OpenedAnalysis {
    QWidget window;
    std::vector<std::pair<TestIds, bool>> asked;  // IDs and the metric flag
};

class R40Window : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        GetDataManager()->SetDatabase(OpenDatabase(dir.File("ixo.s3db"), prompts));
        CIxoGroup group;
        group.SetName("Club");
        CIxoPerson person(GetDataManager()->AddGroup(group));
        person.SetLastName("Berg");
        person.SetFirstName("Nils");
        person.SetSex("M");
        person.SetDateOfBirth(DateTime::EncodeDate(1980, 3, 1));
        person.SetWeight(80750);
        main.person = GetDataManager()->AddPerson(person);
        ASSERT_NE(main.person, nullptr);
        dialogs.On<TNewTestInfoForm>([this](TNewTestInfoForm& info) {
            endDialogText = info.AdditionalInfo().toStdString();
            info.SupervisorEdit()->setText("Sue");
            return static_cast<int>(QDialog::Accepted);
        });
        for (auto kind : {AnalysisWindow::Astrand, AnalysisWindow::YMCA, AnalysisWindow::OlderManual})
            analysis_openers::Install(kind, [this, kind](const TestIds& ids, bool metric, MainWindowAccess*) {
                opened[kind].asked.emplace_back(ids, metric);
                return &opened[kind].window;
            });
    }

    void TearDown() override {
        window.reset();
        for (auto kind : {AnalysisWindow::Astrand, AnalysisWindow::YMCA, AnalysisWindow::OlderManual})
            analysis_openers::Install(kind, {});
        static StderrPrompts quiet;
        GetDataManager()->SetDatabase(OpenDatabase(":memory:", quiet));
    }

    void Open(std::unique_ptr<UsbFrameSource> source) {
        WindowContext context = main.Context();
        window = std::make_unique<TTesvalR40TestForm>(context, std::move(source), dialogs.Runner());
    }
    // A window reading the simulated ergometer's frames through the program's own source.
    void OpenOn(const ergosim::FrameServer& server) {
        ScopedEnv socket("TESVAL_USB_FRAMES", server.SocketPath());
        Open(UsbFrameSourceForProgram());
        ASSERT_TRUE(window->Connected());
        ASSERT_TRUE(server.WaitForProgram(5s));
    }
    // A window whose reader found no device: the test hands it the frames and the ticks.
    void OpenOffline() {
        script->AnswerNextOpen(FrameScript::OpenAnswer::NoDevice);
        Open(std::make_unique<ScriptedFrameSource>(script));
        window->StartTimer->stop();
        prompts.Clear();
    }
    void Deliver(const dataPacket& packet) { window->OnDataPacket(packet, Usb("_UsbReading")); }
    // One second of the stream: its frame, then the window's tick.
    void Second(int kind, int second, int heartRate, int workloadTenths = 1500, int kcalTenths = 0) {
        Deliver(Frame(kind, second, heartRate, workloadTenths, kcalTenths));
        window->TestTimerTimer();
    }
    // Seconds from..to, the energy growing by a tenth a second, until the window closes on an end.
    void Stream(int kind, int from, int to, int heartRate, int workloadTenths = 1500) {
        for (int s = from; s <= to && window->result() != QDialog::Accepted; ++s)
            Second(kind, s, heartRate, workloadTenths, s);
    }
    // The one Astrand test stored for the person, with its samples; none when there are more.
    std::optional<CIxoAstrand> OnlyStoredAstrandTest() const {
        std::list<CIxoAstrand>& tests = GetDataManager()->GetAstrandTests(main.person);
        if (tests.size() != 1) return std::nullopt;
        CIxoAstrand stored = tests.front();
        if (!GetDataManager()->LoadAstrandTestData(stored)) return std::nullopt;
        return stored;
    }
    // The one manual test stored for the person, with its samples; none when there are more. The
    // person's list is emptied, so that the next test stored is the only one again.
    std::optional<CIxoManual> TakeOnlyStoredManualTest() const {
        std::list<CIxoManual>& tests = GetDataManager()->GetManualTests(main.person);
        if (tests.size() != 1) return std::nullopt;
        CIxoManual stored = tests.front();
        tests.clear();
        if (!GetDataManager()->LoadManualTestData(stored)) return std::nullopt;
        return stored;
    }
    std::string Memo() const { return window->InfoMemo->toPlainText().toStdString(); }
    std::string Cell(int column, int row) const {
        return grid_cells::Cell(*window->HrProgressStringGrid, column, row);
    }
    QColor CellColour(int column, int row) const {
        return window->HrProgressStringGrid->item(row - 1, column)->foreground().color();
    }
    std::vector<ScriptedUiServices::Box> Errors() const {
        std::vector<ScriptedUiServices::Box> errors;
        for (const auto& box : main.ui.boxes)
            if (box.kind == ScriptedUiServices::Kind::Error) errors.push_back(box);
        return errors;
    }

    ScopedSettings settings;
    TempDir dir;
    RecordingPrompts prompts;
    RecordingBeeper beeper;
    FakeMainWindow main;
    DialogScript dialogs;
    std::string endDialogText;
    std::map<AnalysisWindow, OpenedAnalysis> opened;
    std::shared_ptr<FrameScript> script = std::make_shared<FrameScript>();
    std::unique_ptr<TTesvalR40TestForm> window;
};

}  // namespace

TEST_F(R40Window, ShowsEveryFrameAndAsksForAStartFromTheBeginningFirst) {
    OpenOffline();
    Deliver(Frame(Astrand, 5, 97, 1234, 57));
    EXPECT_EQ(window->HeartRateLabel->text(), "97");
    EXPECT_EQ(window->AdjustedWorkloadLabel->text(), "123,4");
    EXPECT_EQ(window->CaloriesLabel->text(), "5,7");
    EXPECT_EQ(window->TimeLabel->text(), "00:05");
    EXPECT_EQ(Memo(), T("_StartFromBeginning"));
    EXPECT_EQ(window->HeartRateSeries->count(), 0);
    EXPECT_EQ(window->StoredPackets(), 0u);
    EXPECT_EQ(window->Interpreter(), nullptr);

    Deliver(Frame(Astrand, 0, 98, 1200));
    EXPECT_EQ(window->AdjustedWorkloadLabel->text(), "120");
    EXPECT_EQ(Memo(), T("_AstrandStarted"));
    EXPECT_EQ(window->StoredPackets(), 1u);
}

TEST_F(R40Window, ATestStartsAtItsSecondZeroOnceAndItsSecondOneBeeps) {
    OpenOffline();
    Second(Astrand, 0, 100);
    Second(Astrand, 1, 101);
    Second(Astrand, 2, 102);
    EXPECT_EQ(window->InterpretersMade(), 1);
    EXPECT_EQ(beeper.Tones().size(), 1u);
    EXPECT_EQ(window->windowTitle().toStdString(), "Tesval R40E Astrand Test - Berg Nils");
    EXPECT_EQ(window->BottomAxis->max(), 380);
    EXPECT_EQ(PointsOf(window->HeartRateSeries), (std::vector<QPointF>{{0, 100}, {1, 101}, {2, 102}}));
    ASSERT_NE(window->Interpreter(), nullptr);
    EXPECT_EQ(window->Interpreter()->Samples(),
              (std::vector<TestParams::TestData>{{0, 100, 0, 0, 0}, {1, 101, 0, 0, 0}, {2, 102, 0, 0, 0}}));
}

TEST_F(R40Window, AddsAHeartRateRowEveryMinuteWithItsChangeInColour) {
    OpenOffline();
    for (int s = 0; s <= 185; ++s) Second(Astrand, s, s < 60 ? 100 : s < 120 ? 105 : 102);
    EXPECT_EQ(Cell(0, 0), T("_Time"));
    EXPECT_EQ(Cell(1, 0), T("_HR"));
    EXPECT_EQ(Cell(2, 0), T("_Change"));
    const struct {
        const char *time, *rate, *change;
        QColor colour;
    } rows[] = {{"01:00", "105", "+5", Qt::red},
                {"02:00", "102", "-3", QColor(0, 128, 0)},
                {"03:00", "102", "0", Qt::black}};
    for (int row = 1; row <= 3; ++row) {
        const auto& r = rows[row - 1];
        EXPECT_EQ(Cell(0, row), r.time) << row;
        EXPECT_EQ(Cell(1, row), r.rate) << row;
        EXPECT_EQ(Cell(2, row), r.change) << row;
        EXPECT_EQ(CellColour(1, row), QColor(Qt::red)) << row;
        EXPECT_EQ(CellColour(2, row), r.colour) << row;
    }
    EXPECT_EQ(Cell(0, 4), "");
    EXPECT_TRUE(
        Contains(Memo(), TextCtrl::Instance().GetText("TesvalR40AstrandTest", "_WorkloadSelectionOver")));
}

// A drop-out second at a minute shows as no heart rate, and no change is counted from it.
TEST_F(R40Window, AMinuteRowWithoutAHeartRateShowsTheDashAndNoChangeAgainstIt) {
    OpenOffline();
    const std::map<int, int> rates = {{0, 0}, {120, 0}, {180, 140}, {240, 138}};
    for (int s = 0; s <= 245; ++s) {
        const auto rate = rates.find(s);
        Second(Astrand, s, rate == rates.end() ? 133 : rate->second);
    }
    const std::string dash = "\u2013";
    const struct {
        const char *time, *rate, *change;
    } rows[] = {{"01:00", "133", dash.c_str()},  // the first frame read no heart rate
                {"02:00", dash.c_str(), dash.c_str()},
                {"03:00", "140", dash.c_str()},
                {"04:00", "138", "-2"}};
    for (int row = 1; row <= 4; ++row) {
        const auto& r = rows[row - 1];
        EXPECT_EQ(Cell(0, row), r.time) << row;
        EXPECT_EQ(Cell(1, row), r.rate) << row;
        EXPECT_EQ(Cell(2, row), r.change) << row;
        if (r.change == dash) {
            EXPECT_EQ(CellColour(2, row), QColor(Qt::black)) << row;
        }
    }
}

TEST_F(R40Window, AnAstrandTestFromTheErgometerIsStoredAndAnalysed) {
    OpenOffline();
    Stream(Astrand, 0, 400, 140);
    ASSERT_EQ(window->Seconds(), 360) << "the window closed on the test's end";
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_TRUE(Contains(endDialogText, T("_CaloriesConsumed") + "36,0 KCal"));
    EXPECT_FALSE(window->Finishing());
    EXPECT_FALSE(window->Ended());
    EXPECT_FALSE(window->Started());

    const std::optional<CIxoAstrand> stored = OnlyStoredAstrandTest();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Workload, 900);
    EXPECT_EQ(stored->AcceptedHr, 140);
    EXPECT_EQ(stored->Supervisor, "Sue");
    EXPECT_EQ(stored->MaxHeartRate, window->MaxHr());
    EXPECT_EQ(stored->PersonWeight, 80.0);

    ASSERT_EQ(opened[AnalysisWindow::Astrand].asked.size(), 1u);
    const auto& [ids, metric] = opened[AnalysisWindow::Astrand].asked[0];
    EXPECT_EQ(ids.testId, stored->ID);
    EXPECT_EQ(ids.personId, main.person->ID);
    EXPECT_TRUE(metric);
    EXPECT_EQ(opened[AnalysisWindow::Astrand].window.pos(), FirstAnalysisPlace());
}

// The window keeps a test it could not store, and no new start from the ergometer replaces it;
// its close offers to store it again, which opens its analysis as the end does.
TEST_F(R40Window, ARefusedStoreIsReportedOnceAndTheWindowKeepsTheTest) {
    ExecSql(GetDataManager()->GetDatabase()->GetHandle(), "PRAGMA query_only = ON");
    OpenOffline();
    window->show();
    Stream(Astrand, 0, 360, 140);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].text, T("_TestSaveFailed"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->Ended());
    EXPECT_TRUE(opened[AnalysisWindow::Astrand].asked.empty());
    const std::size_t samples = window->Interpreter()->SampleCount();
    Second(Astrand, 0, 120);
    Second(Astrand, 1, 120);
    EXPECT_FALSE(window->Started());
    EXPECT_EQ(window->Interpreter()->SampleCount(), samples);

    ExecSql(GetDataManager()->GetDatabase()->GetHandle(), "PRAGMA query_only = OFF");
    prompts.ScriptStoreChoices({StoreChoice::Store});
    window->CloseButton->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Errors().size(), 1u);
    const std::optional<CIxoAstrand> stored = OnlyStoredAstrandTest();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->AcceptedHr, 140);
    ASSERT_EQ(opened[AnalysisWindow::Astrand].asked.size(), 1u);
    const auto& [ids, metric] = opened[AnalysisWindow::Astrand].asked[0];
    EXPECT_EQ(ids.testId, stored->ID);
}

TEST_F(R40Window, AFailedAstrandTestIsReportedAndTheNextStartBeginsAgain) {
    OpenOffline();
    Stream(Astrand, 0, 360, 180);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{T("_TestFailed")});
    EXPECT_FALSE(window->Started());
    EXPECT_FALSE(window->Ended());
    Second(Astrand, 361, 180);
    EXPECT_EQ(window->Interpreter()->SampleCount(), 361u) << "nothing taken after the failure";
    Second(Astrand, 0, 120);
    Second(Astrand, 1, 120);
    EXPECT_TRUE(window->Started());
    EXPECT_EQ(window->Interpreter()->SampleCount(), 2u);
    EXPECT_TRUE(GetDataManager()->GetAstrandTests(main.person).empty());
}

// No tick between the frames: each second reaches the interpreter when the next one joins, so the
// test ends on its own last second, and what comes after the end is no second of it.
TEST_F(R40Window, FramesWithoutATickBetweenThemAreEachASampleAndEndTheTestOnItsOwnSecond) {
    {
        SCOPED_TRACE("a result");
        OpenOffline();
        for (int s = 0; s <= 400 && window->result() != QDialog::Accepted; ++s)
            Deliver(Frame(Astrand, s, 140, 1500, s));
        EXPECT_EQ(window->Seconds(), 361) << "the test ended on its second 360, handed on when 361 came";
        EXPECT_EQ(window->HeartRateSeries->count(), 361);
        const std::optional<CIxoAstrand> stored = OnlyStoredAstrandTest();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->AcceptedHr, 140);
        ASSERT_EQ(stored->Data.size(), 361u);
        EXPECT_EQ(stored->Data.front().Second, 360) << "newest first";
        GetDataManager()->GetAstrandTests(main.person).clear();
        window.reset();
    }
    {
        SCOPED_TRACE("a failure, and a restart that comes with the failing second's hand-over");
        OpenOffline();
        for (int s = 0; s <= 360; ++s) Deliver(Frame(Astrand, s, 180));
        EXPECT_TRUE(prompts.Texts().empty());
        for (int s = 0; s <= 2; ++s) Deliver(Frame(Astrand, s, 120));
        EXPECT_EQ(prompts.Texts(), std::vector<std::string>{T("_TestFailed")});
        EXPECT_TRUE(window->Started());
        EXPECT_EQ(window->InterpretersMade(), 2);
        window->TestTimerTimer();
        ASSERT_NE(window->Interpreter(), nullptr);
        EXPECT_EQ(
            window->Interpreter()->Samples(),
            (std::vector<TestParams::TestData>{{0, 120, 0, 0, 0}, {1, 120, 0, 0, 0}, {2, 120, 0, 0, 0}}));
    }
}

TEST_F(R40Window, APersonWhoseSexIsNotUpperCaseMIsJudgedAsAWoman) {
    // At 300 kpm/min (50 W) 145 bpm lies in the women's band (118-148), above the men's (118-140).
    for (const auto& [sex, woman] : {std::pair{"M", false}, std::pair{"m", true}, std::pair{"F", true}}) {
        main.person->SetSex(sex);
        OpenOffline();
        Stream(Astrand, 0, 360, 145, 500);
        EXPECT_EQ(GetDataManager()->GetAstrandTests(main.person).size(), woman ? 1u : 0u) << sex;
        GetDataManager()->GetAstrandTests(main.person).clear();
        window.reset();
    }
}

TEST_F(R40Window, AManualTestEndsWhenTheDataStopOnceItHoldsTenSamples) {
    OpenOffline();
    for (int s = 0; s <= 8; ++s) Second(Manual, s, 120, 875, 459);
    ASSERT_EQ(window->Interpreter()->SampleCount(), 9u);
    window->OnUsbStatus(Usb("_UsbWaiting"));
    EXPECT_FALSE(window->Finishing());
    EXPECT_TRUE(dialogs.shown.empty());

    Second(Manual, 9, 120, 875, 459);
    window->OnUsbStatus(Usb("_UsbWaiting"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(Contains(endDialogText, T("_CaloriesConsumed")));
    EXPECT_EQ(window->result(), QDialog::Accepted);
    std::list<CIxoManual>& tests = GetDataManager()->GetManualTests(main.person);
    ASSERT_EQ(tests.size(), 1u);
    CIxoManual stored = tests.front();
    ASSERT_TRUE(GetDataManager()->LoadManualTestData(stored));
    EXPECT_EQ(stored.KCal, 45);
    EXPECT_EQ(stored.Data.size(), 10u) << "seconds 0 to 9";
    EXPECT_EQ(stored.WorkloadInfo, std::vector<std::int32_t>(10, 87)) << "one workload per sample";
    ASSERT_EQ(opened[AnalysisWindow::OlderManual].asked.size(), 1u);
    EXPECT_TRUE(opened[AnalysisWindow::OlderManual].asked[0].second) << "always metric";
}

TEST_F(R40Window, AFrameWithoutAReadingShowsNoValueAndStoresNoSampleOfItsSecond) {
    OpenOffline();
    // Seconds 5 and 7 hold the no-value patterns, 9 a damaged one (6553.4 W), 10 3000 W.
    const std::map<int, std::pair<int, int>> noReading = {
        {5, {255, 875}}, {7, {120, 65535}}, {9, {120, 65534}}, {10, {120, 30000}}};
    for (int s = 0; s <= 14; ++s) {
        const auto odd = noReading.find(s);
        const auto [heartRate, workloadTenths] = odd == noReading.end() ? std::pair{120, 875} : odd->second;
        Second(Manual, s, heartRate, workloadTenths, s);
        if (odd != noReading.end()) {
            EXPECT_EQ(window->HeartRateLabel->text(), NoHeartRateText()) << s;
            EXPECT_EQ(window->AdjustedWorkloadLabel->text(), "-") << s;
        }
    }
    EXPECT_EQ(window->HeartRateLabel->text(), "120");
    std::vector<double> plotted;
    for (const QPointF& point : PointsOf(window->HeartRateSeries)) plotted.push_back(point.x());
    EXPECT_EQ(plotted, (std::vector<double>{0, 1, 2, 3, 4, 6, 8, 11, 12, 13, 14}));

    window->OnUsbStatus(Usb("_UsbWaiting"));
    std::list<CIxoManual>& tests = GetDataManager()->GetManualTests(main.person);
    ASSERT_EQ(tests.size(), 1u);
    CIxoManual stored = tests.front();
    ASSERT_TRUE(GetDataManager()->LoadManualTestData(stored));
    std::set<int> seconds;
    for (const TestParams::TestData& sample : stored.Data) {
        seconds.insert(sample.Second);
        EXPECT_EQ(sample.HeartRate, 120) << sample.Second;
    }
    EXPECT_EQ(seconds, (std::set<int>{0, 1, 2, 3, 4, 6, 8, 11, 12, 13, 14}));
    EXPECT_EQ(stored.WorkloadInfo, std::vector<std::int32_t>(11, 87)) << "one workload per sample";
}

std::vector<int> SecondsFromTo(int first, int last) {
    std::vector<int> seconds;
    for (int s = first; s <= last; ++s) seconds.push_back(s);
    return seconds;
}

// A test from 0:00 keeps every measured second; the ergometer's own restart
// still begins it anew from its first second, while a single frame that only
// looks like a start, or like another kind, with a reading or without, does nothing.
TEST_F(R40Window, AStrayFrameMidTestStartsNothingWhileTheErgometersRestartDoes) {
    constexpr int kNoHeartRate = 255;
    const struct {
        const char* what;
        std::vector<dataPacket> frames;  // delivered after second 14, each with its tick
        int resumeAt;                    // the ergometer's next second, from which nine more follow
        std::vector<int> stored;         // the stored seconds, oldest first
        int interpreters;
        std::size_t beeps;
    } cases[] = {
        {"0:00 to 0:23", {}, 15, SecondsFromTo(0, 23), 1, 1},
        {"0:00 with a heart rate of 0 and 100 W",
         {Frame(Manual, 0, 0, 1000)},
         15,
         SecondsFromTo(0, 23),
         1,
         1},
        {"0:01 with a reading", {Frame(Manual, 1, 125, 1000)}, 15, SecondsFromTo(0, 23), 1, 1},
        {"0:00 without a heart rate", {Frame(Manual, 0, kNoHeartRate)}, 15, SecondsFromTo(0, 23), 1, 1},
        {"0:01 without a heart rate", {Frame(Manual, 1, kNoHeartRate)}, 15, SecondsFromTo(0, 23), 1, 1},
        {"0:00 at 6553.4 W", {Frame(Manual, 0, 120, 65534)}, 15, SecondsFromTo(0, 23), 1, 1},
        {"0:01 at 3000 W", {Frame(Manual, 1, 120, 30000)}, 15, SecondsFromTo(0, 23), 1, 1},
        {"another kind at 6553.4 W", {Frame(Astrand, 14, 120, 65534)}, 15, SecondsFromTo(0, 23), 1, 1},
        {"the ergometer's restart",
         {Frame(Manual, 0, 120, 1000), Frame(Manual, 1, 120, 1000)},
         2,
         SecondsFromTo(0, 10),
         2,
         2},
        {"a restart whose 0:01 was missed",
         {Frame(Manual, 0, 120, 1000), Frame(Manual, 2, 120, 1000)},
         3,
         {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         2,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenOffline();
        beeper.Clear();
        for (int s = 0; s <= 14; ++s) Second(Manual, s, 120, 1000);
        for (const dataPacket& frame : c.frames) {
            Deliver(frame);
            window->TestTimerTimer();
        }
        for (int s = c.resumeAt; s < c.resumeAt + 9; ++s) Second(Manual, s, 120, 1000);
        EXPECT_EQ(window->InterpretersMade(), c.interpreters);
        EXPECT_EQ(beeper.Tones().size(), c.beeps);
        std::vector<QPointF> plotted;
        for (int s : c.stored) plotted.emplace_back(s, 120);
        EXPECT_EQ(PointsOf(window->HeartRateSeries), plotted);
        window->OnUsbStatus(Usb("_UsbWaiting"));
        const std::optional<CIxoManual> stored = TakeOnlyStoredManualTest();
        ASSERT_TRUE(stored);
        EXPECT_EQ(R40SamplesOldestFirst(*stored), At120Bpm(c.stored));
        EXPECT_EQ(stored->WorkloadInfo, std::vector<std::int32_t>(c.stored.size(), 100));
        window.reset();
    }
}

// A frame held back as a possible restart does not outlive a pause of the data:
// the frames after it decide nothing about it.
TEST_F(R40Window, AFrameHeldBackGoesWhenTheDataStop) {
    OpenOffline();
    for (int s = 0; s <= 14; ++s) Second(Astrand, s, 120);
    Second(Astrand, 0, 90);
    EXPECT_EQ(window->HeartRateSeries->count(), 15) << "held back, not plotted";
    window->OnUsbStatus(Usb("_UsbWaiting"));
    for (int s = 1; s <= 3; ++s) Second(Astrand, s, 95);
    EXPECT_EQ(PointsOf(window->HeartRateSeries), (std::vector<QPointF>{{1, 95}, {2, 95}, {3, 95}}));
    ASSERT_NE(window->Interpreter(), nullptr);
    ASSERT_EQ(window->Interpreter()->SampleCount(), 3u);
    EXPECT_EQ(window->Interpreter()->Samples().front().Second, 1);
    EXPECT_EQ(window->InterpretersMade(), 2);
}

TEST_F(R40Window, ANewStartWhileTheEndDialogIsOpenDoesNotReplaceTheTestBeingStored) {
    OpenOffline();
    dialogs.On<TNewTestInfoForm>([this](TNewTestInfoForm&) {
        Second(Manual, 0, 90);
        Second(Manual, 1, 90);
        return static_cast<int>(QDialog::Accepted);
    });
    for (int s = 0; s <= 20; ++s) Second(Manual, s, 120, 1000);
    window->OnUsbStatus(Usb("_UsbNotConnected"));
    ASSERT_EQ(GetDataManager()->GetManualTests(main.person).size(), 1u);
    CIxoManual stored = GetDataManager()->GetManualTests(main.person).front();
    ASSERT_TRUE(GetDataManager()->LoadManualTestData(stored));
    EXPECT_EQ(stored.Data.size(), 21u);
    EXPECT_EQ(window->InterpretersMade(), 1);
}

TEST_F(R40Window, AYmcaTestIsAnalysedInTheUnitsOfTheSettings) {
    Settings::Instance().SI = 2;
    OpenOffline();
    Stream(Ymca, 0, 600, 100, 500);
    EXPECT_EQ(window->Seconds(), 540);
    EXPECT_TRUE(Contains(endDialogText, T("_CaloriesConsumed")));
    ASSERT_EQ(GetDataManager()->GetYMCATests(main.person).size(), 1u);
    EXPECT_TRUE(GetDataManager()->GetYMCATests(main.person).front().Passed3);
    ASSERT_EQ(opened[AnalysisWindow::YMCA].asked.size(), 1u);
    EXPECT_FALSE(opened[AnalysisWindow::YMCA].asked[0].second);
}

TEST_F(R40Window, CalcO2ClearsTheChartAndTheTableAndRunsNoTest) {
    OpenOffline();
    for (int s = 0; s <= 65; ++s) Second(Astrand, s, 120);
    ASSERT_EQ(Cell(0, 1), "01:00");
    for (int s = 0; s <= 130; ++s) Second(CalcO2, s, 120);
    EXPECT_EQ(window->Interpreter(), nullptr);
    EXPECT_EQ(Cell(0, 1), "");
    EXPECT_EQ(window->HeartRateSeries->count(), 131) << "plotted from its own start";
    EXPECT_EQ(window->windowTitle().toStdString(), "Tesval R40E CALC O2 Test - Berg Nils");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(R40Window, TheStatusShowsItsSymbolAndWaitingOutsideAManualTestAsksForAStart) {
    OpenOffline();
    const std::pair<const char*, UsbStatusPanel::Symbol> cases[] = {
        {"_UsbReady", UsbStatusPanel::DeviceReady},     {"_UsbReading", UsbStatusPanel::Other},
        {"_UsbNotConnected", UsbStatusPanel::NoDevice}, {"_UsbReinitializing", UsbStatusPanel::DeviceReady},
        {"_UsbClosed", UsbStatusPanel::NoDevice},       {"_UsbWaiting", UsbStatusPanel::Other},
    };
    for (const auto& [key, symbol] : cases) {
        window->OnUsbStatus(Usb(key));
        EXPECT_EQ(window->StatusPanel()->ShownSymbol(), symbol) << key;
        EXPECT_EQ(window->StatusPanel()->ShownText().toStdString(), Usb(key));
    }
    EXPECT_EQ(Memo(), T("_StartInfo"));
}

TEST(R40WindowTexts, TheWindowComparesTheReadersStatusesWithTextsEqualToThem) {
    ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    for (const char* key : {"_UsbNotConnected", "_UsbClosed", "_UsbReady", "_UsbReinitializing",
                            "_UsbWaiting", "_ErrorInitializing"})
        EXPECT_EQ(T(key), Usb(key)) << key;
}

TEST_F(R40Window, TheAgeCountsFromTheBirthdayAndGivesTheMaximalHeartRate) {
    main.person->SetDateOfBirth(DateTime::EncodeDate(1990, 6, 15));
    OpenOffline();
    for (const auto& [day, age] : {std::pair{14, 34}, std::pair{15, 35}, std::pair{16, 35}}) {
        window->SetToday(DateTime::EncodeDate(2025, 6, day));
        EXPECT_EQ(window->Age(), age) << day;
        EXPECT_EQ(window->MaxHr(), PredictedMaxHr(age)) << day;
        EXPECT_EQ(window->MaxHRSeries->at(3).y(), PredictedMaxHr(age));
        EXPECT_EQ(window->SeventyFiveMaxHRSeries->at(3).y(), 0.75 * PredictedMaxHr(age));
    }
}

TEST_F(R40Window, WithoutADeviceItAsksOnceAndRetriesEveryTwoSecondsSilently) {
    ScopedEnv noSocket("TESVAL_USB_FRAMES", "");
    Open(UsbFrameSourceForProgram());
    EXPECT_FALSE(window->Connected());
    EXPECT_EQ(window->StatusText(), T("_UsbNotConnected"));
    EXPECT_EQ(window->StatusPanel()->ShownSymbol(), UsbStatusPanel::NoDevice);
    EXPECT_TRUE(window->StartTimer->isActive());
    EXPECT_EQ(window->StartTimer->interval(), 2000);
    for (int i = 0; i < 3; ++i) window->StartTimerTimer();
    EXPECT_FALSE(window->Connected());
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{T("_ConnectDevice")});
}

TEST_F(R40Window, AnErrorWhileOpeningIsShownOnceAndTheRetryGoesOnSilently) {
    script->AnswerNextOpen(FrameScript::OpenAnswer::Throw);
    script->AnswerNextOpen(FrameScript::OpenAnswer::Throw);
    Open(std::make_unique<ScriptedFrameSource>(script));
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{Usb("_ErrorInitializing")});
    EXPECT_EQ(window->StatusText(), T("_ErrorInitializing"));
    EXPECT_TRUE(window->StartTimer->isActive());
    window->StartTimerTimer();
    EXPECT_FALSE(window->Connected());
    EXPECT_EQ(window->StatusText(), T("_ErrorInitializing"));
    EXPECT_EQ(prompts.Count(), 1u);
    window->StartTimerTimer();
    EXPECT_TRUE(window->Connected());
}

TEST_F(R40Window, ADeviceFoundByTheRetryIsReadFromThen) {
    script->AnswerNextOpen(FrameScript::OpenAnswer::NoDevice);
    Open(std::make_unique<ScriptedFrameSource>(script));
    window->StartTimer->stop();
    script->Frame(ergosim::FrameServer::Encode(Reading(Astrand, 7, 111, 1500, 0)));
    window->StartTimerTimer();
    EXPECT_TRUE(window->Connected());
    EXPECT_FALSE(window->StartTimer->isActive());
    EXPECT_TRUE(window->TestTimer->isActive());
    ASSERT_TRUE(ProcessUntil([&] { return window->FramesSeen() == 1; }));
    EXPECT_EQ(window->HeartRateLabel->text(), "111");
}

TEST_F(R40Window, ClosingWhilePacketsAreOnTheirWayReachesNoWindow) {
    for (int s = 0; s < 400; ++s)
        script->Frame(ergosim::FrameServer::Encode(Reading(Astrand, s % 3600, 120, 1500, 0)));
    Open(std::make_unique<ScriptedFrameSource>(script));
    ASSERT_TRUE(window->Connected());
    ASSERT_TRUE(ProcessUntil([&] { return window->FramesSeen() > 0; }));
    // Packets pile up as queued calls while no events are processed.
    ASSERT_TRUE(WaitUntil([&] { return script->Reads() > 100; }));
    window.reset();
    const int readsAfterClose = script->Reads();
    QCoreApplication::processEvents();
    EXPECT_EQ(script->Reads(), readsAfterClose) << "the reader was stopped with the window";
    EXPECT_GE(script->Closes(), 1);
}

// The operator starts the ergometer's test again after 40 s: the stored test is the second one, from its
// 0:00.
TEST_F(R40Window, FollowsTheSimulatedErgometerThroughARestartAndAnUnplugToTheStoredTest) {
    ergosim::FrameServer server;
    ASSERT_NO_FATAL_FAILURE(OpenOn(server));
    ergosim::R40Script test;  // a man's Astrand test at 150 W and 140 bpm
    for (int s = 0; s <= 40; ++s) {
        const int seen = window->FramesSeen();
        ASSERT_TRUE(server.Send(test.At(s))) << s;
        ASSERT_TRUE(ProcessUntil([&] { return window->FramesSeen() > seen; })) << s;
        window->TestTimerTimer();
    }
    ASSERT_EQ(window->InterpretersMade(), 1);
    for (int s = 0; s <= 360; ++s) {
        if (s == 100) {
            server.Unplug();
            ASSERT_TRUE(ProcessUntil([&] { return window->StatusText() == T("_UsbNotConnected"); }));
            EXPECT_EQ(window->StatusPanel()->ShownSymbol(), UsbStatusPanel::NoDevice);
            server.Replug();
            ASSERT_TRUE(server.WaitForProgram(5s));
        }
        const int seen = window->FramesSeen();
        ASSERT_TRUE(server.Send(test.At(s))) << s;
        ASSERT_TRUE(ProcessUntil([&] { return window->FramesSeen() > seen; })) << s;
        window->TestTimerTimer();
    }
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_TRUE(Contains(endDialogText, T("_CaloriesConsumed")));
    const std::optional<CIxoAstrand> stored = OnlyStoredAstrandTest();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Workload, 900);
    EXPECT_EQ(stored->AcceptedHr, 140);
    EXPECT_EQ(window->InterpretersMade(), 2);
    ASSERT_EQ(stored->Data.size(), 361u);
    EXPECT_EQ(stored->Data.front().Second, 360) << "newest first";
    EXPECT_EQ(stored->Data.back().Second, 0);
    EXPECT_EQ(stored->WorkloadInfo, std::vector<std::int32_t>(361, 900)) << "seconds 0 to 360";
    EXPECT_EQ(opened[AnalysisWindow::Astrand].window.pos(), FirstAnalysisPlace());
}

TEST_F(R40Window, OnTheSimulatedErgometerAStrayFrameOrAnImplausibleWorkloadCostsNoOtherSecond) {
    ergosim::FrameServer server;
    ASSERT_NO_FATAL_FAILURE(OpenOn(server));
    ergosim::R40Script test;  // a man's manual test at 150 W and 140 bpm
    test.kind = Manual;
    const auto send = [&](const ergosim::R40Reading& reading) {
        const int seen = window->FramesSeen();
        ASSERT_TRUE(server.Send(reading)) << reading.second;
        ASSERT_TRUE(ProcessUntil([&] { return window->FramesSeen() > seen; })) << reading.second;
        window->TestTimerTimer();
    };
    for (int s = 0; s <= 30; ++s) {
        ergosim::R40Reading reading = test.At(s);
        if (s == 20) reading.workloadTenths = 65534;  // 6553.4 W
        if (s == 21) reading.workloadTenths = 30000;  // 3000 W
        send(reading);
        if (s == 14) {  // a 0:00 frame with a reading: 150 W, but the belt read nothing
            ergosim::R40Reading stray = test.At(0);
            stray.heartRate = 0;
            send(stray);
        }
        if (s == 15) {
            ergosim::R40Reading stray = test.At(0);
            stray.heartRate = 255;
            send(stray);
        }
    }
    EXPECT_EQ(window->InterpretersMade(), 1) << "the start at 0:00 only";
    server.Unplug();
    ASSERT_TRUE(ProcessUntil([&] { return window->result() == QDialog::Accepted; }));

    std::list<CIxoManual>& tests = GetDataManager()->GetManualTests(main.person);
    ASSERT_EQ(tests.size(), 1u);
    CIxoManual stored = tests.front();
    ASSERT_TRUE(GetDataManager()->LoadManualTestData(stored));
    std::set<int> seconds;
    for (const TestParams::TestData& sample : stored.Data) seconds.insert(sample.Second);
    std::set<int> expected;
    for (int s = 0; s <= 30; ++s)
        if (s != 20 && s != 21) expected.insert(s);
    EXPECT_EQ(seconds, expected);
    for (const TestParams::TestData& sample : stored.Data) EXPECT_EQ(sample.HeartRate, 140) << sample.Second;
    EXPECT_EQ(stored.WorkloadInfo, std::vector<std::int32_t>(expected.size(), 150));
}

// Manual tests at 120 bpm over the socket, each ended by pulling the cable: the stored test holds
// every measured second once and in order, whatever second a stray or damaged frame's clock shows.
TEST_F(R40Window, OnTheSimulatedErgometerAStoredTestsSecondsOnlyGrow) {
    struct Sent {
        int second, heartRate;
    };
    const auto run = [](int first, int last, int step = 1) {
        std::vector<Sent> frames;
        for (int s = first; s <= last; s += step) frames.push_back({s, 120});
        return frames;
    };
    const auto joined = [](std::initializer_list<std::vector<Sent>> parts) {
        std::vector<Sent> frames;
        for (const auto& part : parts) frames.insert(frames.end(), part.begin(), part.end());
        return frames;
    };
    struct Span {
        int first, last, step = 1;
    };
    const auto seconds = [](std::initializer_list<Span> spans) {
        std::vector<int> all;
        for (const Span& span : spans)
            for (int s = span.first; s <= span.last; s += span.step) all.push_back(s);
        return all;
    };
    const Sent strayZero{0, 0};  // 150 W, but the belt read nothing
    const Sent strayOne{1, 0};
    const struct {
        const char* what;
        std::vector<Sent> frames;
        std::vector<int> stored;  // oldest first
        int interpreters;
    } cases[] = {
        {"a stray 0:00 right after the test's 0:01", joined({run(0, 1), {strayZero}, run(2, 15)}),
         seconds({{0, 15}}), 1},
        {"a restart whose 0:01 and 0:02 were missed", joined({run(0, 12), {{0, 120}}, run(3, 20)}),
         seconds({{3, 20}}), 2},
        {"the stream skipped four seconds", joined({run(0, 45), run(50, 60)}), seconds({{0, 45}, {50, 60}}),
         1},
        {"a stray 0:00 before skipped seconds", joined({run(0, 15), {strayZero}, run(18, 25)}),
         seconds({{0, 15}, {18, 25}}), 1},
        {"a frame with a damaged clock", joined({run(0, 20), {{25, 90}}, run(21, 30)}), seconds({{0, 30}}),
         1},
        {"a lone frame at 59:59", joined({run(0, 20), {{3599, 90}}, run(21, 30)}), seconds({{0, 30}}), 1},
        {"the link brings every third second", joined({run(0, 10), run(13, 40, 3), run(41, 50)}),
         seconds({{0, 10}, {13, 40, 3}, {41, 50}}), 1},
        {"the link brings every fourth second", joined({run(0, 10), run(14, 42, 4), run(43, 50)}),
         seconds({{0, 10}, {14, 42, 4}, {43, 50}}), 1},
        {"two strays 0:00 and 0:01 mid-test", joined({run(0, 15), {strayZero, strayOne}, run(16, 25)}),
         seconds({{0, 25}}), 1},
        {"a frame after lost ones, then a stray 0:00",
         joined({run(0, 9), run(13, 13), {strayZero}, run(14, 25)}), seconds({{0, 9}, {13, 25}}), 1},
        {"a restart with a damaged clock after its 0:01",
         joined({run(0, 40), run(0, 1), {{32 * 60 + 4, 120}}, run(2, 20)}), seconds({{0, 20}}), 2},
        {"the ergometer's restart", joined({run(0, 14), run(0, 12)}), seconds({{0, 12}}), 2},
        {"a restart whose 0:00 was missed", joined({run(0, 14), run(1, 12)}), seconds({{1, 12}}), 2},
        {"a restart whose data stop after two frames", joined({run(0, 14), run(0, 1)}), seconds({{0, 14}}),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ergosim::FrameServer server;
        ASSERT_NO_FATAL_FAILURE(OpenOn(server));
        ergosim::R40Script test;
        test.kind = Manual;
        test.heartRate = {{0ms, 120}};
        for (const Sent& frame : c.frames) {
            ergosim::R40Reading reading = test.At(frame.second);
            reading.heartRate = frame.heartRate;
            const int seen = window->FramesSeen();
            ASSERT_TRUE(server.Send(reading)) << frame.second;
            ASSERT_TRUE(ProcessUntil([&] { return window->FramesSeen() > seen; })) << frame.second;
            window->TestTimerTimer();
        }
        EXPECT_EQ(window->InterpretersMade(), c.interpreters);
        server.Unplug();
        ASSERT_TRUE(ProcessUntil([&] { return window->result() == QDialog::Accepted; }));

        const std::optional<CIxoManual> stored = TakeOnlyStoredManualTest();
        ASSERT_TRUE(stored);
        EXPECT_EQ(R40SamplesOldestFirst(*stored), At120Bpm(c.stored));
        EXPECT_EQ(stored->WorkloadInfo, std::vector<std::int32_t>(c.stored.size(), 150));
        window.reset();
    }
}

// The program stalls right after the frame of 0:10 arrived, before its tick, and the frames of 0:11 to
// 0:14 arrive together when it goes on; the cable is pulled before the tick after 0:23: every frame
// is a sample of its own.
TEST_F(R40Window, OnTheSimulatedErgometerFramesArrivingBetweenTwoTicksAreEachStored) {
    ergosim::FrameServer server;
    ASSERT_NO_FATAL_FAILURE(OpenOn(server));
    window->TestTimer->stop();  // the test fires the ticks
    ergosim::R40Script test;
    test.kind = Manual;
    test.heartRate = {{0ms, 120}};
    const auto arrive = [&](int first, int last) {
        const int seen = window->FramesSeen();
        for (int s = first; s <= last; ++s) ASSERT_TRUE(server.Send(test.At(s))) << s;
        ASSERT_TRUE(ProcessUntil([&] { return window->FramesSeen() == seen + last - first + 1; })) << first;
    };
    for (int s = 0; s <= 9; ++s) {
        ASSERT_NO_FATAL_FAILURE(arrive(s, s));
        window->TestTimerTimer();
    }
    ASSERT_NO_FATAL_FAILURE(arrive(10, 10));
    ASSERT_NO_FATAL_FAILURE(arrive(11, 14));
    window->TestTimerTimer();
    for (int s = 15; s <= 22; ++s) {
        ASSERT_NO_FATAL_FAILURE(arrive(s, s));
        window->TestTimerTimer();
    }
    ASSERT_NO_FATAL_FAILURE(arrive(23, 23));
    server.Unplug();
    ASSERT_TRUE(ProcessUntil([&] { return window->result() == QDialog::Accepted; }));

    const std::optional<CIxoManual> stored = TakeOnlyStoredManualTest();
    ASSERT_TRUE(stored);
    EXPECT_EQ(R40SamplesOldestFirst(*stored), At120Bpm(SecondsFromTo(0, 23)));
    EXPECT_EQ(stored->WorkloadInfo, std::vector<std::int32_t>(24, 150));
}

TEST_F(R40Window, TheHelpWindowOpensModallyAndCloseLeavesWithoutStoring) {
    OpenOffline();
    int helps = 0;
    dialogs.On<TTesvalR40TestHelpForm>([&](TTesvalR40TestHelpForm& help) {
        ++helps;
        EXPECT_FALSE(help.windowFlags() & Qt::WindowCloseButtonHint);
        return static_cast<int>(QDialog::Accepted);
    });
    window->HelpButton->click();
    EXPECT_EQ(helps, 1);
    for (int s = 0; s <= 30; ++s) Second(Astrand, s, 120);
    window->CloseButton->click();
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_TRUE(GetDataManager()->GetAstrandTests(main.person).empty());
}

TEST_F(R40Window, ScreenshotsMidTestAndOfTheHelpWindowCutNoCaption) {
    OpenOffline();
    for (int s = 0; s <= 250; ++s) Second(Astrand, s, 100 + s / 10, s < 200 ? 1500 : 1250, s / 5);
    for (const auto& shot : widget_shots::ShootAtFontSizes(*window, "r40e-test-window"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
    TTesvalR40TestHelpForm help(nullptr);
    for (const auto& shot : widget_shots::ShootAtFontSizes(help, "r40e-test-help"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}
