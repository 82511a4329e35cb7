#include <gtest/gtest.h>

#include <QApplication>
#include <QLineSeries>
#include <algorithm>

#include "base/FormatSettings.h"
#include "base/ui/LongSeries.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "exercise/frame/ui/BaseTestForm.h"
#include "exercise/frame/ui/BorgsIndexForm.h"
#include "support/RecordingPrompts.h"
#include "support/ScopedSettings.h"
#include "support/TempDir.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/WidgetShots.h"

namespace {

// A run window without a test kind: the base's display and arrangement alone.
class ProbeRunWindow : public TBaseTestForm {
public:
    explicit ProbeRunWindow(WindowContext& context) : TBaseTestForm(context, Variant::Plain) {}

    using TBaseTestForm::AddChartPoints;
    using TBaseTestForm::AddHeartRateRow;
    using TBaseTestForm::ArrangeToolWindows;
    using TBaseTestForm::DrawMaxHrLines;
    using TBaseTestForm::HideBorgPanel;
    using TBaseTestForm::HideMetronome;
    using TBaseTestForm::HideTagWindow;
    using TBaseTestForm::ShowBorgPanel;
    using TBaseTestForm::ShowSample;
    using TBaseTestForm::personData_;
    using TBaseTestForm::workload_;

    Test* CurrentTest() const override { return nullptr; }

protected:
    std::string GetTableName() override { return "TesvalR60WHOTests"; }
    bool StartTest() override { return false; }
    bool StopTest() override { return true; }
    void OnTestTick() override {}
    bool PrepareTest() override { return true; }
    bool OpenAnalysis() override { return false; }
    bool SaveTest() override { return false; }
    void UpdateCaption() override {}
    void PollBike() override {}
};

class BaseRunWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        WindowContext context = main.Context();
        window = std::make_unique<ProbeRunWindow>(context);
    }

    QString Cell(int row, int column) const {
        const QTableWidgetItem* item = window->HrProgressStringGrid->item(row, column);
        return item ? item->text() : QString();
    }

    ScopedSettings settings;
    FakeMainWindow main;
    std::unique_ptr<ProbeRunWindow> window;
};

}  // namespace

TEST(BaseRunWindowTexts, FormatTimeWritesHoursOnlyFromOneHourOn) {
    EXPECT_EQ(TBaseTestForm::FormatTime(0), "00:00");
    EXPECT_EQ(TBaseTestForm::FormatTime(75), "01:15");
    EXPECT_EQ(TBaseTestForm::FormatTime(3599), "59:59");
    EXPECT_EQ(TBaseTestForm::FormatTime(3725), "01:02:05");
}

TEST(BaseRunWindowTexts, TimeAxisShowsWholeMinutesOnly) {
    EXPECT_EQ(TBaseTestForm::TimeAxisLabel(0), "0");
    EXPECT_EQ(TBaseTestForm::TimeAxisLabel(120), "1");
    EXPECT_EQ(TBaseTestForm::TimeAxisLabel(1200), "10");
    EXPECT_EQ(TBaseTestForm::TimeAxisLabel(1201), "");
    EXPECT_EQ(TBaseTestForm::TimeAxisLabel(60), "");
}

TEST(BaseRunWindowTexts, SentencesAreAppendedWithOneFullStop) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"", "S"}, {"Good.", "Good. S"}, {"Good", "Good. S"}};
    for (const auto& c : cases) {
        std::string info = c.before;
        TBaseTestForm::AppendSentence(info, "S");
        EXPECT_EQ(info, c.after) << c.before;
    }
}

TEST(BaseRunWindowTexts, CooldownSentenceCarriesTheLiteralTheAnalysisLooksFor) {
    ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    EXPECT_NE(TextCtrl::Instance().GetText("BaseTestForm", "_CooldownOn").find("Cool Down on."), std::string::npos);
}

TEST_F(BaseRunWindowTest, MinuteRowsShowTheWholeMinuteAndTheGridGrows) {
    window->FormShow();
    window->AddHeartRateRow(61, 120);
    window->AddHeartRateRow(121, 125);
    window->AddHeartRateRow(60, 130);
    EXPECT_EQ(Cell(1, 0), "01:00");
    EXPECT_EQ(Cell(2, 0), "02:00");
    EXPECT_EQ(Cell(3, 0), "01:00");
    EXPECT_EQ(Cell(1, 1), "120");
    EXPECT_EQ(window->HrProgressStringGrid->rowCount(), 6);
    window->AddHeartRateRow(240, 131);
    window->AddHeartRateRow(300, 132);
    EXPECT_EQ(window->HrProgressStringGrid->rowCount(), 6);
    window->AddHeartRateRow(360, 133);
    EXPECT_EQ(window->HrProgressStringGrid->rowCount(), 7);
    EXPECT_EQ(Cell(6, 0), "06:00");
}

TEST_F(BaseRunWindowTest, ChartScrollsFirstAtSevenHundredElevenPoints) {
    for (unsigned i = 0; i < 710; ++i) window->AddChartPoints(i / 2, 60, 120, 100, 0, false);
    EXPECT_EQ(window->TimeAxisMin(), 0);
    EXPECT_EQ(window->TimeAxisMax(), 720);
    window->AddChartPoints(355, 60, 120, 100, 0, false);
    EXPECT_EQ(window->TimeAxisMin(), 1);
    EXPECT_EQ(window->TimeAxisMax(), 721);
    const QList<QPointF> workload = chart_kit::LongSeriesPoints(*window->WorkloadSeries);
    EXPECT_EQ(workload.size(), 711);
    EXPECT_EQ(workload.at(710).x(), 710.0);
}

