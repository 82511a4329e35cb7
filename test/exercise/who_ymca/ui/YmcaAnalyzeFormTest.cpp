/*
 * Opens the YMCA analysis window on a prepared test record and checks its edits, charts, grid,
 * tags, signals, clipboard text and reports. The fixture fills the record and its person with
 * known values, and a test changes them before `Open()` builds the window. Tests that need tags or
 * signals first call `StoreTest()`, because these are kept in the store under the test's creation
 * time and table name. The samples follow a simple formula, so expected heart rates, workloads and
 * grid rows can be worked out from the second alone. Results are read from the window itself and,
 * where something is saved or deleted, from the store too.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QChartView>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPagedPaintDevice>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <fstream>
#include <stdexcept>

#include "base/DateTime.h"
#include "base/ui/Printers.h"
#include "config/Settings.h"
#include "data/IxoLastObject.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/AnalyzeReport.h"
#include "exercise/frame/ResultGap.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/who_ymca/YmcaAnalyze.h"
#include "exercise/who_ymca/ui/YmcaAnalyzeForm.h"
#include "support/AnalysisStore.h"
#include "support/AnalyzeFixture.h"
#include "support/TempDir.h"
#include "support/TextLines.h"
#include "support/ui/AnalysisWindowInput.h"
#include "support/ui/FakePrinters.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/SeriesPoints.h"
#include "support/ui/WidgetShots.h"

namespace {

using Samples = std::vector<TestParams::TestData>;

// Seconds 0 to last, newest first: 50 W in the first stage, 100 W after it;
// the heart rate is 100 + second / 10, the cadence 60 + second mod 3.
Samples Recorded(int last) {
    Samples samples;
    // Both divisions are whole-numbered: second 565 has a heart rate of 156. The power changes at
    // second 180 itself, so 179 still has 50 W. `Recorded(600)` gives 601 samples, as second 0 is
    // included.
    for (int s = last; s >= 0; --s) samples.push_back({s, 100 + s / 10, s < 180 ? 50 : 100, 0, 60 + s % 3});
    return samples;
}

// Holds the record, the person it points to and the window under test. A test edits `test` and
// `person` first and calls `StoreTest()` and `StoreTag()` or `StoreSignal()` before `Open()`,
// since the window loads what is stored as it opens.
class YmcaAnalyzeWindow : public AnalyzeFixture {
protected:
    void SetUp() override {
        AnalyzeFixture::SetUp();
        person.FirstName = "Nils";
        person.LastName = "Berg";
        person.Height = 180;
        person.Weight = 75000;
        // Times are counted in days, so 0.3 / 86400 adds three tenths of a second. The texts must
        // still read 9:07:03, and tags and signals must be found again by a time that is no whole
        // second.
        test.Created = DateTime::EncodeDate(2024, 3, 5) + DateTime::EncodeTime(9, 7, 3) + 0.3 / 86400;
        test.MaxHeartRate = 190;
        test.PersonWeight = 80.0;
        test.Supervisor = "Sue";
        // `Workload1` is left at 0 on purpose: the window works out the first stage from the
        // person's sex, 300 for a man and 150 for a woman.
        test.Workload2 = 600;
        test.Rate1 = 110;
        test.Rate2 = 130;
        test.Recorded = 1;
        test.Data = Recorded(600);
        savedReportType = Settings::Instance().ReportType;
    }
    // The window goes first, before the base fixture takes down the store it was given. The report
    // type and the texts live in singletons shared with other tests, and a test here loads an
    // altered language file, so both are put back.
    void TearDown() override {
        window.reset();
        Settings::Instance().ReportType = savedReportType;
        TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml");
        AnalyzeFixture::TearDown();
    }
    // Called again, it builds the new window before the old one is destroyed. A reference from an
    // earlier call must not be used after that.
    TYmcaAnalyzeForm& Open(bool metric = true) {
        window = std::make_unique<TYmcaAnalyzeForm>(test, metric, &main, nullptr, *m);
        return *window;
    }
    void StoreTest() {
        // The stored person and the fixture's own get the same details, so the window shows the
        // same values whichever of them the record points to. Changes to sex or birth date have to
        // be made on `person` before this call.
        for (CIxoPerson* p : {eva, &person}) {
            p->FirstName = "Nils";
            p->LastName = "Berg";
            p->Height = 180;
            p->Weight = 75000;
            p->Sex = person.Sex;
            p->DateOfBirth = person.DateOfBirth;
        }
        // The record has to belong to a person known to the store before it is added. From here on
        // `test` points to `eva` and no longer to `person`.
        test.Person = eva;
        ASSERT_TRUE(m->AddYMCATest(&test, false));
    }
    // The column comes before the row. Row 0 holds the captions, so second s is in row s + 1:
    // `Cell(4, 301)` is the tag at second 300.
    std::string Cell(int column, int row) const { return grid_cells::Cell(*window->TestDataStringGrid, column, row); }
    static std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }
    // Writes past the window, straight to the store. A window that is already open doesn't learn
    // of it.
    void StoreTag(int second, const std::string& info) {
        analysis_store::StoreTag(*m, test.Created, TestKindOf<CIxoYMCA>::table, second, info);
    }
    void StoreSignal(const std::string& name, std::vector<double> values) {
        analysis_store::StoreSignal(*m, test.Created, TestKindOf<CIxoYMCA>::table, name, std::move(values));
    }
    // With their IDs.
    std::vector<TestTag> StoredTags() {
        // Asks the store and not the window, so a test can tell a tag that was saved from one that
        // is merely shown.
        return analysis_store::Tags(*m, test.Created, TestKindOf<CIxoYMCA>::table);
    }
    // Selects the grid row of `position`, types the memo text and saves.
    void SaveTag(int position, const QString& text) { analysis_window::SaveTag(*window, position, text); }
    // A stage that was not reached has its edits in the window's background colour. Comparing with
    // the application palette keeps this independent of the desktop theme.
    bool OnMenuColour(const QLineEdit* edit) const {
        return edit->palette().color(QPalette::Base) == QGuiApplication::palette().color(QPalette::Window);
    }

    CIxoYMCA test{&person};
    FakeMainWindow main;
    std::unique_ptr<TYmcaAnalyzeForm> window;
    int savedReportType = 0;
};

TEST_F(YmcaAnalyzeWindow, AManWithoutTheThirdStageShowsTwoStagesAndTheirLine) {
    TYmcaAnalyzeForm& w = Open();
    EXPECT_EQ(w.AnalyzePageControl->currentWidget(), w.AnalyzeTabSheet);
    EXPECT_EQ(Text(w.Workload1Edit), "300") << "the first stage of a man";
    EXPECT_EQ(Text(w.Workload2Edit), "600");
    EXPECT_EQ(Text(w.HeartRate1Edit), "110");
    EXPECT_EQ(Text(w.HeartRate2Edit), "130");
    EXPECT_EQ(Text(w.Workload3Edit), "");
    EXPECT_EQ(Text(w.HeartRate3Edit), "");
    EXPECT_TRUE(OnMenuColour(w.Workload3Edit));
    EXPECT_TRUE(OnMenuColour(w.HeartRate3Edit));
    EXPECT_FALSE(OnMenuColour(w.Workload2Edit));

    ASSERT_TRUE(w.Analysis().MaxWorkload);
    const double top = *w.Analysis().MaxWorkload;
    // The line through (300, 110) and (600, 130) rises 20 beats over 300 kpm/min. The 80 beats
    // from 110 to the maximum of 190 therefore take 1200 more, which ends at 1500.
    EXPECT_NEAR(top, 1500, 1);
    EXPECT_EQ(PointsOf(w.MeasPointSeries), (std::vector<QPointF>{{300, 110}, {600, 130}}));
    EXPECT_EQ(PointsOf(w.HRLineSeries), (std::vector<QPointF>{{300, 110}, {top, 190}}));
    // The vertical line drops from the end of the heart-rate line to 60, the lower end of the
    // heart-rate axis.
    EXPECT_EQ(PointsOf(w.VerticalSeries), (std::vector<QPointF>{{top, 190}, {top, 60}}));
    EXPECT_EQ(w.AnalyzeChartWorkloadAxis()->min(), 300);
    EXPECT_EQ(w.AnalyzeChartWorkloadAxis()->max(), 2100);
    EXPECT_EQ(w.AnalyzeChartHeartRateAxis()->min(), 60);
    EXPECT_EQ(w.AnalyzeChartHeartRateAxis()->max(), 220);

    EXPECT_EQ(Text(w.VO2lminEdit), "3,50");
    // The uptake is divided by the weight stored with the test: 3500 ml over 80 kg is 43.75. The
    // person's present 75 kg would give 46.67.
    EXPECT_EQ(Text(w.VO2mlkgminEdit), "43,75");
    EXPECT_EQ(Text(w.ClassifyEdit), w.Analysis().ClassText);
    EXPECT_EQ(Text(w.TestTypeEdit), "YMCA");
    EXPECT_EQ(Text(w.DateOfTestEdit), "5.3.2024 9:07:03");
    EXPECT_EQ(w.windowTitle().toStdString(), "YMCA Analyze - Nils Berg, 5.3.2024 9:07:03");
    EXPECT_EQ(test.Workload1, 0) << "the caller's record is only read";
    // Opening the window also enters the test among the last used objects, here as the only one.
    const auto used = m->GetLastUsedObjects(1);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]->ReferenceID, static_cast<int>(TestKind::YMCA));
}

TEST_F(YmcaAnalyzeWindow, AThirdStageFillsItsEditsAndStartsTheLineAtTheSecond) {
    test.Passed3 = true;
    test.Workload2 = 450;
    test.Workload3 = 600;
    test.Rate1 = 100;
    test.Rate2 = 115;
    test.Rate3 = 130;
    person.Sex = "F";
    TYmcaAnalyzeForm& w = Open();
    EXPECT_EQ(Text(w.Workload1Edit), "150") << "the first stage of a woman";
    EXPECT_EQ(Text(w.Workload3Edit), "600");
    EXPECT_EQ(Text(w.HeartRate3Edit), "130");
    EXPECT_FALSE(OnMenuColour(w.Workload3Edit));
    EXPECT_EQ(PointsOf(w.MeasPointSeries), (std::vector<QPointF>{{150, 100}, {450, 115}, {600, 130}}));
    ASSERT_TRUE(w.Analysis().MaxWorkload);
    const double top = *w.Analysis().MaxWorkload;
    // The exact end of the line is left open here. It only has to lie between 300 and 2100, the
    // ends of the workload axis in the two-stage test.
    ASSERT_GT(top, 300);
    ASSERT_LT(top, 2100);
    // With three stages the first point is still drawn, but the line starts at the second one,
    // (450, 115).
    EXPECT_EQ(PointsOf(w.HRLineSeries), (std::vector<QPointF>{{450, 115}, {top, 190}}));
}

TEST_F(YmcaAnalyzeWindow, AResultOutsideTheTableShowsThePointsOnlyAndSaysWhy) {
    // 110 is also the heart rate of the first stage, so the line meets the maximum at its very
    // first point, 300 kpm/min.
    test.MaxHeartRate = 110;  // extrapolates below the table
    TYmcaAnalyzeForm& w = Open();
    const std::string reason = ResultGapText(ResultGap::OutOfTable);
    for (const QLineEdit* edit : {w.VO2lminEdit, w.VO2mlkgminEdit, w.ClassifyEdit})
        EXPECT_EQ(Text(edit), "\u2013") << edit->objectName().toStdString();
    EXPECT_EQ(w.ResultNoteLabel->text().toStdString(), reason);
    EXPECT_EQ(PointsOf(w.MeasPointSeries).size(), 2u);
    EXPECT_TRUE(PointsOf(w.HRLineSeries).empty());
    EXPECT_TRUE(PointsOf(w.VerticalSeries).empty());
    // The report and the clipboard say what the window says: no value, no class, and why.
    const report::Report report = w.BuildReport();
    for (const char* value : {"MaximalO2lmin", "MaximalO2mlkgmin", "Classification"})
        EXPECT_EQ(report.Parameter(value), "\u2013") << value;
    EXPECT_EQ(report.Parameter("ResultNote"), reason);
    const auto lines = TextLines(w.ClipboardText());
    EXPECT_EQ(lines[9], "Maximal VO2 (l/min):\t\u2013");
    EXPECT_EQ(lines[10], "Maximal VO2 (ml/kg/min):\t\u2013");
    EXPECT_EQ(lines[11], reason);
}

// Without a stored body weight the table still gives the maximal workload and
// the uptake in l/min: only the value per kilogram and the class need it.
TEST_F(YmcaAnalyzeWindow, ATestWithoutABodyWeightShowsWhatDoesNotNeedIt) {
    // A weight of 0 stands for none stored. The person's own 75 kg must not be used in its place,
    // or the value per kilogram would appear.
    test.PersonWeight = 0;
    TYmcaAnalyzeForm& w = Open();
    const std::string reason = ResultGapText(ResultGap::NoBodyWeight);
    EXPECT_EQ(Text(w.VO2lminEdit), "3,50");
    EXPECT_EQ(Text(w.VO2mlkgminEdit), "\u2013");
    EXPECT_EQ(Text(w.ClassifyEdit), "\u2013");
    EXPECT_EQ(w.ResultNoteLabel->text().toStdString(), reason);
    EXPECT_EQ(PointsOf(w.HRLineSeries).size(), 2u) << "the line reaches the maximal workload";
    const report::Report report = w.BuildReport();
    EXPECT_EQ(report.Parameter("MaximalO2lmin"), "3,50");
    EXPECT_EQ(report.Parameter("MaximalO2mlkgmin"), "\u2013");
    EXPECT_EQ(report.Parameter("Classification"), "\u2013");
    EXPECT_EQ(report.Parameter("ResultNote"), reason);
    const auto lines = TextLines(w.ClipboardText());
    ASSERT_TRUE(w.Analysis().MaxWorkload);
    EXPECT_NEAR(*w.Analysis().MaxWorkload, 1500, 1);
    EXPECT_EQ(lines[7], "Maximal workload (kpm/min):\t" + std::to_string(*w.Analysis().MaxWorkload));
    EXPECT_EQ(lines[9], "Maximal VO2 (l/min):\t3,50");
    EXPECT_EQ(lines[10], "Maximal VO2 (ml/kg/min):\t\u2013");
    EXPECT_EQ(lines[11], reason);
}

TEST_F(YmcaAnalyzeWindow, PoundUnitsAreForShowingOnlyAndSurviveASignalChange) {
    StoreTest();
    TYmcaAnalyzeForm& w = Open(false);
    // 180 cm are 70.9 inches, that is 5 feet and 10 whole inches; the rest is dropped and not
    // rounded up to 11.
    EXPECT_EQ(Text(w.HeightEdit), "5'10''");
    EXPECT_EQ(Text(w.WeightEdit), "165");
    EXPECT_EQ(Text(w.TestWeightEdit), "176");
    const report::Report report = w.BuildReport();
    // The report gives the weight at the test and not the person's: 80 / 0.454 is 176.21. The edit
    // shows the same value as a whole number.
    EXPECT_EQ(report.Parameter("Weight"), "176,211453744493");
    EXPECT_EQ(report.Parameter("Height"), "5'10''");

    // This dialog stores a signal and answers true, which makes the window load its data again.
    // The deletion changes the signals a second time.
    w.SetAddSignalDialog([&](QWidget*, int, const std::string& table, double created) {
        TestSignal signal;
        signal.TestCreated = created;
        signal.TableName = table;
        signal.SignalName = "Lactate";
        signal.Data = {1.5};
        return m->AddSignal(signal);
    });
    w.AddSignalItemClick();
    w.DeleteSignalClick(0);
    // Had the shown pounds found their way into the record, showing it again would convert them
    // once more: 165 taken for kilograms would come out as 363. The copies below must still hold
    // 75000 g and 80 kg.
    EXPECT_EQ(Text(w.WeightEdit), "165");
    EXPECT_EQ(Text(w.TestWeightEdit), "176");
    EXPECT_EQ(w.PersonCopy().Weight, 75000);
    EXPECT_EQ(w.TestRecord().PersonWeight, 80.0);
    EXPECT_EQ(w.AdditionalInfoMemo->toPlainText(), QString::fromStdString(test.AdditionalInfo));

    // A second window on the same record, this time in metric units, shows that the first one left
    // the caller's values alone.
    TYmcaAnalyzeForm metric(test, true, &main, nullptr, *m);
    EXPECT_EQ(Text(metric.HeightEdit), "180");
    EXPECT_EQ(Text(metric.WeightEdit), "75");
    EXPECT_EQ(Text(metric.TestWeightEdit), "80");
    EXPECT_EQ(metric.BuildReport().Parameter("Weight"), "80");
}

TEST_F(YmcaAnalyzeWindow, TheCooldownRunsFromTheEndOfTheStagesToTheNewestSample) {
    // Each stage lasts 180 s. A first heart rate of 110 leads to three stages and a cooldown from
    // 540, one of 115 to two stages and a cooldown from 360. A recording that ends before that
    // start, such as 500, has no cooldown. The marker may stand anywhere in the text, but its case
    // has to match.
    const struct {
        const char* what;
        std::string info;
        int rate1;
        int last;
        int start, end;  // no band when end is 0
    } cases[] = {
        {"three stages and a minute", "Cool Down on.", 110, 600, 540, 600},
        {"two stages and a minute", "Cool Down on.", 115, 420, 360, 420},
        {"part of the minute", "Stopped. Cool Down on.", 110, 565, 540, 565},
        {"stopped in the stages", "Cool Down on.", 110, 500, 0, 0},
        {"without the marker", "", 110, 600, 0, 0},
        {"marker in other case", "cool down on.", 110, 600, 0, 0},
    };
    for (const auto& c : cases) {
        test.AdditionalInfo = c.info;
        test.Rate1 = c.rate1;
        test.Data = Recorded(c.last);
        TYmcaAnalyzeForm& w = Open();
        const auto band = PointsOf(w.CooldownSeries->upperSeries());
        if (c.end == 0) {
            EXPECT_TRUE(band.empty()) << c.what;
            // `isHidden()` asks whether the widget itself was hidden, so the answer doesn't depend
            // on which page is in front.
            EXPECT_TRUE(w.HRDropEdit->isHidden()) << c.what;
            EXPECT_TRUE(w.CooldownDropLabel->isHidden()) << c.what;
            continue;
        }
        ASSERT_EQ(band.size(), 2u) << c.what;
        EXPECT_EQ(band[0].x(), c.start) << c.what;
        EXPECT_EQ(band[1].x(), c.end) << c.what;
        EXPECT_FALSE(w.HRDropEdit->isHidden()) << c.what;
        // The heart rate at the start less the one at the end; the 100 in both cancels out. From
        // 540 to 565 that is 54 - 56 = -2. The test data rise with time, so the expected drops are
        // negative.
        EXPECT_EQ(Text(w.HRDropEdit), std::to_string(c.start / 10 - c.end / 10)) << c.what;
    }
}

TEST_F(YmcaAnalyzeWindow, ADropIsSignedAndTheMarkerWithoutSamplesShowsNone) {
    test.AdditionalInfo = "Cool Down on.";
    test.Data = Recorded(600);
    // The front sample is the newest, second 600. 154 - 157 gives -3, so a rise keeps its sign and
    // isn't shown as 0 or 3.
    test.Data.front().HeartRate = 157;  // HR(540) = 154
    TYmcaAnalyzeForm& w = Open();
    EXPECT_EQ(Text(w.HRDropEdit), "-3");

    // The marker text is still set, so it's the lack of samples alone that hides the drop and
    // empties the band.
    test.Recorded = 0;
    test.Data.clear();
    TYmcaAnalyzeForm& manual = Open();
    EXPECT_TRUE(manual.HRDropEdit->isHidden());
    EXPECT_TRUE(PointsOf(manual.CooldownSeries->upperSeries()).empty());
}

TEST_F(YmcaAnalyzeWindow, TheTimeAxisCountsWholeMinutes) {
    TYmcaAnalyzeForm& w = Open();
    EXPECT_EQ(w.TestChartAxisLabel(120), "2");
    // 90 s is one and a half minutes and gets no label. 1200 lies beyond the recording and is
    // labelled all the same, as the label depends on the value only.
    EXPECT_EQ(w.TestChartAxisLabel(90), "");
    EXPECT_EQ(w.TestChartAxisLabel(1200), "20");
    EXPECT_EQ(w.TestChartTimeMax(), 600);
}

TEST_F(YmcaAnalyzeWindow, SamplesAreFoundByTheirSecondAndShowTheirWorkloadInKpm) {
    StoreTest();
    // The tags cover the first sample, one in the middle, the newest one and a second past the
    // end. Together with the rows below they catch an offset by one at either end.
    StoreTag(0, "start");
    StoreTag(400, "middle");
    StoreTag(600, "last");
    StoreTag(900, "after the test");
    TYmcaAnalyzeForm& w = Open();
    EXPECT_EQ(grid_cells::RowCount(*w.TestDataStringGrid), 603);
    EXPECT_EQ(Cell(0, 1), "0");
    EXPECT_EQ(Cell(3, 1), "300");
    EXPECT_EQ(Cell(0, 301), "300");
    // One watt counts as 6 kpm/min: the 50 W of the first stage become 300 and the 100 W after it
    // 600.
    EXPECT_EQ(Cell(3, 301), "600") << "100 W";
    EXPECT_EQ(Cell(3, 0), "Power (kpm/min)");
    EXPECT_EQ(Cell(4, 0), "Tag");
    // The samples are stored newest first but drawn oldest first, so the last point is second 600.
    EXPECT_EQ(PointsOf(w.PowerSeries).back(), QPointF(600, 600));
    EXPECT_EQ(Cell(4, 1), "start");
    EXPECT_EQ(Cell(4, 401), "middle");
    EXPECT_EQ(Cell(4, 601), "last");
    // The tag after the test has its point, level with the last reading, but
    // no row (the grid's rows are counted above).
    ASSERT_EQ(w.TagSeries->Count(), 4);
    // A tag's point sits at the heart rate of its second: 100 + 400 / 10 = 140 for the one at 400.
    EXPECT_EQ(w.TagSeries->Point(0), QPointF(0, 100));
    EXPECT_EQ(w.TagSeries->Point(1), QPointF(400, 140));
    EXPECT_EQ(w.TagSeries->Point(2), QPointF(600, 160));
    EXPECT_EQ(w.TagSeries->Point(3), QPointF(900, 160));
    // The limit follows the last tag, not the last sample. Capped at 600, the tag at 900 could not
    // be selected.
    EXPECT_EQ(w.TagUpDown->maximum(), 900);
    const auto lines = TextLines(w.ClipboardText());
    ASSERT_EQ(lines.size(), 13u + 601u) << "twelve header lines without line 7, two captions, every sample";
    EXPECT_EQ(lines[13 + 300], "\t300\t130\t600\t60\t\r");
}

TEST_F(YmcaAnalyzeWindow, TheClipboardListsEverySampleWithItsTagUnchanged) {
    test.Passed3 = true;
    // The fraction shows how the clipboard writes a workload: 900.7 appears as 900 below, cut off
    // and not rounded to 901.
    test.Workload3 = 900.7f;
    test.Rate3 = 150;
    test.Data = Recorded(2);
    StoreTest();
    // The characters outside ASCII have to come through the store, the window and the system
    // clipboard unchanged.
    StoreTag(1, "Å°");
    TYmcaAnalyzeForm& w = Open();
    ASSERT_TRUE(w.CopyToClipboard());
    const std::string text = QApplication::clipboard()->text().toStdString();
    const auto lines = TextLines(text);
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], "Nils Berg");
    EXPECT_EQ(lines[1], "Date of test: 5.3.2024 9:07:03");
    EXPECT_EQ(lines[5], "1st stage\t300\t110");
    EXPECT_EQ(lines[7], "3rd stage\t900\t150");
    ASSERT_TRUE(w.Analysis().MaxWorkload);
    EXPECT_EQ(lines[8], "Maximal workload (kpm/min):\t" + std::to_string(*w.Analysis().MaxWorkload));
    EXPECT_EQ(lines[9], "Maximal heart rate (bpm):\t190");
    EXPECT_EQ(lines[14], "\t0\t100\t300\t60\t\r");
    EXPECT_EQ(lines[15], "\t1\t100\t300\t61\tÅ°\r");
    EXPECT_EQ(lines[16], "\t2\t100\t300\t62\t\r");

    // Without a recording the captions and the samples are left out and only the header remains.
    test.Recorded = 0;
    test.Data.clear();
    TYmcaAnalyzeForm manual(test, true, &main, nullptr, *m);
    EXPECT_EQ(TextLines(manual.ClipboardText()).size(), 12u) << "header lines 0 to 11";
}

TEST_F(YmcaAnalyzeWindow, AClipboardLineWithOddPlaceholdersStaysReadable) {
    std::ifstream english(SourceDir() + "/resources/Languages/English.xml", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(english)), std::istreambuf_iterator<char>());
    const std::string section = "<Control Name=\"YmcaAnalyzeForm\">";
    const std::string line = "<_ClipboardLine0>%s %s</_ClipboardLine0>";
    // The search begins at the section of this window, so the same entry in another window's
    // section isn't changed by mistake. If the section isn't found, the inner search gives `npos`,
    // the outer one does too, and the check below stops the test.
    const size_t at = text.find(line, text.find(section));
    ASSERT_NE(at, std::string::npos);
    text.replace(at, line.size(), "<_ClipboardLine0>%s%s%s%n</_ClipboardLine0>");
    TempDir odd;
    std::ofstream(odd.File("Odd.xml"), std::ios::binary) << text;
    ASSERT_TRUE(TextCtrl::Instance().Load(odd.File("Odd.xml")));
    TYmcaAnalyzeForm& w = Open();
    // There are two values for three `%s`: the first two are filled, the third stays in the text,
    // and so does `%n`.
    EXPECT_EQ(TextLines(w.ClipboardText())[0], "NilsBerg%s%n");
}

TEST_F(YmcaAnalyzeWindow, ATagIsSavedOnceShownInItsStoredFormAndRemovedExactly) {
    StoreTest();
    TYmcaAnalyzeForm& w = Open();
    // Blanks at both ends are removed and the line break inside becomes one space, which gives "ab
    // cd". The grid and the memo must show this form too, not the typed one.
    SaveTag(300, "  ab\r\ncd  ");
    const std::vector<TestTag> stored = StoredTags();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Info, "ab cd");
    EXPECT_EQ(stored[0].Seconds, 300);
    ASSERT_EQ(w.Analysis().Tags.size(), 1u);
    // The window has to know the ID the store gave the tag, since a later change or removal must
    // reach this very entry.
    EXPECT_EQ(w.Analysis().Tags[0].ID, stored[0].ID);
    ASSERT_EQ(w.TagSeries->Count(), 1);
    EXPECT_EQ(w.TagSeries->Point(0), QPointF(300, 130));
    EXPECT_EQ(Cell(4, 301), "ab cd");
    EXPECT_EQ(w.TagInfoMemo->toPlainText(), "ab cd") << "the memo shows the stored form";
    EXPECT_FALSE(w.SaveBitBtn->isEnabled());
    EXPECT_TRUE(w.RemoveBitBtn->isEnabled());

    // Second 300 already has a tag, so saving there again replaces its text and the store still
    // holds one. The window is opened anew to prove that the change was stored and not just shown.
    SaveTag(300, "ef");
    window.reset();
    Open();
    ASSERT_EQ(StoredTags().size(), 1u);
    EXPECT_EQ(StoredTags()[0].Info, "ef");
    EXPECT_EQ(Cell(4, 301), "ef");

    SaveTag(100, "gone soon");
    ASSERT_EQ(StoredTags().size(), 2u);
    // The row of second 100 is still selected after the save, so it's this tag that goes while the
    // one at 300 stays.
    window->RemoveBitBtn->click();
    ASSERT_EQ(StoredTags().size(), 1u);
    EXPECT_EQ(StoredTags()[0].Info, "ef");
    EXPECT_EQ(Cell(4, 101), "");
    EXPECT_EQ(window->TagSeries->Count(), 1);
    EXPECT_FALSE(window->SaveBitBtn->isEnabled());
    EXPECT_FALSE(window->RemoveBitBtn->isEnabled());
}

TEST_F(YmcaAnalyzeWindow, AFailingTagStoreShowsTheErrorAndChangesNothing) {
    StoreTest();
    StoreTag(50, "kept");
    TYmcaAnalyzeForm& w = Open();
    // From here the connection refuses every write but can still read. The tag at 50 was stored
    // before, so both adding a tag and changing one are tried against the refusal.
    ASSERT_EQ(Exec("PRAGMA query_only = 1"), SQLITE_OK);
    SaveTag(100, "new");
    EXPECT_EQ(prompts.Texts().size(), 1u) << "SQLite's text, once";
    SaveTag(50, "edited");
    // The window may change its list, chart and grid only after the store has accepted the tag.
    // Otherwise it would show "new" or "edited" although neither was saved.
    ASSERT_EQ(w.Analysis().Tags.size(), 1u);
    EXPECT_EQ(w.Analysis().Tags[0].Info, "kept");
    ASSERT_EQ(w.TagSeries->Count(), 1);
    EXPECT_EQ(w.TagSeries->Label(0), "kept");
    EXPECT_EQ(Cell(4, 101), "");
    ASSERT_EQ(Exec("PRAGMA query_only = 0"), SQLITE_OK);
    ASSERT_EQ(StoredTags().size(), 1u);
    EXPECT_EQ(StoredTags()[0].Info, "kept");
}

TEST_F(YmcaAnalyzeWindow, SignalsAreImportedForTheTestAndDeletedByTheirPlace) {
    StoreTest();
    StoreSignal("a", {1, 2});
    TYmcaAnalyzeForm& w = Open();
    int calls = 0;
    // Counts the call and answers false, as a cancelled dialog does.
    w.SetAddSignalDialog([&](QWidget*, int, const std::string&, double) { return ++calls, false; });
    w.AddSignalItem->trigger();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w.Analysis().Signals.size(), 1u) << "a cancelled import reloads nothing";

    int seconds = -1;
    std::string table;
    double created = 0;
    w.SetAddSignalDialog([&](QWidget*, int testSeconds, const std::string& tableName, double testCreated) {
        seconds = testSeconds, table = tableName, created = testCreated;
        TestSignal signal;
        signal.TestCreated = testCreated;
        signal.TableName = tableName;
        signal.SignalName = "b";
        signal.Data = {3};
        return m->AddSignal(signal);
    });
    w.AddSignalItem->trigger();
    // The dialog is given the length of the recording in seconds, along with the table and
    // creation time the signal has to be stored under.
    EXPECT_EQ(seconds, 600);
    EXPECT_EQ(table, "TesvalR60YMCATests");
    EXPECT_EQ(created, test.Created);
    ASSERT_EQ(w.Analysis().Signals.size(), 2u);
    // The grid has five fixed columns and one for each signal, so two signals make seven. The
    // number of rows depends on the samples and stays as it was.
    EXPECT_EQ(w.TestDataStringGrid->columnCount(), 7);
    EXPECT_EQ(grid_cells::RowCount(*w.TestDataStringGrid), 603);

    window.reset();
    TYmcaAnalyzeForm& reopened = Open();
    ASSERT_EQ(reopened.Analysis().Signals.size(), 2u);
    // After the deletion the series may be gone. The pointer is then only compared with those left
    // in the chart and must not be followed.
    QLineSeries* first = reopened.SignalSeries()[0];
    reopened.DeleteSignalsItem->actions()[0]->trigger();
    EXPECT_FALSE(reopened.TestChartChart()->series().contains(first));
    ASSERT_EQ(reopened.DeleteSignalsItem->actions().size(), 1);
    // The entries carry the place of their signal, not an ID. Once the first is deleted, "b" moves
    // from place 1 to 0; with its old number the next click would miss it.
    EXPECT_EQ(reopened.DeleteSignalsItem->actions()[0]->data().toInt(), 0);
    EXPECT_EQ(reopened.DeleteSignalsItem->actions()[0]->text(), "b");
    reopened.DeleteSignalClick(5);  // no such signal
    reopened.DeleteSignalsItem->actions()[0]->trigger();
    EXPECT_EQ(reopened.TestDataStringGrid->columnCount(), 5);
    EXPECT_FALSE(reopened.DeleteSignalsItem->isEnabled());
    EXPECT_TRUE(reopened.SignalSeries().empty());
    std::vector<TestSignal> left;
    // Asks the store as well, since emptying the menu and the chart alone would look the same in
    // the window.
    ASSERT_TRUE(m->GetTestSignals(left, test.Created, TestKindOf<CIxoYMCA>::table));
    EXPECT_TRUE(left.empty());
}

TEST_F(YmcaAnalyzeWindow, ATestWithoutSamplesOpensNoImportDialog) {
    test.Data.clear();
    TYmcaAnalyzeForm& w = Open();
    bool opened = false;
    w.SetAddSignalDialog([&](QWidget*, int, const std::string&, double) { return opened = true; });
    w.AddSignalItemClick();
    EXPECT_FALSE(opened);
}

TEST_F(YmcaAnalyzeWindow, ReportsFollowTheRecordingTheStagesAndTheReportType) {
    Settings::Instance().ReportType = 0;
    TYmcaAnalyzeForm& w = Open();
    report::Report first = w.BuildReport();
    EXPECT_EQ(first.Name(), "YmcaAnalyze");
    ASSERT_EQ(first.PageCount(), 1);
    EXPECT_EQ(first.Pages()[0].name, "YmcaAnalyze.FirstPage");
    ASSERT_NE(first.Pages()[0].FindImage("AnalyzeChart"), nullptr);
    EXPECT_FALSE(first.Pages()[0].FindImage("AnalyzeChart")->png.empty());
    EXPECT_EQ(first.Parameter("TestType"), "YMCA");
    EXPECT_EQ(first.Parameter("Sex"), "Male");
    EXPECT_EQ(first.Parameter("LevelsPassed"), "2");
    EXPECT_EQ(first.Parameter("WorkloadLevelOne"), "300");
    EXPECT_EQ(first.Parameter("WorkloadLevelTwo"), "600");
    EXPECT_EQ(first.Parameter("WorkloadLevelThree"), "0") << "set whether or not the stage was reached";
    // The edits leave a stage that was not reached empty, while the report sets both its values:
    // the workload as 0 and the heart rate as a dash.
    EXPECT_EQ(first.Parameter("HeartRateLevelThree"), "\u2013") << "a stage without a heart rate";
    EXPECT_EQ(first.Parameter("MaximalO2lmin"), "3,50");
    EXPECT_EQ(first.Parameter("MaxHR"), "190");
    EXPECT_EQ(first.Parameter("WorkloadKpmText"), TextCtrl::Instance().GetText("BaseAnalyze", "WorkloadKpmText"));
    EXPECT_EQ(first.Parameter("NumberOfLevels"), TextCtrl::Instance().GetText("BaseAnalyze", "NumberOfLevels"));

    // The window stays open, so the report type is read anew for each report. Type 1 adds the page
    // with the test graph.
    Settings::Instance().ReportType = 1;
    report::Report withGraph = w.BuildReport();
    ASSERT_EQ(withGraph.PageCount(), 2);
    EXPECT_EQ(withGraph.Pages()[1].name, analyze_report::kTestGraphPage);
    EXPECT_FALSE(withGraph.Pages()[1].FindImage(analyze_report::kTestGraphBitmap)->png.empty());

    // The report type is still 1, yet a test entered by hand gets one page only: without samples
    // there is no graph to add. Its report has a name of its own and carries no chart image.
    test.Recorded = 0;
    test.Data.clear();
    test.Passed3 = true;
    test.Workload3 = 750.5f;
    test.Rate3 = 150;
    person.Sex = "F";
    TYmcaAnalyzeForm manual(test, true, &main, nullptr, *m);
    report::Report byHand = manual.BuildReport();
    EXPECT_EQ(byHand.Name(), "YmcaManualAnalyze");
    ASSERT_EQ(byHand.PageCount(), 1);
    EXPECT_EQ(byHand.Pages()[0].FindImage("AnalyzeChart"), nullptr);
    EXPECT_EQ(byHand.Parameter("LevelsPassed"), "3");
    EXPECT_EQ(byHand.Parameter("WorkloadLevelOne"), "150");
    // The report keeps the fraction of a workload, unlike the clipboard, which writes whole
    // numbers.
    EXPECT_EQ(byHand.Parameter("WorkloadLevelThree"), "750,5");
    EXPECT_EQ(byHand.Parameter("Sex"), "Female");
}

// The printers themselves are the shared analysis-window suite's.
TEST_F(YmcaAnalyzeWindow, APrinterThatFailsLeavesTheLineAndTheChartInPlace) {
    TYmcaAnalyzeForm& w = Open();
    const auto pointsBefore = PointsOf(w.HRLineSeries);
    {
        // The failing printers are in place only inside this block, so the checks after it run
        // without them.
        ThrowingPrinters broken;
        w.PrintReport();
    }
    ASSERT_EQ(prompts.Texts().size(), 1u);
    EXPECT_EQ(PointsOf(w.HRLineSeries), pointsBefore);
    // The chart has to be a child of its page again after the failed print, or it would be gone
    // from the window. The failure itself is reported once.
    EXPECT_EQ(w.AnalyzeChart->parentWidget(), w.AnalyzeTabSheet);
}

TEST_F(YmcaAnalyzeWindow, AHandEnteredTestOpensOnTheAnalyzePageWithoutRecordingPages) {
    test.Recorded = 0;
    test.Data.clear();
    TYmcaAnalyzeForm& w = Open();
    EXPECT_EQ(w.AnalyzePageControl->currentWidget(), w.AnalyzeTabSheet);
    // An index of -1 means that the page was taken out of the control and not just disabled. Two
    // of the four pages remain.
    EXPECT_EQ(w.AnalyzePageControl->indexOf(w.TestDataTabSheet), -1);
    EXPECT_EQ(w.AnalyzePageControl->indexOf(w.TestGraphTabSheet), -1);
    EXPECT_EQ(w.AnalyzePageControl->count(), 2);
    EXPECT_EQ(PointsOf(w.MeasPointSeries).size(), 2u);
}

TEST_F(YmcaAnalyzeWindow, ShowingAgainAndAReloadOfTheCacheLeaveTheWindowAsItWas) {
    test.BorgOn = true;
    test.BorgScale = {9, 11, 13, 15};
    test.AdditionalInfo = "Felt fine. Cool Down on.";
    StoreTest();
    StoreTag(60, "one minute");
    StoreSignal("a", {1, 2, 3});
    TYmcaAnalyzeForm& w = Open(false);
    // Turns whatever showing the test fills in into text, so a single comparison finds rows,
    // series or points that were added twice. It reads the window afresh on each call.
    const auto snapshot = [&] {
        return std::vector<std::string>{
            std::to_string(grid_cells::RowCount(*w.BorgStringGrid)),
            std::to_string(grid_cells::RowCount(*w.TestDataStringGrid)),
            std::to_string(w.TestDataStringGrid->columnCount()),
            w.AdditionalInfoMemo->toPlainText().toStdString(),
            std::to_string(w.TagSeries->Count()),
            std::to_string(w.TestChartChart()->series().size()),
            std::to_string(PointsOf(w.MeasPointSeries).size()),
            std::to_string(PointsOf(w.HRLineSeries).size()),
            Text(w.WeightEdit),
            Text(w.HRDropEdit),
            Text(w.GroupNameEdit),
            w.ClipboardText(),
        };
    };
    const std::vector<std::string> first = snapshot();
    EXPECT_EQ(first[0], "13");
    // Five fixed columns and the one signal.
    EXPECT_EQ(first[2], "6");
    EXPECT_EQ(first[3], "Felt fine. Cool Down on.");
    EXPECT_EQ(first[10], "Club");
    // Showing the test a second time must replace what is there and not add to it.
    w.ShowTest();
    EXPECT_EQ(snapshot(), first);

    {
        RecordingPrompts otherPrompts;
        // A second data manager on the same file adds a test that `m` doesn't know of, so the
        // reload below really finds something new. The time is counted in days, so this test is
        // one day younger. The block closes the manager before `m` reloads.
        CIxoBDataManager other(OpenDatabase(Path(), otherPrompts));
        CIxoYMCA another = NewTest<CIxoYMCA>(other.FindPersonById(eva->ID), "another");
        another.Created = test.Created + 1;
        ASSERT_TRUE(other.AddYMCATest(&another, false));
    }
    m->Reload();  // the cached person is gone
    // Both pointers led to the person the reload has dropped. Setting them to null makes sure the
    // window can do without them: it has to show the test and build the report from its own copy
    // of the person.
    eva = nullptr;
    test.Person = nullptr;
    w.ShowTest();
    EXPECT_EQ(snapshot(), first);
    EXPECT_EQ(w.BuildReport().Parameter("LastName"), "Berg");
}

TEST_F(YmcaAnalyzeWindow, PagesFitAt9And12Points) {
    test.BorgOn = true;
    test.BorgScale = {9, 11, 13};
    StoreTest();
    StoreSignal("EMG", {1, 2});
    Open();
    for (QWidget* page : {window->GeneralInformationTabSheet, window->AnalyzeTabSheet, window->TestDataTabSheet,
                          window->TestGraphTabSheet}) {
        // Each page is brought to the front before it's shot, since a tab control shows only its
        // current page.
        window->AnalyzePageControl->setCurrentWidget(page);
        const std::string name = "ymca-analyze-" + page->objectName().toStdString();
        for (const auto& shot : widget_shots::ShootAtFontSizes(*window, name, QSize(662, 408)))
            EXPECT_TRUE(shot.clipped.empty()) << name << " at " << shot.pointSize << " pt: " << shot.clipped.front();
    }
}

}  // namespace
