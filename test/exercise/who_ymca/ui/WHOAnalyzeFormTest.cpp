/*
 * Drives the WHO analysis window against a real data manager and checks what it shows, stores,
 * prints and copies. The fixture builds one recorded test with three levels; a test case alters
 * the record or stores tags and signals first, then opens the window, which takes its contents
 * from both. Expected numbers follow from the synthetic samples, whose heart rate and power are
 * functions of the second. Changes made through the window are checked in its widgets, in its
 * Analysis() and, for tags, in the database.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <QAction>
#include <QApplication>
#include <QAreaSeries>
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
#include <QScatterSeries>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <optional>

#include "base/DateTime.h"
#include "base/ui/Printers.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/IxoLastObject.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/ResultGap.h"
#include "exercise/frame/ui/ClassColors.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/who_ymca/WhoAnalyze.h"
#include "exercise/who_ymca/ui/WHOAnalyzeForm.h"
#include "support/AnalysisStore.h"
#include "support/AnalyzeFixture.h"
#include "support/OpenDatabase.h"
#include "support/TextLines.h"
#include "support/ui/AnalysisWindowInput.h"
#include "support/ui/FakePrinters.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/SeriesPoints.h"
#include "support/ui/WidgetShots.h"

namespace {

using Samples = std::vector<TestParams::TestData>;

// Seconds 0 to last, newest first: the heart rate climbs 1 bpm per 10 s from
// 100, the power is the level's.
Samples RecordedWhoTest(int last) {
    // Second 0 is included, so a run to 780 has 781 samples. The heart rate at second s is 100 + s
    // / 10 in whole numbers, which gives 140 at 400 and 178 at 780; the power steps to 90 W at 240
    // and to 120 W at 480.
    Samples samples;
    for (int s = last; s >= 0; --s) samples.push_back({s, 100 + s / 10, s < 240 ? 60 : s < 480 ? 90 : 120, 0, 60});
    return samples;
}

class WhoAnalyzeWindow : public AnalyzeFixture {
protected:
    void SetUp() override {
        AnalyzeFixture::SetUp();
        person.FirstName = "Eva";
        person.LastName = "Lund";
        person.Height = 180;
        person.Weight = 75000;
        person.Group = club;
        test = NewTest<CIxoWHO>(eva, "who");
        test.Person = &person;
        // The extra 0.3 s does not show in the displayed time, but tags and signals are stored
        // under Created, so a value rounded to whole seconds would no longer match.
        test.Created = DateTime::EncodeDate(2024, 3, 5) + DateTime::EncodeTime(9, 7, 3) + 0.3 / 86400;
        test.Power1 = 60, test.Power2 = 90, test.Power3 = 120;
        test.Rate1 = 100, test.Rate2 = 120, test.Rate3 = 140;
        test.MaxHeartRate = 190;
        // The weight at the test is in kilograms and differs from the person's 75000 g, so a
        // window that mixed up the two would show it.
        test.PersonWeight = 80.0;
        test.Recorded = 1;
        test.Data = RecordedWhoTest(780);
        // Settings is shared by the whole process; the report type is kept here and put back in
        // TearDown so that later tests don't inherit a changed one.
        savedReportType = Settings::Instance().ReportType;
    }
    void TearDown() override {
        // The window works on the fixture's data manager, so it has to go before the base class
        // tears down.
        window.reset();
        Settings::Instance().ReportType = savedReportType;
        AnalyzeFixture::TearDown();
    }
    // Replaces the window, so a reference from an earlier call is dead afterwards. The new form is
    // built before the old one is destroyed; tests that need the old one gone first call
    // window.reset() themselves.
    TWHOAnalyzeForm& Open(bool metric = true) {
        window = std::make_unique<TWHOAnalyzeForm>(test, metric, &main, nullptr, *m);
        return *window;
    }
    // Takes the column first. Row 0 holds the captions, so the sample of second s stands in row s
    // + 1.
    std::string Cell(int column, int row) const { return grid_cells::Cell(*window->TestDataStringGrid, column, row); }
    static std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }
    std::string T(const char* key) const { return TextCtrl::Instance().GetText("WHOAnalyzeForm", key); }
    // Writes past the window, straight to the store, under the record's Created and table name.
    // Call it before Open and after any change to test.Created, or the window will not find the
    // tag.
    void StoreTag(int second, const std::string& info) {
        analysis_store::StoreTag(*m, test.Created, TestKindOf<CIxoWHO>::table, second, info);
    }
    void StoreSignal(const std::string& name, std::vector<double> values) {
        analysis_store::StoreSignal(*m, test.Created, TestKindOf<CIxoWHO>::table, name, std::move(values));
    }
    std::vector<std::string> StoredTags() {
        return analysis_store::StoredTags(*m, test.Created, TestKindOf<CIxoWHO>::table);
    }
    // An import dialog that stores the signal `name` as the real one would.
    TBaseAnalyzeForm::AddSignalDialog StoringDialog(const std::string& name, std::vector<double> values) {
        // Name and values are captured by copy because the window calls the dialog after
        // StoringDialog has returned. The result of AddSignal is passed on as the dialog's answer,
        // where false stands for a cancelled dialog.
        return [this, name, values](QWidget*, int, const std::string& table, double created) {
            TestSignal signal;
            signal.TestCreated = created;
            signal.TableName = table;
            signal.SignalName = name;
            signal.Data = values;
            return m->AddSignal(signal);
        };
    }
    void SaveTag(int second, const QString& text) { analysis_window::SaveTag(*window, second, text); }

    CIxoWHO test;
    FakeMainWindow main;
    std::unique_ptr<TWHOAnalyzeForm> window;
    int savedReportType = 0;
};

TEST_F(WhoAnalyzeWindow, ShowsPersonLevelsAndResults) {
    // The calculator's example: a man of 40 weighing 75 kg.
    test.Created = DateTime::EncodeDate(2020, 6, 20) + DateTime::EncodeTime(9, 7, 3);
    // Replaces the fixture's 80 kg. The two uptakes then agree with each other: 35.34 ml/kg/min
    // times 75 kg is about 2650 ml/min, shown as 2,65 l/min.
    test.PersonWeight = 75;
    TWHOAnalyzeForm& w = Open();
    EXPECT_EQ(w.AnalyzePageControl->currentWidget(), w.AnalyzeTabSheet);
    EXPECT_EQ(Text(w.FirstNameEdit), "Eva");
    EXPECT_EQ(Text(w.GroupNameEdit), "Club");
    EXPECT_EQ(Text(w.DayEdit), "15");
    EXPECT_EQ(Text(w.MonthEdit), "6") << "no leading zero in this window";
    EXPECT_EQ(Text(w.YearEdit), "1980");
    EXPECT_EQ(Text(w.HeightEdit), "180");
    EXPECT_EQ(Text(w.WeightEdit), "75");
    EXPECT_EQ(Text(w.TestWeightEdit), "75");
    EXPECT_EQ(w.WeightLabel->text().toStdString(), T("_WeightSI"));
    EXPECT_EQ(Text(w.TestTypeEdit), "WHO");
    EXPECT_EQ(Text(w.DateOfTestEdit), "20.6.2020 9:07:03");
    EXPECT_EQ(w.windowTitle().toStdString(), "WHO Analyze - Eva Lund, 20.6.2020 9:07:03");
    EXPECT_EQ(Text(w.Power2Edit), "90");
    EXPECT_EQ(Text(w.HeartRate3Edit), "140");
    // The levels are for reading only in this window, so their group box is disabled while the
    // edits inside it still show values.
    EXPECT_FALSE(w.TestParametersGroupBox->isEnabled());
    EXPECT_EQ(Text(w.VO2lminEdit), "2,65");
    EXPECT_EQ(Text(w.VO2mlkgminEdit), "35,34");
    EXPECT_EQ(Text(w.ClassifyEdit), w.Analysis().ClassText);
    EXPECT_FALSE(w.Analysis().ClassText.empty());
    EXPECT_EQ(w.ClassifyPanel->palette().color(QPalette::Window),
              ClassColors[static_cast<size_t>(w.Analysis().ClassNumber)]);
    EXPECT_EQ(grid_cells::Cell(*w.TestDataStringGrid, 3, 0), T("_PowerWatt"));
    EXPECT_EQ(w.AnalyzeChartPowerAxis()->titleText().toStdString(), T("_BottomAxisTitle"));
    // Opening the window also enters the test in the list of last used objects, with the test kind
    // as its reference.
    const auto used = m->GetLastUsedObjects(1);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]->ReferenceID, static_cast<int>(TestKind::WHO));
}

// The shown values are converted from metric ones: 75 kg is 165.3 lb and 80 kg is 176.4 lb, both
// shown without decimals, and 180 cm is 70.9 inches, shown as 5'10''.
TEST_F(WhoAnalyzeWindow, PoundUnitsAreForShowingOnlyAndSurviveSignalChanges) {
    test.Power1 = 82.5f;
    ASSERT_TRUE(m->AddWHOTest(&test, false));
    TWHOAnalyzeForm& w = Open(false);
    EXPECT_EQ(Text(w.HeightEdit), "5'10''");
    EXPECT_EQ(Text(w.WeightEdit), "165");
    EXPECT_EQ(Text(w.TestWeightEdit), "176");
    EXPECT_EQ(w.TestWeightLabel->text().toStdString(), T("_WeightTestUS"));
    EXPECT_EQ(Text(w.Power1Edit), "82,5");

    w.SetAddSignalDialog(StoringDialog("Lactate", {1.5}));
    // Adding and deleting a signal both refresh the window. If the converted weight were written
    // back to the copies, a second conversion would turn 165 into about 364.
    w.AddSignalItemClick();
    w.DeleteSignalClick(0);
    EXPECT_EQ(Text(w.WeightEdit), "165");
    EXPECT_EQ(Text(w.TestWeightEdit), "176");
    // The copies stay in their own units, grams for the person and kilograms for the test, and the
    // caller's person is untouched.
    EXPECT_EQ(w.PersonCopy().Weight, 75000);
    EXPECT_EQ(w.TestRecord().PersonWeight, 80.0);
    EXPECT_EQ(person.Weight, 75000);
    // 783 rows are the caption row, 781 samples and one row after them.
    EXPECT_EQ(grid_cells::RowCount(*w.TestDataStringGrid), 783);
}

TEST_F(WhoAnalyzeWindow, ShowingAgainLeavesTheWindowAsTheFirstShowing) {
    test.BorgOn = true;
    test.BorgScale = {9, 11, 13, 15};
    test.AdditionalInfo = "Felt fine.";
    StoreTag(60, "one minute");
    StoreSignal("a", {1, 2, 3});
    TWHOAnalyzeForm& w = Open();
    // Gathers counts and texts that would grow or change if a second showing added to the first
    // instead of replacing it. The lambda reads the live window, so calling it again gives the new
    // state.
    const auto snapshot = [&] {
        return std::vector<std::string>{
            std::to_string(grid_cells::RowCount(*w.BorgStringGrid)),
            grid_cells::Cell(*w.BorgStringGrid, 1, 1) + "," + grid_cells::Cell(*w.BorgStringGrid, 1, 4),
            std::to_string(grid_cells::RowCount(*w.TestDataStringGrid)),
            std::to_string(w.TestDataStringGrid->columnCount()),
            w.AdditionalInfoMemo->toPlainText().toStdString(),
            std::to_string(w.TagSeries->Count()),
            std::to_string(w.SignalSeries().size()),
            std::to_string(w.TestChartChart()->series().size()),
            std::to_string(PointsOf(w.HeartRateSeries).size()),
            std::to_string(PointsOf(w.HRLineSeries).size()),
            Text(w.WeightEdit),
        };
    };
    const std::vector<std::string> first = snapshot();
    EXPECT_EQ(first[0], "13");
    EXPECT_EQ(first[1], "9,15");
    // Five fixed columns and one for the stored signal.
    EXPECT_EQ(first[3], "6");
    EXPECT_EQ(first[4], "Felt fine.");
    EXPECT_FALSE(w.BorgsIndexGroupBox->isHidden());
    w.ShowTest();
    EXPECT_EQ(snapshot(), first);

    // The same record without Borg values hides the group. This form is a local object, so the
    // fixture's window stays open beside it.
    test.BorgOn = false;
    TWHOAnalyzeForm without(test, true, &main, nullptr, *m);
    EXPECT_TRUE(without.BorgsIndexGroupBox->isHidden());
}

// A test without a result shows "–" where the uptakes, the class and a
// missing level heart rate would stand, draws no line to a maximum it does
// not have, and says why: in the window, the report and the clipboard alike.
TEST_F(WhoAnalyzeWindow, ATestWithoutAResultShowsDashesAndTheReasonInWindowReportAndClipboard) {
    struct Case {
        const char* what;
        std::array<float, 3> powers;
        std::array<int, 3> rates;
        ResultGap reason;
    };
    const Case cases[] = {
        // The line fell to a Wmax of -214 W and the chart drew it back to -194 W.
        {"a falling heart rate", {60, 85, 105}, {130, 126, 122}, ResultGap::HeartRateNotRising},
        {"a flat heart rate", {60, 90, 120}, {120, 120, 120}, ResultGap::HeartRateNotRising},
        {"level 2 without a heart rate", {60, 90, 120}, {100, 0, 140}, ResultGap::LevelWithoutHeartRate},
    };
    // Open replaces the window on each pass, so no state carries over from one case to the next;
    // the record's levels are overwritten in full for the same reason.
    for (const Case& c : cases) {
        test.Power1 = c.powers[0], test.Power2 = c.powers[1], test.Power3 = c.powers[2];
        test.Rate1 = c.rates[0], test.Rate2 = c.rates[1], test.Rate3 = c.rates[2];
        TWHOAnalyzeForm& w = Open();
        const std::string reason = ResultGapText(c.reason);
        // An empty reason would let the comparisons below pass against an empty label, so the text
        // itself is checked first.
        ASSERT_FALSE(reason.empty());
        EXPECT_FALSE(w.Analysis().MaxWorkload) << c.what;
        for (const QLineEdit* edit : {w.VO2lminEdit, w.VO2mlkgminEdit, w.ClassifyEdit})
            EXPECT_EQ(Text(edit), "\u2013") << c.what << " " << edit->objectName().toStdString();
        EXPECT_FALSE(w.ResultNoteLabel->isHidden()) << c.what;
        EXPECT_EQ(w.ResultNoteLabel->text().toStdString(), reason) << c.what;
        EXPECT_TRUE(PointsOf(w.HRLineSeries).empty()) << c.what;
        EXPECT_TRUE(PointsOf(w.VerticalSeries).empty()) << c.what;
        // A level with rate 0 has no point in the chart and shows a dash instead of the number 0;
        // the other two levels keep their points.
        const bool level2 = c.rates[1] > 0;
        EXPECT_EQ(PointsOf(w.HRPointsSeries).size(), level2 ? 3u : 2u) << c.what;
        EXPECT_EQ(Text(w.HeartRate2Edit), level2 ? std::to_string(c.rates[1]) : "\u2013") << c.what;

        const report::Report report = w.BuildReport();
        for (const char* value : {"MaximalO2lmin", "MaximalO2mlkgmin", "Classification"})
            EXPECT_EQ(report.Parameter(value), "\u2013") << c.what << " " << value;
        EXPECT_EQ(report.Parameter("ResultNote"), reason) << c.what;
        EXPECT_EQ(report.Parameter("HeartRateLevelTwo"), level2 ? std::to_string(c.rates[1]) : "\u2013");
        const std::vector<std::string> lines = TextLines(w.ClipboardText());
        // Stops the test before the fixed line indexes below, the highest being 12, could read
        // past the end.
        ASSERT_GT(lines.size(), 12u);
        if (!level2) {
            EXPECT_EQ(lines[6], "2nd level\t90\t\u2013");
        }
        EXPECT_EQ(lines[8], "Maximal workload (W):\t\u2013") << c.what;
        EXPECT_EQ(lines[10], "Maximal VO2 (l/min):\t\u2013") << c.what;
        EXPECT_EQ(lines[11], "Maximal VO2 (ml/kg/min):\t\u2013") << c.what;
        EXPECT_EQ(lines[12], reason) << c.what;
    }
}

// Without a stored body weight the levels still give Wmax; only the uptakes
// (ml/kg/min, and l/min as weight times that) and so the class are not known.
TEST_F(WhoAnalyzeWindow, ATestWithoutABodyWeightShowsItsWmaxAndDashesForTheUptakesAndTheClass) {
    test.PersonWeight = 0;
    TWHOAnalyzeForm& w = Open();
    // The levels rise 20 bpm per 30 W. From 140 bpm at 120 W there are 50 bpm left to 190, which
    // is 75 W more, so Wmax is 195 W.
    EXPECT_EQ(w.Analysis().MaxWorkload, 195);
    for (const QLineEdit* edit : {w.VO2lminEdit, w.VO2mlkgminEdit, w.ClassifyEdit})
        EXPECT_EQ(Text(edit), "\u2013") << edit->objectName().toStdString();
    // The line runs through the levels to the maximal heart rate at Wmax.
    const auto line = PointsOf(w.HRLineSeries);
    ASSERT_EQ(line.size(), 2u);
    // The drawn line runs 20 W past Wmax, while the vertical stands at Wmax itself and starts at
    // the maximal heart rate.
    EXPECT_EQ(line[1].x(), 195 + 20);
    EXPECT_EQ(PointsOf(w.VerticalSeries).front(), QPointF(195, 190));

    const report::Report report = w.BuildReport();
    for (const char* value : {"MaximalO2lmin", "MaximalO2mlkgmin", "Classification"})
        EXPECT_EQ(report.Parameter(value), "\u2013") << value;
    const std::vector<std::string> lines = TextLines(w.ClipboardText());
    EXPECT_EQ(lines[8], "Maximal workload (W):\t195");
    EXPECT_EQ(lines[10], "Maximal VO2 (l/min):\t\u2013");
    EXPECT_EQ(lines[11], "Maximal VO2 (ml/kg/min):\t\u2013");

    EXPECT_EQ(w.ResultNoteLabel->text().toStdString(), ResultGapText(ResultGap::NoBodyWeight));
    EXPECT_EQ(report.Parameter("ResultNote"), ResultGapText(ResultGap::NoBodyWeight));

    // Levels that give no value say so, weight or not.
    test.Rate1 = test.Rate2 = test.Rate3 = 120;
    TWHOAnalyzeForm& flat = Open();
    EXPECT_EQ(Text(flat.ClassifyEdit), "\u2013");
    EXPECT_EQ(flat.ResultNoteLabel->text().toStdString(), ResultGapText(ResultGap::HeartRateNotRising));
}

// The note here goes with a class that was found, unlike the reasons for a missing result. Both
// use the same label and the same report parameter.
TEST_F(WhoAnalyzeWindow, AClassFromAStandInNormRowShowsTheNoteInWindowAndReport) {
    const std::string note = TextCtrl::Instance().GetText("Classify", "_NoPublishedNorm");
    person.DateOfBirth = DateTime::EncodeDate(1949, 1, 1);  // 75 at the test
    TWHOAnalyzeForm& w = Open();
    ASSERT_GT(w.Analysis().ClassNumber, 0);
    EXPECT_FALSE(w.ResultNoteLabel->isHidden());
    EXPECT_EQ(w.ResultNoteLabel->text().toStdString(), note);
    EXPECT_EQ(w.BuildReport().Parameter("ResultNote"), note);

    // The record points at this person, so a new date of birth takes effect with the next Open. At
    // 40 the note is gone.
    person.DateOfBirth = DateTime::EncodeDate(1984, 1, 1);  // 40
    EXPECT_TRUE(Open().ResultNoteLabel->isHidden());
}

// Without samples the data and graph pages are taken out of the tab widget, which indexOf reports
// as -1. The analysis chart keeps its three points because they come from the levels, not from the
// samples.
TEST_F(WhoAnalyzeWindow, AHandEnteredTestOpensOnTheAnalyzePageOnly) {
    test.Recorded = 0;
    test.Data.clear();
    TWHOAnalyzeForm& w = Open();
    EXPECT_EQ(w.AnalyzePageControl->indexOf(w.TestDataTabSheet), -1);
    EXPECT_EQ(w.AnalyzePageControl->indexOf(w.TestGraphTabSheet), -1);
    EXPECT_EQ(w.AnalyzePageControl->currentWidget(), w.AnalyzeTabSheet);
    EXPECT_EQ(PointsOf(w.HRPointsSeries).size(), 3u);
    EXPECT_TRUE(PointsOf(w.HeartRateSeries).empty());
    w.AddSignalItemClick();  // no samples: no dialog, nothing happens
    EXPECT_TRUE(w.Analysis().Signals.empty());
}

TEST_F(WhoAnalyzeWindow, TheAnalysisChartExtrapolatesToTheMaximalHeartRate) {
    // These levels lie exactly on 0.4 * power + 100, which reaches 190 bpm at 225 W. The expected
    // values below are built on that line.
    test.Power1 = 50, test.Power2 = 100, test.Power3 = 150;
    test.Rate1 = 120, test.Rate2 = 140, test.Rate3 = 160;
    TWHOAnalyzeForm& w = Open();
    ASSERT_TRUE(w.Analysis().MaxWorkload);
    const int workload = *w.Analysis().MaxWorkload;
    ASSERT_GT(workload, 150);
    EXPECT_EQ(PointsOf(w.HRPointsSeries),
              (std::vector<QPointF>{QPointF(50, 120), QPointF(100, 140), QPointF(150, 160)}));
    const auto line = PointsOf(w.HRLineSeries);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_NEAR(line[0].x(), 30, 1e-6);
    // The line starts 20 W before the first level, at 0.4 * 30 + 100 = 112. The added term lifts
    // it so that it meets 190 exactly at the whole-number Wmax: 0 for 225, and 0.4 if Wmax came
    // out as 224.
    EXPECT_NEAR(line[0].y(), 112 + (190 - (0.4 * workload + 100)), 1e-3);
    EXPECT_NEAR(line[1].x(), workload + 20, 1e-6);
    // At Wmax 225 the end is 0.4 * 245 + 100 = 198. For another Wmax the lift and the shorter or
    // longer reach are both counted in.
    EXPECT_NEAR(line[1].y(), 198 + (190 - (0.4 * workload + 100)) + 0.4 * (workload - 225), 1e-3);
    // The vertical drops from the maximal heart rate to the lower end of the heart rate axis,
    // 92.7. It is filled with its points even though the series is hidden.
    EXPECT_EQ(PointsOf(w.VerticalSeries), (std::vector<QPointF>{QPointF(workload, 190), QPointF(workload, 92.7)}));
    EXPECT_FALSE(w.VerticalSeries->isVisible());
    EXPECT_EQ(w.AnalyzeChartPowerAxis()->min(), 0);
    EXPECT_EQ(w.AnalyzeChartPowerAxis()->max(), 500);
    EXPECT_EQ(w.AnalyzeChartHeartRateAxis()->min(), 92.7);
    EXPECT_EQ(w.AnalyzeChartHeartRateAxis()->max(), 282.7);
}

TEST_F(WhoAnalyzeWindow, SamplesAndTagsAreFoundByTheirSecond) {
    StoreTag(0, "start");
    StoreTag(400, "middle");
    StoreTag(780, "end");
    StoreTag(900, "after the test");
    TWHOAnalyzeForm& w = Open();
    // The record keeps its samples newest first, but the grid runs from second 0 downwards.
    EXPECT_EQ(Cell(0, 1), "0");
    EXPECT_EQ(Cell(0, 781), "780");
    EXPECT_EQ(Cell(3, 401), "90");
    EXPECT_EQ(Cell(4, 1), "start");
    EXPECT_EQ(Cell(4, 401), "middle");
    EXPECT_EQ(Cell(4, 781), "end");
    // The tag after the test has no row but its point, level with the last
    // reading, and the up-down and the test chart reach its second.
    ASSERT_EQ(w.TagSeries->Count(), 4);
    EXPECT_EQ(w.TagSeries->Point(0), QPointF(0, 100));
    EXPECT_EQ(w.TagSeries->Point(1), QPointF(400, 140));
    EXPECT_EQ(w.TagSeries->Point(2), QPointF(780, 178));
    EXPECT_EQ(w.TagSeries->Point(3), QPointF(900, 178));
    EXPECT_EQ(w.TagUpDown->maximum(), 900);
    EXPECT_EQ(w.TestChartTimeMax(), 900);
    const std::vector<std::string> seconds = w.SampleColumnTexts(0);
    // A tag later than the last sample must not add a row to the grid, so its second may not
    // appear in the first column.
    EXPECT_EQ(std::count(seconds.begin(), seconds.end(), "900"), 0);
    // The axis counts in seconds and is labelled in minutes: 120 gives 2, while 90 is no whole
    // minute and gets no label.
    EXPECT_EQ(w.TestChartAxisLabel(120), "2");
    EXPECT_EQ(w.TestChartAxisLabel(90), "");
    EXPECT_EQ(w.TestChartAxisLabel(1200), "20");
}

// The band and the drop need the exact marker text somewhere in the additional info and a
// recording that goes past second 720. The drop is the heart rate at 720 minus the newest one: 172
// - 150 = 22, and a rise to 175 gives -3. A newest reading of 0 shows a dash, not a drop of 172.
TEST_F(WhoAnalyzeWindow, TheCooldownRunsFromTheEndOfTheThirdLevel) {
    struct Case {
        const char* what;
        int newest;
        const char* info;
        int heartRateAtNewest;
        std::optional<std::pair<double, double>> band;
        const char* drop;  // nullptr: the drop controls stay hidden
    };
    // HR(720) = 172.
    const Case cases[] = {
        {"part of a minute", 765, "Cool Down on.", 150, std::pair{720.0, 765.0}, "22"},
        {"the whole minute", 780, "x Cool Down on. y", 150, std::pair{720.0, 780.0}, "22"},
        {"the heart rate rose", 780, "Cool Down on.", 175, std::pair{720.0, 780.0}, "-3"},
        {"the belt read nothing at the end", 780, "Cool Down on.", 0, std::pair{720.0, 780.0}, "–"},
        {"stopped before the cool-down", 650, "Cool Down on.", 150, std::nullopt, nullptr},
        {"without the marker", 780, "cool down on.", 150, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        test.Data = RecordedWhoTest(c.newest);
        // The samples are newest first, so front() is the last second of the run and the reading
        // at 720 stays as recorded.
        test.Data.front().HeartRate = c.heartRateAtNewest;
        test.AdditionalInfo = c.info;
        TWHOAnalyzeForm w(test, true, &main, nullptr, *m);
        // The band's time span is read from the upper edge of the area, which has two points when
        // there is a cool-down and none otherwise.
        const auto area = PointsOf(w.CooldownSeries->upperSeries());
        if (c.band) {
            ASSERT_EQ(area.size(), 2u) << c.what;
            EXPECT_EQ(area[0].x(), c.band->first) << c.what;
            EXPECT_EQ(area[1].x(), c.band->second) << c.what;
        } else {
            EXPECT_TRUE(area.empty()) << c.what;
        }
        EXPECT_EQ(!w.HRDropEdit->isHidden(), c.drop != nullptr) << c.what;
        EXPECT_EQ(!w.CooldownDropLabel->isHidden(), c.drop != nullptr) << c.what;
        if (c.drop) {
            EXPECT_EQ(Text(w.HRDropEdit), c.drop) << c.what;
        }
        EXPECT_EQ(w.TestChartTimeMax(), c.newest) << c.what;
    }

    // The marker alone is not enough: with no samples there is no newest reading to take, and both
    // the drop and the band stay away.
    test.Data.clear();
    test.AdditionalInfo = "Cool Down on.";
    TWHOAnalyzeForm empty(test, true, &main, nullptr, *m);
    EXPECT_TRUE(empty.HRDropEdit->isHidden());
    EXPECT_TRUE(PointsOf(empty.CooldownSeries->upperSeries()).empty());
}

TEST_F(WhoAnalyzeWindow, SavingAndRemovingTagsOnTheStoredTest) {
    ASSERT_TRUE(m->AddWHOTest(&test, false));
    Open();
    // The stored text is trimmed and its line break becomes a space, which keeps a tag on one line
    // in the grid and in the clipboard. The memo is left as typed.
    SaveTag(120, "  ab\ncd  ");
    EXPECT_EQ(StoredTags(), std::vector<std::string>{"120:ab cd"});
    ASSERT_EQ(window->Analysis().Tags.size(), 1u);
    // The tag in the window must carry the ID the database gave it, since a later change or
    // removal has to reach that same row.
    EXPECT_EQ(window->Analysis().Tags[0].ID, Int("SELECT MAX(ID) FROM TesvalR60TestTags"));
    EXPECT_EQ(Cell(4, 121), "ab cd");
    ASSERT_EQ(window->TagSeries->Count(), 1);
    EXPECT_EQ(window->TagSeries->Point(0), QPointF(120, 112));
    EXPECT_EQ(window->TagInfoMemo->toPlainText(), "  ab\ncd  ") << "the WHO window keeps what was typed";
    EXPECT_FALSE(window->SaveBitBtn->isEnabled());
    EXPECT_TRUE(window->RemoveBitBtn->isEnabled());

    // A second save at the same second changes the existing tag: the store ends with one entry for
    // 120, not two.
    SaveTag(120, "ef");
    // The old window is dropped first so that what the new one shows comes from the database.
    window.reset();
    Open();
    EXPECT_EQ(StoredTags(), std::vector<std::string>{"120:ef"});
    EXPECT_EQ(Cell(4, 121), "ef");

    SaveTag(300, "gone again");
    window->RemoveBitBtn->click();
    EXPECT_EQ(StoredTags(), std::vector<std::string>{"120:ef"});
    EXPECT_EQ(Cell(4, 301), "");
    EXPECT_EQ(window->TagSeries->Count(), 1);
    // With the tag at 300 gone and nothing typed there is neither something to save nor something
    // to remove.
    EXPECT_FALSE(window->SaveBitBtn->isEnabled());
    EXPECT_FALSE(window->RemoveBitBtn->isEnabled());
}

TEST_F(WhoAnalyzeWindow, AFailingStoreShowsTheErrorAndChangesNothing) {
    StoreTag(50, "kept");
    Open();
    // With query_only set, SQLite refuses writes on the connection but still answers reads. The
    // tag to be kept is therefore stored before this line.
    ASSERT_EQ(Exec("PRAGMA query_only = 1"), SQLITE_OK);
    SaveTag(100, "new");
    ASSERT_EQ(prompts.Texts().size(), 1u) << "the database's error text is shown once";
    window->TagUpDown->setValue(200);  // moving on undoes the unsaved text
    // The refused tag for second 100 must not linger in row 101 once the selection has moved.
    EXPECT_EQ(Cell(4, 101), "");
    SaveTag(50, "edited");
    window->TagUpDown->setValue(50);
    window->RemoveBitBtn->click();
    ASSERT_EQ(Exec("PRAGMA query_only = 0"), SQLITE_OK);
    ASSERT_EQ(window->Analysis().Tags.size(), 1u);
    // Neither the refused edit nor the refused removal may show: the list, the chart label and the
    // database still agree on the old text.
    EXPECT_EQ(window->Analysis().Tags[0].Info, "kept");
    ASSERT_EQ(window->TagSeries->Count(), 1);
    EXPECT_EQ(window->TagSeries->Label(0), "kept");
    EXPECT_EQ(StoredTags(), std::vector<std::string>{"50:kept"});
}

TEST_F(WhoAnalyzeWindow, SignalsAreAddedWithTheExactCreatedAndDeletedByIndex) {
    ASSERT_TRUE(m->AddWHOTest(&test, false));
    StoreSignal("a", {1, 2});
    TWHOAnalyzeForm& w = Open();
    // The starting values can't come from a real call, so a dialog that was not opened would fail
    // the comparisons below.
    int shownSeconds = -1;
    std::string shownTable;
    double shownCreated = 0;
    w.SetAddSignalDialog([&](QWidget*, int seconds, const std::string& table, double created) {
        shownSeconds = seconds;
        shownTable = table;
        shownCreated = created;
        return false;
    });
    w.AddSignalItem->trigger();
    EXPECT_EQ(shownSeconds, 780);
    EXPECT_EQ(shownTable, "TesvalR60WHOTests");
    // Compared as an exact double, with the 0.3 s from SetUp included, because the new signal is
    // stored under this value.
    EXPECT_EQ(shownCreated, test.Created);
    EXPECT_EQ(w.Analysis().Signals.size(), 1u) << "Cancel reloads nothing";

    w.SetAddSignalDialog(StoringDialog("b", {3}));
    w.AddSignalItem->trigger();
    // Closing first makes the reopened window read both signals from the store: five fixed columns
    // and two signals make seven.
    window.reset();
    TWHOAnalyzeForm& reopened = Open();
    ASSERT_EQ(reopened.Analysis().Signals.size(), 2u);
    EXPECT_EQ(reopened.TestDataStringGrid->columnCount(), 7);
    // Taken before the deletion, as the list changes with it. Afterwards the pointer is only
    // compared by contains and not followed.
    QLineSeries* first = reopened.SignalSeries()[0];
    reopened.DeleteSignalsItem->actions()[0]->trigger();
    EXPECT_FALSE(reopened.TestChartChart()->series().contains(first));
    ASSERT_EQ(reopened.DeleteSignalsItem->actions().size(), 1);
    // The remaining entry moves from index 1 to 0. With its old index the next click would name a
    // signal that no longer exists and do nothing.
    EXPECT_EQ(reopened.DeleteSignalsItem->actions()[0]->data().toInt(), 0);
    EXPECT_EQ(reopened.DeleteSignalsItem->actions()[0]->text(), "b");
    reopened.DeleteSignalClick(5);  // no such signal: nothing happens
    reopened.DeleteSignalsItem->actions()[0]->trigger();
    EXPECT_EQ(reopened.TestDataStringGrid->columnCount(), 5);
    EXPECT_FALSE(reopened.DeleteSignalsItem->isEnabled());
    EXPECT_TRUE(reopened.SignalSeries().empty());
}

// The report type is read when the report is built, not when the window opens: the same window
// gives one page for type 0 and adds the graph page for type 1.
TEST_F(WhoAnalyzeWindow, ReportsFollowTheRecordAndTheReportType) {
    Settings::Instance().ReportType = 0;
    TWHOAnalyzeForm& w = Open();
    report::Report plain = w.BuildReport();
    EXPECT_EQ(plain.Name(), "WHOAnalyze");
    ASSERT_EQ(plain.PageCount(), 1);
    EXPECT_EQ(plain.Pages()[0].name, "WHOAnalyze.FirstPage");
    // The pointer is asserted before the next line follows it, so a missing image ends the test
    // instead of crashing it.
    ASSERT_NE(plain.Pages()[0].FindImage("AnalyzeChart"), nullptr);
    EXPECT_FALSE(plain.Pages()[0].FindImage("AnalyzeChart")->png.empty());
    EXPECT_EQ(plain.Parameter("MaximalO2lmin"), Text(w.VO2lminEdit));

    Settings::Instance().ReportType = 1;
    report::Report withGraph = w.BuildReport();
    ASSERT_EQ(withGraph.PageCount(), 2);
    ASSERT_NE(withGraph.FindPage("TestGraphPage"), nullptr);
    ASSERT_NE(withGraph.FindPage("TestGraphPage")->FindImage("TestGraphBitmap"), nullptr);
    EXPECT_FALSE(withGraph.FindPage("TestGraphPage")->FindImage("TestGraphBitmap")->png.empty());

    test.Recorded = 0;
    test.Data.clear();
    // The report type is still 1, yet a test without samples has no graph to print: it gets its
    // own report name, a single page and no chart image.
    TWHOAnalyzeForm manual(test, true, &main, nullptr, *m);
    report::Report hand = manual.BuildReport();
    EXPECT_EQ(hand.Name(), "WHOManualAnalyze");
    EXPECT_EQ(hand.PageCount(), 1);
    EXPECT_EQ(hand.Pages()[0].FindImage("AnalyzeChart"), nullptr);
}

// The printers themselves are the shared analysis-window suite's.
TEST_F(WhoAnalyzeWindow, AFailingPrinterLeavesTheResultsShown) {
    TWHOAnalyzeForm& w = Open();
    {
        // The failing printers live only for this block. PrintReport must turn their exception
        // into a single prompt instead of letting it out.
        ThrowingPrinters jammed;
        w.PrintReport();
    }
    ASSERT_EQ(prompts.Texts().size(), 1u);
    // The fixture's test weight is 80 kg here and 75 kg in the first test, yet both expect 2,65
    // l/min.
    EXPECT_EQ(Text(w.VO2lminEdit), "2,65");
    EXPECT_EQ(PointsOf(w.HRPointsSeries).size(), 3u);
}

TEST_F(WhoAnalyzeWindow, TheClipboardListsEverySampleWithItsTag) {
    // The clipboard drops the decimals of the level's power and gives 82, whereas the window's
    // edit shows 82,5.
    test.Power1 = 82.5f;
    // Letters outside ASCII show whether the tag survives the way from the database through Qt's
    // clipboard text and back to UTF-8.
    StoreTag(400, "Å°");
    TWHOAnalyzeForm& w = Open();
    ASSERT_TRUE(w.CopyToClipboard());
    const std::vector<std::string> lines = TextLines(QApplication::clipboard()->text().toStdString());
    ASSERT_EQ(lines.size(), 14u + 781u);
    EXPECT_EQ(lines[5], "1st level\t82\t100");
    EXPECT_EQ(lines[10], "Maximal VO2 (l/min):\t" + Text(w.VO2lminEdit));
    EXPECT_EQ(lines[14], "\t0\t100\t60\t60\t\r");
    EXPECT_EQ(lines[14 + 400], "\t400\t140\t90\t60\tÅ°\r");
    EXPECT_EQ(lines.back(), "\t780\t178\t120\t60\t\r");

    test.Recorded = 0;
    test.Data.clear();
    TWHOAnalyzeForm manual(test, true, &main, nullptr, *m);
    // Without samples the text ends after 12 lines: the two lines that lead into the sample list
    // are gone as well.
    EXPECT_EQ(TextLines(manual.ClipboardText()).size(), 12u);
}

TEST_F(WhoAnalyzeWindow, AReloadOfTheDataManagerLeavesTheWindowAsItIs) {
    // The record points at the cached person, as the browser's does.
    eva->Weight = 75000;
    test.Person = eva;
    ASSERT_TRUE(m->AddWHOTest(&test, false));
    Open();
    // Taken before the reload as the reference for comparing the whole text afterwards.
    const std::string clipboard = window->ClipboardText();
    {
        RecordingPrompts otherPrompts;
        // A second data manager on the same file adds a test, so the reload has changed data to
        // pick up. Its Created lies one day later, which keeps the two records apart.
        CIxoBDataManager other(OpenDatabase(Path(), otherPrompts));
        CIxoWHO another = NewTest<CIxoWHO>(other.FindPersonById(eva->ID), "another");
        another.Created = test.Created + 1;
        ASSERT_TRUE(other.AddWHOTest(&another, false));
    }
    m->Reload();  // the cached person is gone
    // The reload has freed the person behind this pointer; clearing it keeps the rest of the test
    // from using it.
    eva = nullptr;
    EXPECT_EQ(Text(window->LastNameEdit), "Lund");
    EXPECT_EQ(window->PersonCopy().Weight, 75000);
    EXPECT_EQ(window->ClipboardText(), clipboard);
    EXPECT_EQ(window->BuildReport().Parameter("LastName"), "Lund");
    // Showing again fills the edits anew, which works only if the window keeps its own copy of the
    // person and the group name.
    window->ShowTest();
    EXPECT_EQ(Text(window->GroupNameEdit), "Club");
    EXPECT_EQ(Text(window->WeightEdit), "75");
}

// The opener itself is the shared analysis-window suite's.
TEST_F(WhoAnalyzeWindow, TheBrowsersEntryShowsTheStoredSamplesAndPerson) {
    test.Person = eva;
    ASSERT_TRUE(m->AddWHOTest(&test, false));
    // The entry carries only the kind, the person's ID and the test's ID, so the samples and the
    // name must be loaded from the data manager. The opener returns a plain widget that the test
    // has to own.
    std::unique_ptr<QWidget> opened(OpenWhoAnalysis({static_cast<int>(TestKind::WHO), eva->ID, test.ID}, true, &main, *m));
    // The cast gives null for any other window class, which the assertion catches before the
    // pointer is used.
    auto* w = qobject_cast<TWHOAnalyzeForm*>(opened.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Analysis().Data.size(), 781u);
    EXPECT_EQ(grid_cells::Cell(*w->TestDataStringGrid, 0, 781), "780");
    EXPECT_EQ(w->FirstNameEdit->text(), "Eva");
}

TEST_F(WhoAnalyzeWindow, CaptionsFitAtNineAndTwelvePoints) {
    Open();
    // The message reads clipped.front() only when the expectation fails, and then the list has at
    // least one entry.
    for (const auto& shot : widget_shots::ShootAtFontSizes(*window, "WHOAnalyzeForm"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

}  // namespace
