/*
 * Exercises the newer and the older analysis window of a manual test by opening them on a prepared
 * record and reading their widgets, chart series, report and clipboard text. The fixture fills one
 * record with 126 samples; a case alters that record, the stored tags and signals or the global
 * settings, and then opens a window, because the window takes its contents from them. Several
 * cases call ShowTest again to prove that a refill gives the same result as the first fill. The
 * settings are shared by the whole process, so the fixture puts the ones it changes back
 * afterwards.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QValueAxis>
#include <algorithm>

#include "base/DateTime.h"
#include "config/Settings.h"
#include "data/IxoLastObject.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/ResultGap.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/manual/ManualAnalyze.h"
#include "exercise/manual/ui/ManualAnalyzeForm.h"
#include "exercise/manual/ui/NewManualAnalyzeForm.h"
#include "support/AnalysisStore.h"
#include "support/AnalyzeFixture.h"
#include "support/TextLines.h"
#include "support/ui/FakePrinters.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/WidgetShots.h"

namespace {

using Samples = std::vector<TestParams::TestData>;

// n samples newest first, seconds n-1 down to 0: heart rate 100 + second mod 50,
// power 1 W, so that no power curve pushes a workload axis wider.
Samples Recorded(int n, int watts = 1) {
    Samples samples;
    // With n = 126 the newest sample is second 125 with 100 + 25 = 125 bpm, which is why 125 turns
    // up as the final heart rate in the cases below. The rpm cycles through 60, 61 and 62.
    for (int s = n - 1; s >= 0; --s) samples.push_back({s, 100 + s % 50, watts, 0, 60 + s % 3});
    return samples;
}

// The breaks stay on the lines so that the cases can tell a head line ending in \n from a sample
// line ending in \r\n.
std::vector<std::string> Lines(const std::string& text) { return LinesKeepingBreaks(text); }

// Holds the record under test and the one window open at a time, newer or older, behind their
// common base type, so that a case can run the same checks on both.
class ManualAnalysisWindowTest : public AnalyzeFixture {
protected:
    void SetUp() override {
        AnalyzeFixture::SetUp();
        person.FirstName = "Eva";
        person.LastName = "Lund";
        person.Height = 180;
        // In grams, whereas PersonWeight below is in kilograms; both stand for 75.5 kg, and the
        // pound case expects the same 166 from each.
        person.Weight = 75500;
        test = NewTest<CIxoManual>(eva, "manual");
        test.Person = &person;
        test.Created = DateTime::EncodeDate(2015, 3, 5) + DateTime::EncodeTime(14, 7, 9);
        test.PersonWeight = 75.5;
        test.MaxHeartRate = 185;
        test.KCal = 7;
        test.Distance = 12345;
        test.Recorded = 1;
        test.Data = Recorded(126);
        // One entry per sample but in the opposite order: the workload list starts at the oldest
        // second, the samples at the newest.
        test.WorkloadInfo = std::vector<int32_t>(126, 100);
        // Saved before a case can change them, for TearDown to restore.
        savedReportType = Settings::Instance().ReportType;
        savedFlywheel = Settings::Instance().GetFlywheelMax();
    }
    void TearDown() override {
        // The window goes first, while the store it was given a reference to is still there; the
        // base class is torn down last.
        window.reset();
        Settings::Instance().ReportType = savedReportType;
        Settings::Instance().SetFlywheelMax(savedFlywheel);
        AnalyzeFixture::TearDown();
    }
    // Replaces the window opened before. A reference returned by an earlier call dangles
    // afterwards, so a case must not go on using it.
    ManualAnalysisWindow& Open(bool metric = true) {
        window = std::make_unique<TNewManualAnalyzeForm>(test, metric, &main, nullptr, *m);
        return *window;
    }
    // Shares the window slot with Open, so opening one kind closes the other.
    ManualAnalysisWindow& OpenOlder(bool metric = true) {
        window = std::make_unique<TManualAnalyzeForm>(test, metric, &main, nullptr, *m);
        return *window;
    }
    // Column comes first, then row. Row 0 is the header, so in a recording without gaps the sample
    // of second s stands in row s + 1.
    std::string Cell(int column, int row) const { return grid_cells::Cell(*window->TestDataStringGrid, column, row); }
    static std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }
    // Tags are filed under the record's creation time and a table name; passing another table
    // stores a tag that belongs to a different kind of test at the same moment.
    void StoreTag(int second, const std::string& info, const char* table = TestKindOf<CIxoManual>::table) {
        analysis_store::StoreTag(*m, test.Created, table, second, info);
    }
    // The values count from the first sample on: value i lands in row i + 1 of the signal's
    // column.
    void StoreSignal(const std::string& name, std::vector<double> values) {
        analysis_store::StoreSignal(*m, test.Created, TestKindOf<CIxoManual>::table, name, std::move(values));
    }
    std::string Clipboard() {
        EXPECT_TRUE(window->CopyToClipboard());
        return QApplication::clipboard()->text().toStdString();
    }

    CIxoManual test;
    FakeMainWindow main;
    std::unique_ptr<ManualAnalysisWindow> window;
    int savedReportType = 0;
    int savedFlywheel = 7;
};

TEST_F(ManualAnalysisWindowTest, ShowsTheTestItsProtocolParametersAndTheWorkloadOfItsMode) {
    ManualAnalysisWindow& w = Open();
    EXPECT_EQ(w.windowTitle().toStdString(), "Manual Test Analysis - Eva Lund 5.3.2015 14:07:09");
    EXPECT_EQ(Text(w.TestTypeEdit), "Manual");
    EXPECT_EQ(Text(w.DateOfTestEdit), "5.3.2015 14:07:09");
    // The seconds run from 0 to 125, and 125 s are 2 min 5 s: the digits after the comma are
    // seconds, not a fraction of a minute.
    EXPECT_EQ(Text(w.TestLenghtEdit), "2,05");
    EXPECT_EQ(Text(w.FinalHREdit), "125");
    EXPECT_EQ(Text(w.KcalEdit), "7");
    EXPECT_EQ(Text(w.DistanceEdit), "12,34");
    // The stored maximum, not the highest reading, which is 149 in these samples.
    EXPECT_EQ(Text(w.TestMaxHREdit), "185");
    EXPECT_FALSE(w.ProtPramsGroupBox->isEnabled());
    EXPECT_EQ(w.ProtPramsGroupBox->title().toStdString(), "Protocol Parameters");
    EXPECT_EQ(w.findChild<QLabel*>("TestLenghtLabel")->text().toStdString(), "Test Length [min]:");
    EXPECT_TRUE(w.TestResultsGroupBox->isHidden());

    EXPECT_EQ(w.TestDataStringGrid->columnCount(), 6);
    // 126 samples and the header row.
    EXPECT_EQ(grid_cells::RowCount(*w.TestDataStringGrid), 127);
    EXPECT_EQ(Cell(3, 0), "Power [W]");
    EXPECT_EQ(Cell(4, 0), "Workload, Power [W]");
    EXPECT_EQ(Cell(5, 0), "Tag");
    // The grid lists the oldest second first although the record holds the newest first.
    EXPECT_EQ(Cell(0, 1), "0");
    EXPECT_EQ(Cell(4, 126), "100");

    EXPECT_EQ(w.TestChartTimeMax(), 126) << "the test chart spans the number of samples";
    EXPECT_EQ(w.HeartRateSeries->count(), 126);
    // The analysis chart repeats the curves of the test chart point for point.
    EXPECT_EQ(w.HRSeries->points(), w.HeartRateSeries->points());
    EXPECT_EQ(w.AnalyzeRpmSeries->points(), w.RpmSeries->points());
    EXPECT_EQ(w.AnalyzeWorkloadSeries->points(), w.PowerSeries->points());
    EXPECT_FALSE(w.AverageHRSeries->isVisible());
    EXPECT_EQ(w.AnalyzeWorkloadSeries->name().toStdString(), "Workload") << "the legend's title";
    EXPECT_EQ(w.AnalyzeChartRightAxis()->titleText().toStdString(), "Workload (watt)");
    EXPECT_EQ(w.AnalyzeChartRightAxis()->max(), 1400);
    EXPECT_EQ(w.AnalyzeChartLabels(), (QStringList{"0", "1", "2"}));
    // Only full minutes are labelled here: 90 s gets an empty text, and 1080 s are minute 18.
    EXPECT_EQ(w.TestChartAxisLabel(90), "");
    EXPECT_EQ(w.TestChartAxisLabel(1080), "18");

    // Opening the newer window also records the kind of test as the last used object; the older
    // window is checked further down not to do so.
    const auto used = m->GetLastUsedObjects(1);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]->ObjectType, 1);
    EXPECT_EQ(used[0]->ReferenceID, static_cast<int>(TestKind::Manual));
}

TEST_F(ManualAnalysisWindowTest, TheWorkloadAxisFollowsModeAndFlywheelAndSurvivesARefill) {
    struct Case {
        int mode, flywheel;
        double maximum;
        const char* column4;
    };
    // The modes are the stored numbers, not the dialog items. Force reaches ten times the flywheel
    // value, so 14 gives 140 N; kpm reaches 300 times it, so 14 gives 4200; the uptake axis ends
    // at whole litres.
    const Case cases[] = {{1, 10, 100, "Workload, Force [N]"}, {1, 14, 140, "Workload, Force [N]"},
                          {1, 7, 70, "Workload, Force [N]"},   {4, 14, 4200, "Workload [kpm/min]"},
                          {2, 7, 2, "O2 Uptake [l/min]"},      {2, 10, 3, "O2 Uptake [l/min]"},
                          {2, 14, 4, "O2 Uptake [l/min]"}};
    StoreSignal("EMG", {1, 2});
    for (const Case& c : cases) {
        test.Mode = c.mode;
        // Without power the power curve cannot widen the axis, not even the one that ends at 2
        // l/min.
        test.Data = Recorded(126, 0);
        Settings::Instance().SetFlywheelMax(c.flywheel);
        ManualAnalysisWindow& w = Open();
        // The second round fills the same window again; an axis that was converted or widened on
        // top of its earlier state would differ here.
        for (int fill = 0; fill < 2; ++fill) {
            if (fill == 1) w.ShowTest();
            EXPECT_EQ(w.WorkloadAxis().maximum, c.maximum) << c.mode << " at " << c.flywheel << ", fill " << fill;
            EXPECT_EQ(w.AnalyzeChartRightAxis()->max(), c.maximum) << c.mode << " at " << c.flywheel;
            EXPECT_EQ(Cell(4, 0), c.column4) << c.mode;
        }
    }
    test.Mode = 2;
    // Uptake is kept in tenths of a litre, so 25 must be shown as 2,5. The unknown mode below gets
    // the same list, which leaves the mode as the only cause of the different text.
    test.WorkloadInfo = std::vector<int32_t>(126, 25);
    Open();
    EXPECT_EQ(Cell(4, 1), "2,5");

    test.Mode = 9;
    ManualAnalysisWindow& other = Open();
    EXPECT_EQ(Cell(4, 1), "25") << "an unknown mode takes the integer form";
    EXPECT_EQ(Cell(4, 0), "Tag") << "and no header of its own";
    EXPECT_EQ(other.WorkloadAxis().maximum, 0);
    EXPECT_EQ(other.AnalyzeChartRightAxis()->titleText().toStdString(), "Power");
}

TEST_F(ManualAnalysisWindowTest, AShorterWorkloadListStillListsEverySample) {
    // Two workloads for 126 samples: rows 1 and 2 have a value, row 3 on is blank, and the samples
    // are still listed down to second 125.
    test.WorkloadInfo = {100, 100};
    Open();
    EXPECT_EQ(grid_cells::RowCount(*window->TestDataStringGrid), 127);
    EXPECT_EQ(Cell(4, 2), "100");
    EXPECT_EQ(Cell(4, 3), "");
    EXPECT_EQ(Cell(0, 126), "125");
    EXPECT_EQ(Cell(1, 126), "125");
}

TEST_F(ManualAnalysisWindowTest, ThePowerCurveWidensAnAxisItWouldLeave) {
    test.Mode = 1;
    test.Data = Recorded(126, 180);
    Settings::Instance().SetFlywheelMax(10);
    ManualAnalysisWindow& w = Open();
    // The nominal axis stays at 10 times flywheel 10, that is 100, while the drawn one stretches
    // to the 180 W of the curve.
    EXPECT_EQ(w.WorkloadAxis().maximum, 100);
    EXPECT_EQ(w.AnalyzeChartRightAxis()->max(), 180);
}

// A tag stands in the row of its sample and is marked at its second; one
// after the newest sample gets no row but its mark, level with the newest
// reading, and the test chart runs on to it. Tags are shown, not edited: the
// Tag box is read-only, so neither typed keys nor a paste reach the Tag cell.
TEST_F(ManualAnalysisWindowTest, TagsAreShownAtTheirSecondsAndTheTagBoxTakesNoTyping) {
    // One character more than a mark shows. The grid and the Tag box keep all 31, the mark cuts to
    // 30 and adds dots; the 30 characters stored at second 6 fit and stay whole.
    const std::string longText(31, 'x');
    StoreTag(3, longText);
    StoreTag(5, "two words");
    StoreTag(6, std::string(30, 'y'));
    StoreTag(500, "after the end");
    // Same creation time but another test's table: it must show up neither in row 8 nor among the
    // four marks.
    StoreTag(7, "another test's", "TesvalR60PWCTests");
    ManualAnalysisWindow& w = Open();
    EXPECT_EQ(Cell(5, 4), longText);
    EXPECT_EQ(Cell(5, 6), "two words");
    EXPECT_EQ(Cell(5, 8), "");
    EXPECT_EQ(grid_cells::RowCount(*w.TestDataStringGrid), 127) << "no row for the tag after the end";
    ASSERT_EQ(w.TagSeries->Count(), 4);
    // The mark sits on the heart rate curve: second 3 reads 100 + 3.
    EXPECT_EQ(w.TagSeries->Point(0), QPointF(3, 103));
    EXPECT_EQ(w.TagSeries->Label(0).toStdString(), std::string(30, 'x') + "...");
    // Each space becomes a line break in the mark, while the grid keeps the text on one line.
    EXPECT_EQ(w.TagSeries->Label(1).toStdString(), "two\nwords");
    EXPECT_EQ(w.TagSeries->Label(2).toStdString(), std::string(30, 'y'));
    EXPECT_EQ(w.TagSeries->Point(3), QPointF(500, 125)) << "level with the newest sample, 125 at 125";
    EXPECT_EQ(w.TagSeries->Label(3).toStdString(), "after\nthe\nend");
    // The late tag stretches the axis from 126, the number of samples, to 500.
    EXPECT_EQ(w.TestChartTimeMax(), 500);
    EXPECT_EQ(w.TagSeriesGetMarkText(99), std::string(30, 'x') + "...") << "no tag there: the first";

    w.TagUpDown->setValue(3);
    EXPECT_EQ(w.TagInfoMemo->toPlainText().toStdString(), longText);
    EXPECT_TRUE(w.TagInfoMemo->isReadOnly());
    EXPECT_FALSE(w.RemoveBitBtn->isEnabled());
    // The clipboard belongs to the whole desktop session, so its text is kept here and put back
    // once the paste has been tried.
    const QString clipboard = QApplication::clipboard()->text();
    QApplication::clipboard()->setText("pasted");
    // Moves the cursor behind the last character, where typing and Backspace would change the text
    // if the box accepted them.
    QTest::keyClick(w.TagInfoMemo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w.TagInfoMemo, "changed");
    QTest::keyClick(w.TagInfoMemo, Qt::Key_Backspace);
    QTest::keyClick(w.TagInfoMemo, Qt::Key_V, Qt::ControlModifier);
    QApplication::clipboard()->setText(clipboard);
    EXPECT_EQ(Cell(5, 4), longText);
    EXPECT_EQ(w.TagInfoMemo->toPlainText().toStdString(), longText);
    EXPECT_FALSE(w.SaveBitBtn->isEnabled());

    w.TagUpDown->setValue(500);
    EXPECT_EQ(w.TagInfoMemo->toPlainText().toStdString(), "after the end");
    // The tag at 500 has no row to select, yet the Tag box still shows its text.
    EXPECT_EQ(w.TestDataStringGrid->currentRow(), -1);
    EXPECT_FALSE(w.RemoveBitBtn->isEnabled());
    EXPECT_FALSE(w.AddSignalItem->isEnabled());
    EXPECT_EQ(w.TestDataStringGrid->contextMenuPolicy(), Qt::NoContextMenu);
}

// A test whose samples skip seconds draws each at its own second: the test
// graph's time axis runs to the newest of them, and on to a tag after it, in
// both windows; a test without a skipped second spans its number of samples.
TEST_F(ManualAnalysisWindowTest, TheTestGraphReachesTheNewestSecondOfATestThatSkippedSeconds) {
    struct Case {
        const char* name;
        std::vector<int> seconds;
        std::vector<int> tagSeconds;
        double axisEnd;
    };
    std::vector<int> everyThird, gapAtTen, whole;
    // 21 samples that end at second 60: an axis taken from the number of samples would stop at 21
    // and cut off most of the curve.
    for (int s = 0; s <= 60; s += 3) everyThird.push_back(s);
    // 19 samples from 1 to 20. One missing second is enough for the axis to end at the newest
    // second, 20, instead of at 19.
    for (int s = 1; s <= 20; ++s)
        if (s != 10) gapAtTen.push_back(s);
    // Nothing is skipped, so the axis ends at 40, the number of samples, and not at the newest
    // second, 39.
    for (int s = 0; s < 40; ++s) whole.push_back(s);
    const Case cases[] = {
        {"every third second from 0 to 60", everyThird, {}, 60},
        {"1 to 9 and 11 to 20, a tag at 20", gapAtTen, {20}, 20},
        {"1 to 9 and 11 to 20, tags at 20 and 31", gapAtTen, {20, 31}, 31},
        {"0 to 39 without a skip", whole, {}, 40},
    };
    for (const Case& c : cases) {
        test.Data.clear();
        // Walks the seconds backwards, because the record keeps its newest sample first.
        for (auto s = c.seconds.rbegin(); s != c.seconds.rend(); ++s)
            test.Data.push_back({*s, 100 + *s, 50, 0, 60});
        test.WorkloadInfo = std::vector<int32_t>(c.seconds.size(), 50);
        // Tags are found by creation time, so moving it on by a day keeps the tags of the previous
        // case out of this one.
        test.Created += 1;
        for (int second : c.tagSeconds) StoreTag(second, "tag");
        for (bool older : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (older ? ", the older window" : ", the new window"));
            ManualAnalysisWindow& w = older ? OpenOlder() : Open();
            EXPECT_EQ(w.TestChartTimeMin(), 0);
            EXPECT_EQ(w.TestChartTimeMax(), c.axisEnd);
            ASSERT_EQ(w.HeartRateSeries->count(), static_cast<int>(c.seconds.size()));
            for (const QPointF& point : w.HeartRateSeries->points())
                EXPECT_LE(point.x(), w.TestChartTimeMax());
            // The series runs the other way round from the record: its last point is the newest
            // sample.
            EXPECT_EQ(w.HeartRateSeries->points().last(), QPointF(c.seconds.back(), 100 + c.seconds.back()));
            ASSERT_EQ(w.TagSeries->Count(), static_cast<int>(c.tagSeconds.size()));
            for (int i = 0; i < w.TagSeries->Count(); ++i)
                EXPECT_EQ(w.TagSeries->Point(i).x(), c.tagSeconds[i]);
        }
    }
}

TEST_F(ManualAnalysisWindowTest, PoundUnitsAreForShowingAndTheReport) {
    ManualAnalysisWindow& w = Open(false);
    // Stored after the window was opened, so the ShowTest of the second round is the first fill
    // that can meet it. The converted weights and height must come out the same, not converted a
    // second time.
    StoreSignal("EMG", {1, 2});
    for (int fill = 0; fill < 2; ++fill) {
        if (fill == 1) w.ShowTest();
        EXPECT_EQ(Text(w.WeightEdit), "166");
        EXPECT_EQ(Text(w.TestWeightEdit), "166");
        // 180 cm are 70.87 inches, cut to 70, hence 5 feet 10; rounding would give 5'11''.
        EXPECT_EQ(Text(w.HeightEdit), "5'10''");
        EXPECT_EQ(w.WeightLabel->text().toStdString(), "Weight [lbs]:");
        EXPECT_EQ(w.TestWeightLabel->text().toStdString(), "Weight in the Test [lbs]:");
    }
    // 75.5 kg divided by 0.454 is 166.2995...; the report gets the full number, the edit fields
    // the whole pounds.
    EXPECT_EQ(w.BuildReport().Parameter("Weight"), "166,299559471366");
    // The record stays in kilograms. If the pounds were written back, the next window would
    // convert them once more.
    EXPECT_EQ(w.TestRecord().PersonWeight, 75.5);
    EXPECT_EQ(Text(Open(false).TestWeightEdit), "166") << "a second window shows the same";
    // These lengths also drop the fraction of an inch: 152 cm are 59.84 and give 59, 200 cm are
    // 78.74 and give 78, 100 cm are 39.37 and give 39.
    for (const auto& [cm, text] : std::vector<std::pair<int, std::string>>{{152, "4'11''"}, {200, "6'6''"}, {100, "3'3''"}}) {
        person.Height = cm;
        EXPECT_EQ(Text(Open(false).HeightEdit), text);
    }
}

TEST_F(ManualAnalysisWindowTest, TheClipboardHoldsTheHeadAndEverySample) {
    test.Data = Recorded(3);
    StoreTag(1, "start");
    Open();
    const std::vector<std::string> lines = Lines(Clipboard());
    ASSERT_EQ(lines.size(), 4u);
    // The head ends in a bare \n, the sample lines in \r\n.
    EXPECT_EQ(lines[0], "Manual test of Eva Lund, 5.3.2015 14:07:09\n");
    // After the leading tab come second, heart rate, power, rpm and tag; the set workload is not
    // copied. A sample without a tag keeps the tab in front of the empty field.
    EXPECT_EQ(lines[1], "\t0\t100\t1\t60\t\r\n");
    EXPECT_EQ(lines[2], "\t1\t101\t1\t61\tstart\r\n");
    EXPECT_EQ(lines[3], "\t2\t102\t1\t62\t\r\n");

    // With no samples at all, copying must still succeed and leave just the head line.
    test.Data.clear();
    Open();
    EXPECT_EQ(Lines(Clipboard()).size(), 1u) << "the head alone";
}

TEST_F(ManualAnalysisWindowTest, SignalsFillTheirColumnsAndADeletedOneLeavesTheRest) {
    test.Data = Recorded(600);
    test.WorkloadInfo = std::vector<int32_t>(600, 20);
    test.Mode = 2;
    Settings::Instance().SetFlywheelMax(10);
    // Both signals are shorter than the 600 samples: Lactate ends in row 3 and EMG in row 500, and
    // the rows below them stay blank.
    StoreSignal("Lactate", {1.5, 2, 2.5});
    StoreSignal("EMG", std::vector<double>(500, 0.25));
    ManualAnalysisWindow& w = Open();
    // The six fixed columns and one for each signal, in the order in which they were stored.
    EXPECT_EQ(w.TestDataStringGrid->columnCount(), 8);
    EXPECT_EQ(Cell(6, 0), "Lactate");
    EXPECT_EQ(Cell(6, 3), "2,5");
    EXPECT_EQ(Cell(6, 4), "");
    EXPECT_EQ(Cell(7, 0), "EMG");
    EXPECT_EQ(Cell(7, 500), "0,25");
    EXPECT_EQ(Cell(7, 501), "");
    ASSERT_EQ(w.SignalSeries().size(), 2u);
    EXPECT_EQ(w.SignalSeries()[0]->color(), QColor(0x00, 0x80, 0x80));
    EXPECT_EQ(w.DeleteSignalsItem->actions().size(), 2);

    // Makes SQLite refuse writes on this connection, so the deletion fails. It has to be lifted
    // again before the next click, which is meant to succeed.
    ASSERT_EQ(Exec("PRAGMA query_only = 1"), SQLITE_OK);
    w.DeleteSignalClick(0);
    ASSERT_EQ(Exec("PRAGMA query_only = 0"), SQLITE_OK);
    EXPECT_EQ(w.SignalSeries().size(), 2u) << "a signal the store refused to delete stays shown";
    EXPECT_EQ(w.DeleteSignalsItem->actions().size(), 2);

    w.DeleteSignalClick(0);
    EXPECT_EQ(w.TestDataStringGrid->columnCount(), 7);
    // The remaining signal moves up into the column that became free.
    EXPECT_EQ(Cell(6, 0), "EMG");
    ASSERT_EQ(w.SignalSeries().size(), 1u);
    EXPECT_EQ(w.DeleteSignalsItem->actions().size(), 1);
    EXPECT_EQ(w.HeartRateSeries->count(), 600);
    // Deleting a signal must leave the axis at 3 l/min, its value for mode 2 at flywheel 10.
    EXPECT_EQ(w.AnalyzeChartRightAxis()->max(), 3) << "tenths converted once";
    // Reads the store itself, since the window alone could look right while the signal was still
    // stored.
    std::vector<TestSignal> stored;
    ASSERT_TRUE(m->GetTestSignals(stored, test.Created, TestKindOf<CIxoManual>::table));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].SignalName, "EMG");
    w.DeleteSignalClick(5);
    EXPECT_EQ(w.SignalSeries().size(), 1u) << "an index outside the list changes nothing";
}

// The printers themselves are the shared analysis-window suite's.
TEST_F(ManualAnalysisWindowTest, TheReportFollowsTheReportType) {
    Settings::Instance().ReportType = 0;
    ManualAnalysisWindow& w = Open();
    w.resize(900, 700);
    report::Report standard = w.BuildReport();
    EXPECT_EQ(standard.Name(), "ManualAnalyze");
    ASSERT_EQ(standard.PageCount(), 1);
    EXPECT_EQ(standard.Parameter("TestType"), "Manual");
    EXPECT_EQ(standard.Parameter("TimeOfTest"), "2,05");
    EXPECT_EQ(standard.Parameter("FinalHR"), "125");
    EXPECT_FALSE(standard.Pages()[0].FindImage("AnalyzeChart")->png.empty());
    // The window stays open: the type is read when the report is built, so the same window now
    // yields a second page with the test graph.
    Settings::Instance().ReportType = 1;
    report::Report withGraph = w.BuildReport();
    ASSERT_EQ(withGraph.PageCount(), 2);
    EXPECT_FALSE(withGraph.Pages()[1].FindImage("TestGraphBitmap")->png.empty());
}

// A belt that lost contact at the end reads 0 there: the final heart rate is
// the last one read within the test's last 15 s, else "–" with the reason,
// under the protocol parameters and in the report, in both windows.
TEST_F(ManualAnalysisWindowTest, TheFinalHeartRateIsTheLastOneReadOrADashWithItsReason) {
    const std::string reason = ResultGapText(ResultGap::NoFinalHeartRate);
    ASSERT_FALSE(reason.empty());
    struct Case {
        int lost;  // newest seconds at 0 bpm, after 139 bpm
        std::string shown;
    };
    for (bool older : {false, true}) {
        for (const Case& c : {Case{3, "139"}, Case{15, "\u2013"}}) {
            // The newest sample is second 125. With 3 lost, 122 still reads 139 and counts; with
            // 15 lost, the last reading is at 110, just outside the last 15 s. Each case rewrites
            // all the samples, so none inherits the zeros of the one before.
            for (auto& sample : test.Data) sample.HeartRate = sample.Second > 125 - c.lost ? 0 : 139;
            ManualAnalysisWindow& w = older ? OpenOlder() : Open();
            // A widget counts as visible only when its window is shown and its page is the current
            // one, so both are done before isVisible is asked.
            w.AnalyzePageControl->setCurrentWidget(w.AnalyzeTabSheet);
            w.resize(900, 700);
            w.show();
            const std::string what = std::string(older ? "older, " : "newer, ") + std::to_string(c.lost);
            EXPECT_EQ(Text(w.FinalHREdit), c.shown) << what;
            const bool noted = c.lost == 15;
            EXPECT_EQ(w.ResultNoteLabel->isVisible(), noted) << what;
            EXPECT_FALSE(w.TestResultsGroupBox->isVisible()) << what;
            const report::Report report = w.BuildReport();
            EXPECT_EQ(report.Parameter("FinalHR"), c.shown) << what;
            EXPECT_EQ(report.Parameter("ResultNote"), noted ? reason : "") << what;
            if (!noted) continue;
            EXPECT_EQ(w.ResultNoteLabel->text().toStdString(), reason) << what;
            // Right under the protocol parameters, within the Analyze page's side.
            const QRect box = w.ProtPramsGroupBox->geometry();
            const QRect note = w.ResultNoteLabel->geometry();
            // The two rectangles can be compared only within the same parent, since geometry is
            // relative to it.
            EXPECT_EQ(w.ResultNoteLabel->parentWidget(), w.ProtPramsGroupBox->parentWidget()) << what;
            EXPECT_GE(note.top(), box.bottom()) << what;
            EXPECT_LE(note.right(), box.right()) << what;
            // Having the reason as a report parameter does not prove that it is printed, so the
            // text items of the first page are searched for it as well.
            std::vector<std::string> printed;
            for (const report::TextItem* item : report.Pages()[0].ItemsOf<report::TextItem>())
                printed.push_back(item->text);
            EXPECT_NE(std::find(printed.begin(), printed.end(), reason), printed.end()) << what;
        }
    }
}

// What the openers share is the shared analysis-window suite's.
TEST_F(ManualAnalysisWindowTest, OpenersDrawTheStoredSamples) {
    // The record is about to be stored, so it has to refer to the fixture's stored person and not
    // to the local one used by the other cases.
    test.Person = eva;
    ASSERT_TRUE(m->AddManualTest(&test, false));
    // Read after the test was added, because the openers look it up by its ID.
    const TestIds ids{static_cast<int>(TestKind::Manual), eva->ID, test.ID};
    std::unique_ptr<QWidget> current(OpenManualAnalysis(ids, true, &main, *m));
    // The concrete type tells the two openers apart, and the static_cast below relies on this
    // check. The unique_ptr owns the window that the opener returned.
    ASSERT_NE(dynamic_cast<TNewManualAnalyzeForm*>(current.get()), nullptr);
    EXPECT_EQ(static_cast<ManualAnalysisWindow*>(current.get())->HeartRateSeries->count(), 126);
    std::unique_ptr<QWidget> older(OpenOlderManualAnalysis(ids, true, &main, *m));
    ASSERT_NE(dynamic_cast<TManualAnalyzeForm*>(older.get()), nullptr);
    EXPECT_EQ(static_cast<ManualAnalysisWindow*>(older.get())->HeartRateSeries->count(), 126);
}

// ---- the older window ----

TEST_F(ManualAnalysisWindowTest, OlderWindowDrawsTheSetWorkloadAsStairsInFixedTexts) {
    test.Data = Recorded(4, 100);
    test.WorkloadInfo = {0, 100, 150, 150};
    // Asks for the report type that gives the newer window a second page, to show that the older
    // one ignores it.
    Settings::Instance().ReportType = 1;
    ManualAnalysisWindow& w = OpenOlder();
    EXPECT_EQ(w.windowTitle().toStdString(), "Manual Analysis - Eva Lund 5.3.2015 14:07:09");
    EXPECT_EQ(Text(w.TestTypeEdit), "Manual");
    // The margin is a fifth of the highest workload on both sides: 150 gives 30, so the axis runs
    // from -30 to 180. The flywheel plays no part in these numbers.
    EXPECT_EQ(w.AnalyzeChartRightAxis()->min(), -30);
    EXPECT_EQ(w.AnalyzeChartRightAxis()->max(), 180);
    EXPECT_EQ(w.AnalyzeWorkloadSeries->name().toStdString(), "Workload (watt)");
    EXPECT_EQ(w.AnalyzeChartRightAxis()->titleText().toStdString(), "Workload (watt)");
    // One point per sample, at its second, with the set workload and not the 100 W that were
    // measured.
    EXPECT_EQ(w.WorkloadCurve(), (std::vector<QPointF>{{0, 0}, {1, 100}, {2, 150}, {3, 150}}));
    EXPECT_EQ(Cell(3, 0), "Power [w]");
    EXPECT_EQ(Cell(4, 0), "Workload, Power [W]");
    EXPECT_EQ(Cell(5, 0), "Tag");
    EXPECT_EQ(w.WeightLabel->text().toStdString(), "Weight [kg]");
    EXPECT_EQ(w.AnalyzeRpmSeries, nullptr);
    EXPECT_TRUE(w.AverageHRSeries->isVisible());
    EXPECT_EQ(w.TestChartRightAxis()->max(), 800);
    EXPECT_EQ(w.BuildReport().PageCount(), 1) << "one page whatever the report type";
    EXPECT_TRUE(m->GetLastUsedObjects(1).empty()) << "the older window records nothing";

    const std::vector<std::string> lines = Lines(Clipboard());
    // Five head lines, where the newer window writes one, and then the four samples.
    ASSERT_EQ(lines.size(), 5u + 4u);
    EXPECT_EQ(lines[0], "Manual test done by Eva Lund\n");
    EXPECT_EQ(lines[4], "\t[s]\t[bpm]\t[watts]\t[rpm]\n");
    EXPECT_EQ(lines[5], "\t0\t100\t100\t60\t\r\n");
}

TEST_F(ManualAnalysisWindowTest, OlderWindowsAxisInLitresAndWithoutWorkload) {
    test.Data = Recorded(26);
    test.Mode = 2;
    test.WorkloadInfo.clear();
    // Tenths from 0 to 25, so the highest workload is 2.5 l/min; a fifth of that is 0.5, which
    // puts the axis at -0.5 to 3.0.
    for (int v = 0; v <= 25; ++v) test.WorkloadInfo.push_back(v);
    ManualAnalysisWindow& w = OpenOlder();
    // A refill that divided by ten again would end the curve at 0.25 instead of 2.5.
    for (int fill = 0; fill < 2; ++fill) {
        if (fill == 1) w.ShowTest();
        EXPECT_DOUBLE_EQ(w.AnalyzeChartRightAxis()->min(), -0.5);
        EXPECT_DOUBLE_EQ(w.AnalyzeChartRightAxis()->max(), 3.0);
        EXPECT_FLOAT_EQ(w.WorkloadCurve().back().y(), 2.5f);
    }
    // With no workload at all a fifth of the maximum is zero and the axis would have no height, so
    // it runs from 0 to 1.
    test.WorkloadInfo.assign(26, 0);
    ManualAnalysisWindow& flat = OpenOlder();
    EXPECT_EQ(flat.AnalyzeChartRightAxis()->min(), 0);
    EXPECT_EQ(flat.AnalyzeChartRightAxis()->max(), 1);
}

// Its own failure text is the shared analysis-window suite's.
TEST_F(ManualAnalysisWindowTest, OlderWindowOffersTheSignalMenu) {
    StoreSignal("Lactate", {1.5, 2});
    StoreSignal("EMG", {0.5});
    ManualAnalysisWindow& w = OpenOlder();
    // Unlike the newer window, whose grid has its context menu switched off.
    EXPECT_EQ(w.TestDataStringGrid->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(w.TestDataStringGrid->toolTip().toStdString(), "Right-Click to Add/Delete Signals");
    ASSERT_EQ(w.DeleteSignalsItem->actions().size(), 2);
    // Goes through the menu entry, so its connection to the deletion is tested too. One of the
    // eight columns goes, and the workload curve keeps its 126 points.
    w.DeleteSignalsItem->actions()[0]->trigger();
    EXPECT_EQ(w.TestDataStringGrid->columnCount(), 7);
    EXPECT_EQ(w.SignalSeries().size(), 1u);
    EXPECT_EQ(w.WorkloadCurve().size(), 126u);
}

TEST_F(ManualAnalysisWindowTest, BothWindowsFitAt9And12Points) {
    // The signal column, the tag and the note under the parameters are all present, so that the
    // pages are checked with their optional parts in place.
    StoreSignal("EMG", {1, 2});
    StoreTag(2, "start");
    // No heart rate in the last 15 s: the note under the protocol parameters shows too.
    for (auto& sample : test.Data) sample.HeartRate = sample.Second > 110 ? 0 : sample.HeartRate;
    for (bool older : {false, true}) {
        if (older)
            OpenOlder();
        else
            Open();
        // The window has not been shown by this case, so isVisible would be false in any event;
        // isHidden tells whether the note itself was hidden.
        ASSERT_FALSE(window->ResultNoteLabel->isHidden());
        for (QWidget* page : {window->GeneralInformationTabSheet, window->AnalyzeTabSheet, window->TestDataTabSheet,
                              window->TestGraphTabSheet}) {
            // Each page is made current before its shots, so that all four are checked and not
            // just the one that opens first.
            window->AnalyzePageControl->setCurrentWidget(page);
            const std::string name = std::string(older ? "older-" : "") + "manual-analyze-" +
                                     page->objectName().toStdString();
            // Each shot lists the widgets whose contents were cut off. The message takes the first
            // of them, which is sound because a streamed message is evaluated only when the list
            // is not empty.
            for (const auto& shot : widget_shots::ShootAtFontSizes(*window, name, QSize(662, 408)))
                EXPECT_TRUE(shot.clipped.empty()) << name << " at " << shot.pointSize << " pt: " << shot.clipped.front();
        }
    }
}

}  // namespace