TEST_F(BaseRunWindowTest, ALongRunHandsItsChartOnlyThePointsOfItsTimeWindow) {
    for (unsigned i = 0; i < 3000; ++i) window->AddChartPoints(i / 2, 60, 120 + i % 40, 100, 0, false);
    const double from = window->TimeAxisMin(), to = window->TimeAxisMax();
    ASSERT_GT(from, 0);
    for (QLineSeries* series : {window->HeartRateSeries, window->RpmSeries, window->WorkloadSeries}) {
        const QList<QPointF> all = chart_kit::LongSeriesPoints(*series);
        EXPECT_EQ(all.size(), 3000);
        const auto inWindow = std::count_if(all.begin(), all.end(),
                                            [&](const QPointF& p) { return p.x() >= from && p.x() <= to; });
        const QList<QPointF> drawn = series->points();
        ASSERT_GE(drawn.size(), 2);
        EXPECT_LE(drawn.size(), inWindow + 2);
        // One point left of the window carries the line to its edge.
        EXPECT_LT(drawn.front().x(), from);
        EXPECT_GE(drawn.at(1).x(), from);
        EXPECT_EQ(drawn.back(), all.back());
    }
}

TEST_F(BaseRunWindowTest, WorkloadLabelFollowsTheModeAndTheProgramsSeparator) {
    FormatSettings& fs = FormatSettings::Process();
    const char separator = fs.DecimalSeparator;
    fs.DecimalSeparator = ',';
    const struct {
        unsigned workload;
        int mode;
        bool servoOff;
        const char* shown;
    } cases[] = {
        {125, 2, false, "12,5"}, {120, 2, false, "12,0"}, {150, 0, false, "150"},
        {150, 0, true, "77"},    {150, 1, true, "33"},    {42, 3, false, "42"},
    };
    for (const auto& c : cases) {
        window->workload_ = c.workload;
        window->ShowSample(60, 120, 77, 33, 10, c.mode, false, c.servoOff);
        EXPECT_EQ(window->AdjustedWorkloadLabel->text().toStdString(), c.shown) << c.workload << " mode " << c.mode;
    }
    fs.DecimalSeparator = separator;
    EXPECT_EQ(window->TimeLabel->text(), "00:10");
}

TEST_F(BaseRunWindowTest, BorgPromptNeverAtSecondZeroNorInTheCooldown) {
    window->FormShow();
    window->StartSpeedButton->setEnabled(false);
    const struct {
        unsigned second;
        bool cooldown;
        bool prompts;
    } cases[] = {{0, false, false}, {60, true, false}, {59, false, false}, {120, false, true}};
    for (const auto& c : cases) {
        window->BorgPanel()->CancelPrompt();
        window->ShowSample(60, 120, 0, 0, c.second, 0, c.cooldown, false);
        EXPECT_EQ(window->BorgPanel()->IsPrompting(), c.prompts) << c.second;
    }
}

TEST_F(BaseRunWindowTest, LeftPanelClosesAndTheWindowNarrowsOnceWhenNoToolWindowIsShown) {
    window->show();
    window->HideMetronome();
    window->HideBorgPanel();
    window->HideTagWindow();
    const int before = window->width();
    const int panel = window->LeftPanel->width();
    EXPECT_GE(panel, TBaseTestForm::kToolPanelWidth);
    window->ArrangeToolWindows();
    EXPECT_TRUE(window->LeftPanel->isHidden());
    EXPECT_EQ(window->width(), before - panel);
    window->ArrangeToolWindows();
    EXPECT_EQ(window->width(), before - panel) << "only the first time";

    window->ShowBorgPanel();
    window->ArrangeToolWindows();
    QApplication::processEvents();
    EXPECT_FALSE(window->LeftPanel->isHidden());
    EXPECT_GE(window->LeftPanel->width(), TBaseTestForm::kToolPanelWidth);
}

TEST_F(BaseRunWindowTest, MaximalHeartRateLinesAreLabelledAtAFifthOfTheTimeAxis) {
    window->personData_.MaxHr = 180;
    window->DrawMaxHrLines();
    ASSERT_EQ(window->MaxHRSeries->count(), 4);
    EXPECT_EQ(window->MaxHRSeries->at(1), QPointF(144, 180));
    EXPECT_EQ(window->MaxHRSeries->at(3), QPointF(720, 180));
    EXPECT_EQ(TBaseTestForm::LineLabel(window->MaxHRSeries), TextCtrl::Instance().GetText("BaseTestForm", "_MaxHR"));
    EXPECT_EQ(window->SeventyFiveMaxHRSeries->at(1), QPointF(144, 135));
    EXPECT_EQ(TBaseTestForm::LineLabel(window->SeventyFiveMaxHRSeries),
              TextCtrl::Instance().GetText("BaseTestForm", "_75PercentMaxHR"));
}

TEST_F(BaseRunWindowTest, HelpOpensTheManualOfTheProgramFolderAndSaysWhenItIsMissing) {
    RecordingPrompts prompts;
    window->HelpToolButtonClick();
    ASSERT_EQ(main.shell.opened.size(), 1u);
    EXPECT_NE(main.shell.opened[0].find("Tesval Manual.pdf"), std::string::npos);
    EXPECT_TRUE(prompts.Texts().empty());
    main.shell.answer = ShellOpener::kFileNotFound;
    window->HelpToolButtonClick();
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{TextCtrl::Instance().GetText("BaseTestForm", "_ManualNotFound")});
}

TEST_F(BaseRunWindowTest, CaptionsFitAtNineAndTwelvePoints) {
    window->FormShow();
    for (const auto& shot : widget_shots::ShootAtFontSizes(*window, "base-run-window", QSize(842, 582)))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}
