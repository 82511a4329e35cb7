/*
 * Opens the PWC analysis window on a recorded test and checks what its fields, grid, charts, tags,
 * signals, clipboard text and report show. The fixture prepares a person and a test in memory; a
 * test case adjusts them and then calls Open, which builds the window from them and the data
 * manager. Cases about tags and signals first add the test to the store, act through the window's
 * buttons and menu items, and open it again to see what was kept. The shared report type setting
 * is put back after each case.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>

#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "config/Settings.h"
#include "data/IxoLastObject.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ResultGap.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/pwc/PWCAnalyze.h"
#include "exercise/pwc/ui/PWCAnalyzeForm.h"
#include "support/AnalysisStore.h"
#include "support/AnalyzeFixture.h"
#include "support/ui/AnalysisWindowInput.h"
#include "support/ui/FakePrinters.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/WidgetShots.h"

namespace {

using Samples = std::vector<TestParams::TestData>;

// Seconds 0 to last, newest first: the heart rate climbs 1 bpm per 5 s from
// 100, the power stays at `watts`.
Samples RecordedPwcTest(int last, int watts = 100) {
    Samples samples;
    // Integer division keeps the heart rate for 5 s at a time: 120 to 124 s read 124 bpm. The rpm
    // goes round 60, 61, 62, so neighbouring rows differ.
    for (int s = last; s >= 0; --s) samples.push_back({s, 100 + s / 5, watts, 0, 60 + s % 3});
    return samples;
}

// The same heart rates, the power braked as the protocol raised it: 50 W and
// 25 W more every 120 s, from the second after each stage's end.
Samples RecordedPwcRun(int last) {
    Samples samples = RecordedPwcTest(last);
    // Seconds 0 to 120 get 50 W and 121 to 240 get 75 W; second 725 is in the seventh stage, 724 /
    // 120 = 6, and gets 200 W.
    for (auto& sample : samples) sample.Power = 50 + 25 * ((std::max(sample.Second, 1) - 1) / 120);
    return samples;
}

class PwcAnalyzeWindow : public AnalyzeFixture {
protected:
    void SetUp() override {
        AnalyzeFixture::SetUp();
        person.FirstName = "Eva";
        person.LastName = "Lund";
        person.Height = 180;
        // Grams here, while the test's own PersonWeight below is in kilograms.
        person.Weight = 80000;
        test = NewTest<CIxoPWC>(eva, "pwc");
        // The test points at the fixture's person, so later changes to `person` reach windows
        // opened after them.
        test.Person = &person;
        // The 0.3 s are below what the texts show, 9:07:03, but remain part of the time that the
        // tag and signal helpers look the test up by.
        test.Created = DateTime::EncodeDate(2024, 3, 5) + DateTime::EncodeTime(9, 7, 3) + 0.3 / 86400;
        test.TimePeriod = 120;
        test.StartWatt = 50;
        test.IncreaseWatt = 25;
        test.HRLimit = 150;
        test.PersonWeight = 80.0;
        test.MaxHeartRate = 185;
        test.Recorded = 1;
        test.Data = RecordedPwcTest(240);
        // The settings are one shared instance, so a changed report type would carry over into
        // other tests.
        savedReportType = Settings::Instance().ReportType;
    }
    void TearDown() override {
        // The window works with the data manager, the test and the main window, so it goes before
        // the base fixture is taken down.
        window.reset();
        Settings::Instance().ReportType = savedReportType;
        AnalyzeFixture::TearDown();
    }
    TPWCAnalyzeForm& Open(bool metric = true) {
        // The new window is built before the assignment destroys an old one. Cases that check what
        // was stored therefore reset `window` first, so that the old one is gone before the new
        // one loads.
        window = std::make_unique<TPWCAnalyzeForm>(test, metric, &main, nullptr, *m);
        return *window;
    }
    // Column first, then row; row 0 is the header, so second s stands in row s + 1. Needs an open
    // window.
    std::string Cell(int column, int row) const { return grid_cells::Cell(*window->TestDataStringGrid, column, row); }
    std::string Text(QLineEdit* edit) const { return edit->text().toStdString(); }
    void StoreSignal(const std::string& name, std::vector<double> values) {
        analysis_store::StoreSignal(*m, test.Created, TestKindOf<CIxoPWC>::table, name, std::move(values));
    }
    std::vector<std::string> StoredTags() {
        return analysis_store::StoredTags(*m, test.Created, TestKindOf<CIxoPWC>::table);
    }
    void SaveTag(int position, const QString& text) { analysis_window::SaveTag(*window, position, text); }
    // Gives an empty list for a series that is not an XY series, such as an area series. For the
    // cooldown area pass its upper series, or a check for no points would hold whatever is drawn.
    static std::vector<QPointF> PointsOf(QAbstractSeries* series) {
        if (auto* xy = qobject_cast<QXYSeries*>(series)) {
            const auto points = xy->points();
            return {points.begin(), points.end()};
        }
        return {};
    }

    CIxoPWC test;
    FakeMainWindow main;
    std::unique_ptr<TPWCAnalyzeForm> window;
    int savedReportType = 0;
};

TEST_F(PwcAnalyzeWindow, ShowsTheResultsAndParametersOnTheAnalyzePage) {
    TPWCAnalyzeForm& w = Open();
    EXPECT_EQ(w.AnalyzePageControl->currentWidget(), w.AnalyzeTabSheet);
    // 25 W x (150 - 122) / (146 - 122) + 50 W, from the stages' 15-second means
    EXPECT_EQ(Text(w.VO2lminEdit), "79,17");
    // 79.17 W / 80 kg.
    EXPECT_EQ(Text(w.VO2mlkgminEdit), "0,99");
    EXPECT_EQ(Text(w.StartWattEdit), "50");
    EXPECT_EQ(Text(w.IncreaseWattEdit), "25");
    EXPECT_EQ(Text(w.TimePeriodEdit), "120");
    EXPECT_EQ(Text(w.HRLimitEdit), "150");
    // The parameters describe a finished test, so they can be read here but not edited.
    EXPECT_FALSE(w.TestParametersGroupBox->isEnabled());
    EXPECT_EQ(w.StartWattEdit->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(w.TestSIGroupBox->isHidden());
    EXPECT_TRUE(w.ClassifyEdit->isHidden());
    EXPECT_EQ(Text(w.TestTypeEdit), "PWC 150");
    EXPECT_EQ(Text(w.DateOfTestEdit), "5.3.2024  9:07:03");
    EXPECT_EQ(w.windowTitle().toStdString(), "PWC 150 Analysis - Eva Lund, 5.3.2024  9:07:03");
    EXPECT_EQ(w.findChild<QLabel*>("MaxVOLMINLabel")->text().toStdString(), "PWC 150 [Watt]:");
    EXPECT_EQ(w.findChild<QLabel*>("MaximalVO2mlkgminLabel")->text().toStdString(), "PWC 150 / Kg [Watt/kg]:");
    const auto used = m->GetLastUsedObjects(1);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]->ReferenceID, 5);
}

TEST_F(PwcAnalyzeWindow, AnotherTargetNamesItselfEverywhere) {
    // Must be set before Open, which makes the titles and the target line.
    test.HRLimit = 170;
    TPWCAnalyzeForm& w = Open();
    EXPECT_EQ(Text(w.TestTypeEdit), "PWC 170");
    EXPECT_EQ(Text(w.HRLimitEdit), "170");
    EXPECT_EQ(w.findChild<QLabel*>("MaxVOLMINLabel")->text().toStdString(), "PWC 170 [Watt]:");
    EXPECT_EQ(w.findChild<QLabel*>("MaximalVO2mlkgminLabel")->text().toStdString(), "PWC 170 / Kg [Watt/kg]:");
    EXPECT_EQ(PointsOf(w.PWCSeries).front().y(), 170);
}

TEST_F(PwcAnalyzeWindow, GridRowsHoldTheSamplesOldestFirstWithPowerInKpm) {
    TPWCAnalyzeForm& w = Open();
    // 241 samples, seconds 0 to 240, and the header row.
    EXPECT_EQ(grid_cells::RowCount(*w.TestDataStringGrid), 242);
    EXPECT_EQ(Cell(0, 1), "0");
    EXPECT_EQ(Cell(1, 1), "100");
    // Row 2 is second 1, with 60 + 1 rpm.
    EXPECT_EQ(Cell(2, 2), "61");
    EXPECT_EQ(Cell(3, 1), "600");
    EXPECT_EQ(Cell(0, 241), "240");
    EXPECT_EQ(Cell(3, 0), "Power (kpm/min)");
    EXPECT_EQ(Cell(4, 0), "Tag");
    // 100 W is 600 kpm/min, and the axis ends at the next hundred above that.
    EXPECT_EQ(w.TestChartRightAxis()->max(), 700);
    EXPECT_EQ(w.TagUpDown->maximum(), 240);
}

TEST_F(PwcAnalyzeWindow, UsUnitsConvertForShowingOnlyAndTheCacheKeepsGrams) {
    TPWCAnalyzeForm& w = Open(false);
    EXPECT_EQ(Text(w.HeightEdit), "5'10''");
    EXPECT_EQ(Text(w.WeightEdit), "176");
    EXPECT_EQ(w.BuildReport().Parameter("Weight"), "176,211453744493");
    // A second window on the same person must show the same weight: had the first written its
    // pounds back, this one would convert them again.
    TPWCAnalyzeForm second(test, false, &main, nullptr, *m);
    EXPECT_EQ(Text(second.WeightEdit), "176");
    EXPECT_EQ(person.Weight, 80000);
    EXPECT_EQ(test.PersonWeight, 80.0);

    person.Weight = 80500;
    TPWCAnalyzeForm metric(test, true, &main, nullptr, *m);
    // 80500 g show as 80, since the fraction is dropped.
    EXPECT_EQ(Text(metric.WeightEdit), "80");
    EXPECT_EQ(Text(metric.HeightEdit), "180");
}

TEST_F(PwcAnalyzeWindow, ChartsDrawTheTargetTheCooldownAndThePowerAxis) {
    // Power in stairs, so that the samples agree with the protocol the workload curve follows.
    test.Data = RecordedPwcRun(725);
    test.AdditionalInfo = "Cool Down on.";
    TPWCAnalyzeForm& w = Open();
    const auto pwcLine = PointsOf(w.PWCSeries);
    ASSERT_EQ(pwcLine.size(), 2u);
    // The target line ends 10 s after the last sample at 725 s.
    EXPECT_EQ(pwcLine[1], QPointF(735, 150));
    EXPECT_EQ(PointsOf(w.PWCValueSeries), std::vector<QPointF>{QPointF(725.0 / 9, 150)});
    EXPECT_EQ(w.AnalyzeChartTimeMax(), 725);
    EXPECT_EQ(w.AnalyzeChartLeftAxis()->min(), 60);
    EXPECT_EQ(w.AnalyzeChartLeftAxis()->max(), 190);
    EXPECT_EQ(w.AnalyzeChartRightAxis()->max(), 1300);
    // One point for each second from 0 to 725, while the next series has only 72 for the same
    // time.
    EXPECT_EQ(PointsOf(w.AnalyzeActualHRSeries).size(), 726u);
    EXPECT_EQ(PointsOf(w.AnalyzeHRSeries).size(), 72u);
    // Six whole stages of 120 s fit into 725 s, so the curve ends at 200 W.
    EXPECT_EQ(PointsOf(w.WorkloadSeries).back().y(), 50 + 6 * 25);
    const auto area = PointsOf(w.CooldownSeries->upperSeries());
    ASSERT_EQ(area.size(), 2u);
    // The area starts at the last whole minute, 12 x 60 s, and ends at the last sample.
    EXPECT_EQ(area[0].x(), 720);
    EXPECT_EQ(area[1].x(), 725);
    // The window is shown and its events are run before the legend is read, here and for the
    // second window, so both markers are compared in the same state.
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.TestChartChart()->legend()->markers(w.CooldownSeries).front()->isVisible());

    // Without the words in the info text there is no cooldown: the area has no points and its
    // legend entry is hidden too.
    test.AdditionalInfo.clear();
    TPWCAnalyzeForm without(test, true, &main, nullptr, *m);
    EXPECT_TRUE(PointsOf(without.CooldownSeries->upperSeries()).empty());
    without.show();
    QApplication::processEvents();
    EXPECT_FALSE(without.TestChartChart()->legend()->markers(without.CooldownSeries).front()->isVisible());
}

TEST_F(PwcAnalyzeWindow, AxisLabelsCountMinutesAndZoomNarrowsBothVerticalAxes) {
    TPWCAnalyzeForm& w = Open();
    EXPECT_EQ(w.TestChartAxisLabel(60), "1");
    EXPECT_EQ(w.TestChartAxisLabel(120), "2");
    // The test chart labels whole minutes only, so 2.5 minutes stay blank. The analyze chart's
    // function below cuts down instead: 90 s gives 1.
    EXPECT_EQ(w.TestChartAxisLabel(150), "");
    EXPECT_EQ(w.AnalyzeChartLabels(), (QStringList{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(analyze_frame::AnalyzeChartAxisLabel(90), "1");
    EXPECT_EQ(analyze_frame::AnalyzeChartAxisLabel(150.5), "2");
    // The plot area gets its real size only from the layout of a shown window, and the zoom
    // rectangle is taken from it.
    w.resize(900, 650);
    w.show();
    QApplication::processEvents();
    const QRectF plot = w.AnalyzeChart->chart()->plotArea();
    // Full width and the middle half of the height, so each vertical axis loses a quarter at both
    // ends: 60 to 190 becomes 92.5 to 157.5.
    w.AnalyzeChartZoom(QRectF(plot.left(), plot.top() + plot.height() / 4, plot.width(), plot.height() / 2));
    EXPECT_NEAR(w.AnalyzeChartLeftAxis()->min(), 60 + 130 / 4.0, 1);
    EXPECT_NEAR(w.AnalyzeChartLeftAxis()->max(), 190 - 130 / 4.0, 1);
    // A quarter and three quarters of 1300. This axis does not follow the power peak: at the same
    // 100 W the test chart's right axis ends at 700. The tolerances leave room for whole pixels.
    EXPECT_NEAR(w.AnalyzeChartRightAxis()->min(), 325, 10);
    EXPECT_NEAR(w.AnalyzeChartRightAxis()->max(), 975, 10);
}

TEST_F(PwcAnalyzeWindow, WithoutAStagePeriodOnlyTheTargetIsDrawn) {
    // Without a stage length the samples give no curves, though they are still there. The right
    // axis falls back to 100, and the target line and its marker remain.
    test.TimePeriod = 0;
    TPWCAnalyzeForm& w = Open();
    EXPECT_TRUE(PointsOf(w.HeartRateSeries).empty());
    EXPECT_TRUE(PointsOf(w.AnalyzeActualHRSeries).empty());
    EXPECT_EQ(w.TestChartRightAxis()->max(), 100);
    EXPECT_EQ(PointsOf(w.PWCSeries).size(), 2u);
    EXPECT_EQ(PointsOf(w.PWCValueSeries).size(), 1u);
}

TEST_F(PwcAnalyzeWindow, ATestWithoutSamplesOpensWithoutSignalImport) {
    test.Data.clear();
    test.BorgOn = false;
    TPWCAnalyzeForm& w = Open();
    EXPECT_FALSE(w.AddSignalItem->isEnabled());
    EXPECT_EQ(Text(w.VO2lminEdit), "\u2013") << "no value, and no 0 for it";
    EXPECT_EQ(w.ResultNoteLabel->text().toStdString(), ResultGapText(ResultGap::TooFewPwcStages));
    // The axis length used when there is no last sample to take it from.
    EXPECT_EQ(w.AnalyzeChartTimeMax(), 25);
    EXPECT_EQ(PointsOf(w.PWCSeries).size(), 2u);
    EXPECT_TRUE(w.BorgsIndexGroupBox->isHidden());
    // Called directly, as the disabled menu item would not fire. The handler itself must add
    // nothing either.
    w.AddSignalItemClick();
    EXPECT_EQ(w.Analysis().Signals.size(), 0u);
}

TEST_F(PwcAnalyzeWindow, TheClipboardHoldsEverySample) {
    // Three samples are enough to check the header, the order and the last row: second 2 has 62
    // rpm and still 100 bpm, as 2 / 5 is 0.
    test.Data = RecordedPwcTest(2);
    TPWCAnalyzeForm& w = Open();
    ASSERT_TRUE(w.CopyToClipboard());
    const std::string text = QApplication::clipboard()->text().toStdString();
    EXPECT_NE(text.find("\t[s]\t[bpm]\t[rpm]\t[kpm/min]\n2024-03-05\t0\t100\t60\t600\n"), std::string::npos);
    EXPECT_NE(text.find("2024-03-05\t2\t100\t62\t600\n"), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST_F(PwcAnalyzeWindow, TheReportHasTheGraphPageOnlyWhenAsked) {
    Settings::Instance().ReportType = 0;
    TPWCAnalyzeForm& w = Open();
    report::Report standard = w.BuildReport();
    EXPECT_EQ(standard.Name(), "PWCAnalyze");
    EXPECT_EQ(standard.PageCount(), 1);
    EXPECT_EQ(standard.Parameter("ResultsWatt"), Format::Float(w.Analysis().PWC));
    // The setting is read when the report is built, not when the window opens: the same window now
    // gives two pages.
    Settings::Instance().ReportType = 1;
    report::Report withGraph = w.BuildReport();
    ASSERT_EQ(withGraph.PageCount(), 2);
    EXPECT_NE(withGraph.FindPage("TestGraphPage"), nullptr);
}

TEST_F(PwcAnalyzeWindow, SavingTwiceKeepsOneStoredTagAndRemoveDeletesIt) {
    // The test goes into the store first, so that the tags have a stored test to belong to.
    ASSERT_TRUE(m->AddPWCTest(&test, false));
    Open();
    SaveTag(120, "first\r\nline");
    // The line break becomes a single space, and the tag is stored under its second.
    EXPECT_EQ(StoredTags(), std::vector<std::string>{"120:first line"});
    EXPECT_EQ(Cell(4, 121), "first line");
    EXPECT_FALSE(window->SaveBitBtn->isEnabled());
    EXPECT_TRUE(window->RemoveBitBtn->isEnabled());
    // A second tag at the same second replaces the first, in the store as well as in the grid.
    SaveTag(120, "second");
    // The next window can know the tag only from the store.
    window.reset();
    Open();
    EXPECT_EQ(StoredTags(), std::vector<std::string>{"120:second"});
    EXPECT_EQ(Cell(4, 121), "second");
    ASSERT_EQ(window->TagSeries->Count(), 1);
    // The tag sits on the heart rate curve: second 120 has 100 + 120 / 5 = 124 bpm.
    EXPECT_EQ(window->TagSeries->Point(0), QPointF(120, 124));

    window->TagUpDown->setValue(60);
    // Runs the handler itself, because click() does nothing on a disabled button.
    window->RemoveBitBtnClick();
    EXPECT_EQ(StoredTags().size(), 1u) << "nothing at a free second";
    window->TagUpDown->setValue(120);
    window->RemoveBitBtn->click();
    EXPECT_TRUE(StoredTags().empty());
    EXPECT_EQ(Cell(4, 121), "");
    EXPECT_FALSE(window->SaveBitBtn->isEnabled());
    EXPECT_FALSE(window->RemoveBitBtn->isEnabled());
}

TEST_F(PwcAnalyzeWindow, SignalsAddAColumnAMenuItemAndASeriesAndDeleteAgain) {
    ASSERT_TRUE(m->AddPWCTest(&test, false));
    TPWCAnalyzeForm& w = Open();
    // Stands in for the dialog. False means that nothing was added, so the grid keeps its five
    // columns.
    w.SetAddSignalDialog([](QWidget*, int, const std::string&, double) { return false; });
    w.AddSignalItemClick();
    EXPECT_EQ(w.TestDataStringGrid->columnCount(), 5);

    int seconds = -1;
    double created = 0;
    // This one stores a signal as the real dialog would be expected to and returns whether that
    // worked; the window then shows it. It also notes what it was given: the last sample's second
    // and the test's creation time.
    w.SetAddSignalDialog([&](QWidget*, int testSeconds, const std::string& table, double testCreated) {
        seconds = testSeconds;
        created = testCreated;
        TestSignal signal;
        signal.TestCreated = testCreated;
        signal.TableName = table;
        signal.SignalName = "Lactate";
        signal.Data = {1.5, 2.25};
        return m->AddSignal(signal);
    });
    w.AddSignalItemClick();
    EXPECT_EQ(seconds, 240);
    EXPECT_EQ(created, test.Created);
    EXPECT_EQ(w.TestDataStringGrid->columnCount(), 6);
    EXPECT_EQ(Cell(5, 0), "Lactate");
    // The values count from second 0, so 2.25 belongs to second 1, which is row 2.
    EXPECT_EQ(Cell(5, 2), "2,25");
    EXPECT_EQ(w.DeleteSignalsItem->actions().size(), 1);
    ASSERT_EQ(w.SignalSeries().size(), 1u);
    EXPECT_EQ(w.SignalSeries()[0]->color(), QColor(0x00, 0x80, 0x80));
    // Showing the new signal must not convert or change the weight again.
    EXPECT_EQ(Text(w.WeightEdit), "80");
    EXPECT_EQ(person.Weight, 80000);

    // `w` refers to the window destroyed here; from now on only `reopened` may be used. It finds
    // the signal in the store.
    window.reset();
    TPWCAnalyzeForm& reopened = Open();
    ASSERT_EQ(reopened.Analysis().Signals.size(), 1u);
    reopened.DeleteSignalsItem->actions()[0]->trigger();
    EXPECT_EQ(reopened.TestDataStringGrid->columnCount(), 5);
    EXPECT_TRUE(reopened.SignalSeries().empty());
    // With the last signal deleted, its column, its series and the menu for deleting go too.
    EXPECT_FALSE(reopened.DeleteSignalsItem->isEnabled());
}

TEST_F(PwcAnalyzeWindow, CaptionsFitAtNineAndTwelvePoints) {
    Open();
    // The message is built only when the check fails, so `front()` is not called on an empty list.
    for (const auto& shot : widget_shots::ShootAtFontSizes(*window, "PWCAnalyzeForm"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

}  // namespace
