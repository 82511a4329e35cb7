/*
 * Opens the comparison windows on tests stored in a temporary database and checks grid, chart,
 * statistics page, report and print dialog against each other. The fixture's helpers build test
 * records, store them through the data manager m and open a form on m; two tests go through the
 * program's entry functions and its own data manager instead. A form reads its rows when it opens,
 * so records must be stored before that. Expected captions come from the loaded language file, not
 * from literals, wherever Key is used. Forms stay alive after a test body ends and are deleted in
 * TearDown, before the data manager goes.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableView>
#include <QTest>
#include <QValueAxis>
#include <algorithm>
#include <set>

#include "base/DateTime.h"
#include "base/Paths.h"
#include "base/ui/ChartCursors.h"
#include "base/ui/LongSeries.h"
#include "base/ui/ReportPreviewForm.h"
#include "compare/NormFiles.h"
#include "compare/ui/CompareChart.h"
#include "compare/ui/CompareReportPrintOptionsForm.h"
#include "compare/ui/CompareWindows.h"
#include "compare/ui/OnePersonCompareForm.h"
#include "compare/ui/WithinContainerCompareForm.h"
#include "compare/ui/WithinGroupCompareForm.h"
#include "config/TextCtrl.h"
#include "data/IxoGroup.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "support/DataManagerFixture.h"
#include "support/StageWindowSamples.h"
#include "support/ui/RecordingMainWindow.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/ScriptedModalRunner.h"
#include "support/ui/ValueAxisLines.h"
#include "support/ui/WidgetShots.h"

namespace {

// Fixture of these tests: m, eva, club and prompts come from DataManagerFixture, main stands in
// for the program's main window. The helper records share a weight of 80 kg and a maximal heart
// rate of 180 unless a test overrides them, so results differ only by what a test changes.
class CompareWindowsTest : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        // Key looks expected texts up in this same singleton, so the file must be loaded before a
        // form or an expectation asks for a text.
        ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
        main.exportEnabled = true;  // a comparison must switch Export off
        // Sex and birth date choose the norm row. Born on 10 May 1980, the subject is still 39 at
        // the tests of January 2020, which is age band 35-39.
        eva->Sex = "M";
        eva->DateOfBirth = DateTime::EncodeDate(1980, 5, 10);
    }
    // The forms were built on *m, so they must be gone before the base class takes the data
    // manager down.
    void TearDown() override {
        // Deleting a window deletes its own top-level children (menus, previews) with it.
        std::vector<QPointer<QWidget>> windows;
        // Candidates are collected as QPointers first and deleted afterwards. If deleting a
        // comparison form takes its preview along, that entry turns null and deleting it does
        // nothing, where a raw pointer would be deleted twice.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TCompareForm*>(w) || qobject_cast<TReportPreviewForm*>(w)) windows.emplace_back(w);
        for (const QPointer<QWidget>& w : windows) delete w.data();
        DataManagerFixture::TearDown();
    }

    // Dates count in days, so the half puts a test at noon: Day(1) is 2 January 2020, 12:00. A
    // larger argument is a later test, which is how the tests control the row order.
    static double Day(int day) { return DateTime::EncodeDate(2020, 1, 1) + day + 0.5; }

    // Returns a record that is not stored yet. The caller may still change fields, then has to
    // pass its address to AddAstrandTest; the tests read the ID from the record after that.
    CIxoAstrand Astrand(CIxoPerson* person, int day, int workload, int hr = 150) {
        CIxoAstrand t = NewTest<CIxoAstrand>(person, "a");
        t.Created = Day(day);
        t.PersonWeight = 80;
        t.MaxHeartRate = 180;
        t.Workload = workload;
        t.AcceptedHr = hr;
        return t;
    }
    // Three stages with rising heart rate and load, the third marked as passed. Setting Rate3 to 0
    // afterwards is enough to make the record one without a result.
    CIxoYMCA Ymca(CIxoPerson* person, int day) {
        CIxoYMCA t = NewTest<CIxoYMCA>(person, "y");
        t.Created = Day(day);
        t.PersonWeight = 80;
        t.MaxHeartRate = 180;
        t.Rate1 = 110, t.Rate2 = 125, t.Rate3 = 140;
        t.Workload1 = 300, t.Workload2 = 450, t.Workload3 = 600;
        t.Passed3 = true;
        return t;
    }
    // Levels whose line reaches the maximal heart rate at 80 W.
    CIxoWHO Who(CIxoPerson* person, int day, float weight) {
        CIxoWHO t = NewTest<CIxoWHO>(person, "w");
        t.Created = Day(day);
        t.PersonWeight = weight;
        t.MaxHeartRate = 180;
        // From 100 bpm at 0 W to 110 bpm at 10 W the line rises 1 bpm per watt, so it meets the
        // maximum of 180 at 80 W. The result in watts is the same for each call; only the weight
        // moves the per-kg value.
        t.Power1 = 0, t.Power2 = 0, t.Power3 = 10;
        t.Rate1 = 100, t.Rate2 = 100, t.Rate3 = 110;
        return t;
    }
    // 200 W at the heart rate limit of 130 bpm.
    CIxoPWC Pwc(CIxoPerson* person, int day, float weight) {
        CIxoPWC t = NewTest<CIxoPWC>(person, "p");
        t.Created = Day(day);
        t.PersonWeight = weight;
        // The 130 bpm reading at 120 s closes the first stage, which is ridden at StartWatt. The
        // limit is therefore met at exactly 200 W, and the per-kg result is 200 / weight: 2,50
        // W/kg at 80 kg.
        t.TimePeriod = 120, t.HRLimit = 130, t.StartWatt = 200, t.IncreaseWatt = 50;
        t.Data = OverStageWindows({{240, 150, 0, 0, 0}, {120, 130, 0, 0, 0}});
        return t;
    }
    // Stores one test per day with the same load, so rows of one call have equal results unless
    // the subject's data change. A failed ASSERT leaves only this helper, not the calling test,
    // which then goes on with fewer rows.
    void StoreAstrand(CIxoPerson* person, std::initializer_list<int> days, int workload = 600) {
        for (int day : days) {
            CIxoAstrand t = Astrand(person, day, workload);
            ASSERT_TRUE(m->AddAstrandTest(&t, false));
        }
    }

    // Context for the program's entry functions, which take the kind of comparison from
    // compareType as an int. Open passes the kind to the form's constructor instead and needs no
    // such field.
    WindowContext Context(CompareTestType type) {
        WindowContext context = main.Context();
        context.compareType = static_cast<int>(type);
        return context;
    }
    // Builds the form with the fixture's m as last argument and returns null when there is nothing
    // to compare. The size is fixed and events are processed before returning, so that layout,
    // axis steps and visible rows are settled when a test reads them.
    template <class Form, class... Args>
    Form* Open(Args&&... args) {
        WindowContext context = main.Context();
        auto* form = new Form(context, std::forward<Args>(args)..., *m);
        // The pointer is dropped without a delete because a form whose Open fails arranges its own
        // deletion; deleting it here too would free it twice.
        if (!form->Open()) return nullptr;
        form->resize(681, 435);
        form->show();
        QApplication::processEvents();
        return form;
    }
    // Names in column 1 from top to bottom. Comparing the whole list checks the number of rows and
    // their order at once.
    std::vector<std::string> GridNames(TCompareForm& form) {
        std::vector<std::string> names;
        for (int r = 0; r < GridRows(form); ++r) names.push_back(GridText(form, r, 1).toStdString());
        return names;
    }
    // Rows of the model, without the header. Model rows and the form's data vectors count from 0,
    // while SelectedRow, TopRow and a point's x count from 1.
    static int GridRows(TCompareForm& form) { return form.InfoStringGrid()->model()->rowCount(); }
    static QString GridText(TCompareForm& form, int row, int column) {
        const QAbstractItemModel* grid = form.InfoStringGrid()->model();
        return grid->data(grid->index(row, column)).toString();
    }
    static std::string GridHeader(TCompareForm& form, int column) {
        return form.InfoStringGrid()->model()->headerData(column, Qt::Horizontal).toString().toStdString();
    }
    // Text of the language file that is loaded at the moment of the call, so the expectation
    // follows a changed translation.
    static std::string Key(const char* section, const char* key) { return TextCtrl::Instance().GetText(section, key); }
    // Type 2 is the object type under which comparisons are remembered. The objects are copied
    // out, so a test compares values and holds no pointers into the data manager.
    std::vector<CIxoLastObject> LastUsedComparisons() {
        std::vector<CIxoLastObject> objects;
        for (CIxoLastObject* o : m->GetLastUsedObjects(2)) objects.push_back(*o);
        return objects;
    }
    // A preview that exists but is hidden does not count, since the question is whether the user
    // sees one.
    static bool PreviewShown() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TReportPreviewForm*>(w) && w->isVisible()) return true;
        return false;
    }
    // Counts the points the class series hold, each test being in the series of its class. That
    // equals the number of rows only while no two tests of a class share a pixel, as with the few
    // tests used here.
    static int PointCount(CompareChart& chart) {
        int n = 0;
        for (int c = 0; c < CompareChart::kClassCount; ++c) n += chart.ClassSeries(c)->count();
        return n;
    }

    // As a fixture member it is destroyed after TearDown has deleted the forms, so a form never
    // outlives the window whose context it was given.
    RecordingMainWindow main;
};

}  // namespace

TEST_F(CompareWindowsTest, OneAstrandTestChart) {
    StoreAstrand(eva, {1});
    auto* form = Open<TOnePersonCompareForm>(eva->ID, CompareTestType::Astrand);
    ASSERT_TRUE(form);
    CompareChart& chart = *form->Chart();
    const double value = form->Model().RelativeResults.at(0);
    ASSERT_GT(value, 0);
    // The bottom axis leaves half a test's width on either side: n tests numbered 1 to n run from
    // 0.5 to n + 0.5, here 1.5. The value axis ends a fifth above the best value.
    EXPECT_EQ(chart.BottomAxis()->min(), 0.5);
    EXPECT_EQ(chart.BottomAxis()->max(), 1.5);
    EXPECT_DOUBLE_EQ(chart.LeftAxis()->max(), 1.2 * value);
    ASSERT_EQ(PointCount(chart), 1);
    // The class picks the series that holds the point. Reading the point from that series checks
    // colour and position together.
    const int chartClass = form->Model().ChartClass(0);
    EXPECT_EQ(chart.ClassSeries(chartClass)->at(0), QPointF(1, value));
    EXPECT_EQ(chart.AverageLineSeries()->at(0).y(), value);
    EXPECT_EQ(chart.SelectedSeries()->at(0), QPointF(1, value));
    EXPECT_EQ(form->StatisticsEdit("WhoEdit")->text(), "Eva Lund");
    EXPECT_EQ(form->StatisticsEdit("SubjectEdit")->text().toStdString(), Key("OnePersonCompareForm", "_Person"));
    EXPECT_EQ(form->windowTitle().toStdString(), Key("OnePersonCompareForm", "Caption"));

    // The opening is remembered as a comparison of this person.
    const auto objects = LastUsedComparisons();
    ASSERT_EQ(objects.size(), 1u);
    // The record keeps the kind in ReferenceID, 1 for Åstrand here and 3 for YMCA in the group
    // test below. The second number of Data tells a person (0) from a group (1), as both store a
    // plain ID in the first.
    EXPECT_EQ(objects[0].ObjectType, 2);
    EXPECT_EQ(objects[0].ReferenceID, 1);
    EXPECT_EQ(objects[0].Data, (std::vector<int32_t>{eva->ID, 0}));
}

// The opening is recorded before the chart is drawn: a record the file
// refuses is told while the chart is still empty, and the window opens.
TEST_F(CompareWindowsTest, TheComparisonIsRecordedBeforeItIsDrawn) {
    CIxoYMCA test = Ymca(eva, 1);
    ASSERT_TRUE(m->AddYMCATest(&test, false));
    // With query_only set, SQLite refuses writes on this connection but still answers reads. The
    // rows can be loaded while the record of the comparison fails.
    ASSERT_EQ(Exec("PRAGMA query_only = 1"), SQLITE_OK);
    WindowContext context = main.Context();
    // Built by hand and not through the Open helper, because the prompt hook has to be in place
    // before the form's own Open runs.
    auto* form = new TOnePersonCompareForm(context, eva->ID, CompareTestType::YMCA, *m);
    // What the chart was given, whether or not its size lets it show the points yet.
    const auto drawn = [&] {
        // Counted through ManyPoints, which returns the full list given to a series, while the
        // series itself may hold a thinned one.
        qsizetype points = 0;
        for (int c = 0; c < CompareChart::kClassCount; ++c)
            points += chart_kit::ManyPoints(*form->Chart()->ClassSeries(c)).size();
        return static_cast<int>(points);
    };
    std::vector<int> pointsWhenTold;
    // The hook runs while the prompt is being shown, so it captures the state of the chart at that
    // very moment and not after Open has returned.
    prompts.onShown = [&](const std::string&) { pointsWhenTold.push_back(drawn()); };
    const bool opened = form->Open();
    // The hook refers to locals of this test and must not stay set after they are gone. Hook and
    // database are both restored before the ASSERT on opened, so a failure there leaves neither
    // behind.
    prompts.onShown = nullptr;
    ASSERT_EQ(Exec("PRAGMA query_only = 0"), SQLITE_OK);
    ASSERT_TRUE(opened);
    // One element with the value 0, not an empty vector: one prompt was shown, and the chart had
    // no point then.
    EXPECT_EQ(pointsWhenTold, std::vector<int>{0});
    ASSERT_EQ(prompts.Texts().size(), 1u);
    EXPECT_NE(prompts.Texts()[0].find(Path()), std::string::npos) << prompts.Texts()[0];
    EXPECT_EQ(drawn(), 1);
    EXPECT_TRUE(LastUsedComparisons().empty());
}

// A load of 1650 at 150 bpm puts both rows in the overload class with the value 0. The usual rule
// would end the axis at 1.2 x 0 = 0, an axis without length, so 1 is used instead.
TEST_F(CompareWindowsTest, ZerosGiveALeftAxisEndingAtOne) {
    StoreAstrand(eva, {1, 2}, 1650);
    auto* form = Open<TOnePersonCompareForm>(eva->ID, CompareTestType::Astrand);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Chart()->LeftAxis()->max(), 1);
    EXPECT_EQ(form->Chart()->ClassSeries(ComparisonModel::kOverloadClass)->count(), 2);
}

TEST_F(CompareWindowsTest, AstrandLegendShowsEachRangeOnceHoweverOftenRedrawn) {
    NormFiles norms;  // limit 0 of a man of 39 (band 35-39): 30 + 7 = 37
    StoreAstrand(eva, {1, 2});
    auto* form = Open<TOnePersonCompareForm>(eva->ID, CompareTestType::Astrand);
    ASSERT_TRUE(form);
    // The model is swapped for one that reads the norm files of this test. The lambda copies the
    // rows out of the old model and finishes before the assignment replaces it.
    form->Model() = [&] {
        ComparisonModel model(CompareTestType::Astrand, norms.Folder());
        for (int i = 0; i < form->Model().RowCount(); ++i) model.AddRow(form->Model().Row(i));
        return model;
    }();
    // Each click redraws the chart and its legend. A range appended to the label's present text,
    // and not to its plain caption, would stand there three times.
    for (int i = 0; i < 3; ++i) form->InfoStringGridClick();
    const std::string veryPoor = Key("CompareForm", "VeryPoorColorLabel");
    EXPECT_EQ(form->Chart()->ClassLabel(1)->text().toStdString(), veryPoor + " ( - 37)");
    // Class 7 begins at the highest limit, number 5: 30 + 25 + 7 = 62 for band 7. It has no upper
    // end, just as class 1 has no lower one.
    EXPECT_EQ(form->Chart()->ClassLabel(7)->text().toStdString(), Key("CompareForm", "ExcellentColorLabel") + " (62 - )");
}

// A class from a stand-in norm row says so under the legend, as the
// analyses do; the note goes when no such class is left.
TEST_F(CompareWindowsTest, AClassFromAStandInNormRowShowsTheNoteUnderTheLegend) {
    const std::string note = Key("Classify", "_NoPublishedNorm");
    StoreAstrand(eva, {1});
    auto* forty = Open<TOnePersonCompareForm>(eva->ID, CompareTestType::Astrand);
    ASSERT_TRUE(forty);
    EXPECT_TRUE(forty->Chart()->NormNoteLabel()->isHidden());

    // The change is made on the person object in memory, which is where a form opened on m finds
    // the age. The first form was opened before it and keeps its class without the note.
    eva->DateOfBirth = DateTime::EncodeDate(1945, 5, 10);  // 74 at the test
    auto* older = Open<TOnePersonCompareForm>(eva->ID, CompareTestType::Astrand);
    ASSERT_TRUE(older);
    // Classes taken from a norm table start at 1. Without such a class there would be no reason
    // for a note, and the checks below would say nothing.
    ASSERT_GE(older->Model().ChartClass(0), 1);
    EXPECT_FALSE(older->Chart()->NormNoteLabel()->isHidden());
    EXPECT_EQ(older->Chart()->NormNoteLabel()->text().toStdString(), note);
    EXPECT_EQ(older->BuildReport().Parameter("NormNote"), note);
    for (const auto& shot : widget_shots::ShootAtFontSizes(*older, "compare-person-norm-note", {681, 435}))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
}

// A refresh reads the norm files once, however many rows its chart, its notes
// and its legend classify; a redraw of the chart or a report reads nothing,
// and a changed file shows at the next refresh.
TEST_F(CompareWindowsTest, ARefreshReadsTheNormFilesOnce) {
    NormFiles norms;
    eva->DateOfBirth = DateTime::EncodeDate(1945, 5, 10);  // 74: every row's class comes from a stand-in row
    StoreAstrand(eva, {1, 2, 3, 4, 5, 6});
    auto* form = Open<TOnePersonCompareForm>(eva->ID, CompareTestType::Astrand);
    ASSERT_TRUE(form);
    int reads = 0;
    form->Model() = [&] {
        ComparisonModel model(CompareTestType::Astrand, norms.Folder());
        // The reader counts and then does the real loading. It overwrites the process-wide norm
        // tables, which the destructor of norms puts back at the end of the test.
        model.SetNormReader([&reads](const std::string& folder) {
            ++reads;
            TTestClassification::LoadNormTables(folder);
        });
        for (int i = 0; i < form->Model().RowCount(); ++i) model.AddRow(form->Model().Row(i));
        return model;
    }();
    form->RefreshComparison();
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(form->Chart()->NormNoteLabel()->isHidden());
    EXPECT_EQ(form->Chart()->ClassSeries(7)->count(), 0);

    // Even the highest limit is now -100 + 25 + 15 = -60, so a result of any size is in class 7.
    // The count in series 7 thus shows whether a redraw used the old tables or the new files.
    norms.WriteLimits(-100, -100);  // every value above limit 5: class 7
    form->InfoStringGridClick();
    EXPECT_FALSE(form->BuildReport().Parameter("NormNote").empty());
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(form->Chart()->ClassSeries(7)->count(), 0);

    // Removing a row recomputes the comparison and so reads the files a second time. Five of the
    // six rows are left, and with the new limits they are all in class 7.
    form->RemoveClick();
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(form->Chart()->ClassSeries(7)->count(), 5);
}

// Only the Åstrand legend adds ranges to its captions; a YMCA caption stays bare, and for PWC the
// whole panel with the legend is hidden. PWC also swaps units and captions: watts in column 3,
// watts per kg in column 4.
TEST_F(CompareWindowsTest, YmcaLegendKeepsItsCaptionsAndPwcHasNone) {
    CIxoYMCA y = Ymca(eva, 1);
    ASSERT_TRUE(m->AddYMCATest(&y, false));
    auto* ymca = Open<TOnePersonCompareForm>(eva->ID, CompareTestType::YMCA);
    ASSERT_TRUE(ymca);
    EXPECT_EQ(ymca->Chart()->ClassLabel(1)->text().toStdString(), Key("CompareForm", "VeryPoorColorLabel"));
    EXPECT_TRUE(ymca->Chart()->RightPanel()->isVisible());

    CIxoPWC p = NewTest<CIxoPWC>(eva, "p");
    p.Created = Day(1);
    p.PersonWeight = 80;
    p.TimePeriod = 120, p.HRLimit = 130, p.StartWatt = 200, p.IncreaseWatt = 50;
    p.Data = OverStageWindows({{240, 150, 0, 0, 0}, {120, 130, 0, 0, 0}});
    ASSERT_TRUE(m->AddPWCTest(&p, true));
    auto* pwc = Open<TOnePersonCompareForm>(eva->ID, CompareTestType::PWC);
    ASSERT_TRUE(pwc);
    EXPECT_FALSE(pwc->Chart()->RightPanel()->isVisible());
    EXPECT_EQ(GridHeader(*pwc, 3), Key("CompareForm", "_Watt"));
    EXPECT_EQ(GridHeader(*pwc, 4), Key("CompareForm", "_WattKG"));
    EXPECT_EQ(pwc->StatisticsLabel("BestLabel")->text().toStdString(), Key("CompareForm", "_CompBestPWC"));
    // Two decimals with a comma, the format of the grid. The chart's axis labels use a decimal
    // point instead.
    EXPECT_EQ(GridText(*pwc, 0, 3), "200,00");
    EXPECT_EQ(pwc->Chart()->LeftAxis()->titleText().toStdString(), Key("CompareForm", "_LeftAxisPWCTitle"));
}

// Twelve rows are more than the list shows at this size. Row 7 lies below the visible part and
// becomes the top row; row 3 then lies above it and becomes the top row in turn; row 5 is already
// in view below row 3, so the list stays where it is.
TEST_F(CompareWindowsTest, APointClickSelectsItsRowAndScrollsOnlyWhenNeeded) {
    StoreAstrand(eva, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    auto* form = Open<TOnePersonCompareForm>(eva->ID, CompareTestType::Astrand);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->TopRow(), 1);
    form->Chart()->ClickPoint(7);
    EXPECT_EQ(form->SelectedRow(), 7);
    EXPECT_EQ(form->TopRow(), 7);
    EXPECT_EQ(form->Chart()->SelectedSeries()->at(0).x(), 7);
    form->Chart()->ClickPoint(3);
    EXPECT_EQ(form->SelectedRow(), 3);
    EXPECT_EQ(form->TopRow(), 3);
    form->Chart()->ClickPoint(5);
    EXPECT_EQ(form->TopRow(), 3);
}

TEST_F(CompareWindowsTest, ClickingAPointOnTheChartSelectsItsRow) {
    StoreAstrand(eva, {1, 2, 3}, 600);
    // The heavier load gives row 4 a value of its own, so its point stands at another height than
    // the first three.
    StoreAstrand(eva, {4}, 900);
    auto* form = Open<TOnePersonCompareForm>(eva->ID, CompareTestType::Astrand);
    ASSERT_TRUE(form);
    QChart* chart = form->Chart()->Chart();
    auto* view = form->Chart()->findChild<QChartView*>();
    // The selected point carries a second marker of SelectedSeries on top. Clicking row 2 twice
    // checks that this marker does not swallow the click.
    for (int row : {4, 2, 2}) {  // the last click lands on the selected point itself
        // The point goes from axis values to chart, then scene, then viewport coordinates, since
        // the mouse event is sent to the viewport. Its x is the row number from 1, so the value
        // comes from index row - 1.
        const QPointF at = chart->mapToScene(chart->mapToPosition(QPointF(row, form->Model().RelativeResults[row - 1])));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(at));
        QApplication::processEvents();
        EXPECT_EQ(form->SelectedRow(), row);
    }
}

TEST_F(CompareWindowsTest, RemoveTakesTheSelectedRowButNeverTheLast) {
    StoreAstrand(eva, {1, 2, 3});
    auto* form = Open<TOnePersonCompareForm>(eva->ID, CompareTestType::Astrand);
    ASSERT_TRUE(form);
    const double third = form->Model().Dates[2];
    // Model index 1 is the second row, the test of day 2. After its removal the third test moves
    // up to index 1.
    form->InfoStringGrid()->setCurrentIndex(form->InfoStringGrid()->model()->index(1, 0));
    form->RemoveClick();
    EXPECT_EQ(GridRows(*form), 2);
    EXPECT_EQ(form->Model().Dates[1], third);
    EXPECT_EQ(form->StatisticsEdit("HowManyEdit")->text(), "2");
    // The first of these two calls leaves a single row, the second is refused with a message box.
    // A comparison therefore never becomes empty, and average, best and worst keep a row to work
    // on.
    form->RemoveClick();
    form->RemoveClick();
    EXPECT_EQ(form->Model().RowCount(), 1);
    ASSERT_FALSE(main.ui.boxes.empty());
    EXPECT_EQ(main.ui.boxes.back().text, Key("CompareForm", "_CompCantRemoveAll"));
    EXPECT_EQ(form->GridPopupMenu()->actions().at(0)->text(), "Remove selected test from list");
}

TEST_F(CompareWindowsTest, ChartCursorsAreAttachedOnlyToAnOpenedComparison) {
    StoreAstrand(eva, {1});
    auto* opened = Open<TOnePersonCompareForm>(eva->ID, CompareTestType::Astrand);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(ChartCursors::IsAttached(*opened->Chart()->findChild<QChartView*>()));
    WindowContext context = main.Context();
    // Only Åstrand tests are stored, so a YMCA comparison has no rows and Open fails. The form may
    // still be examined afterwards because its deletion is only posted.
    QPointer<TCompareForm> unopened = new TOnePersonCompareForm(context, eva->ID, CompareTestType::YMCA, *m);
    EXPECT_FALSE(unopened->Open());
    EXPECT_FALSE(ChartCursors::IsAttached(*unopened->Chart()->findChild<QChartView*>()));
    // Runs the posted deletion now, so the failed form is gone before TearDown.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(CompareWindowsTest, NothingToCompareTellsSoAndRecordsNothing) {
    WindowContext context = main.Context();
    QPointer<TCompareForm> form = new TOnePersonCompareForm(context, eva->ID, CompareTestType::WHO, *m);
    EXPECT_FALSE(form->Open());
    // One message box and no entry among the last used objects: a comparison that never opened
    // must not be offered again later.
    ASSERT_EQ(main.ui.boxes.size(), 1u);
    EXPECT_EQ(main.ui.boxes[0].text, Key("CompareForm", "_CompNoTests"));
    EXPECT_EQ(main.ui.boxes[0].caption, Key("CompareForm", "_CompCaption"));
    // Deletion goes through a DeferredDelete event, which is sent explicitly here as no event loop
    // runs in the test. The QPointer turns null once the form is destroyed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(LastUsedComparisons().empty());

    // A group without members takes the same way out as a person without tests, and Open returns
    // null for it.
    CIxoGroup* empty = AddGroup("Empty");
    EXPECT_EQ(Open<TWithinGroupCompareForm>(empty->ID, CompareTestType::YMCA), nullptr);
    EXPECT_TRUE(LastUsedComparisons().empty());
}

TEST_F(CompareWindowsTest, GroupRowsInterleaveByDateAndKeepBestPerPerson) {
    // AddPerson gives a new person the first name Eva, so it is changed here to tell the two apart
    // in the grid. A later test leaves it and therefore expects Eva Holm.
    CIxoPerson* bo = AddPerson(club, "Holm");
    bo->FirstName = "Bo";
    bo->Sex = "M";
    // A member without tests adds no row and does not stop the group from opening.
    AddPerson(club, "Without");
    // Stored person by person in mixed order, with Bo's day 2 between Eva's days 1 and 3. The grid
    // must follow the dates, not the members or the order of storing.
    for (auto [person, day] : {std::pair{eva, 1}, {eva, 3}, {bo, 2}, {eva, 4}}) {
        CIxoYMCA t = Ymca(person, day);
        ASSERT_TRUE(m->AddYMCATest(&t, false));
    }
    auto* form = Open<TWithinGroupCompareForm>(club->ID, CompareTestType::YMCA);
    ASSERT_TRUE(form);
    EXPECT_EQ(GridNames(*form), (std::vector<std::string>{"Eva Lund", "Bo Holm", "Eva Lund", "Eva Lund"}));
    EXPECT_EQ(form->StatisticsEdit("WhoEdit")->text(), "Club");
    const auto objects = LastUsedComparisons();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].Data, (std::vector<int32_t>{club->ID, 1}));
    EXPECT_EQ(objects[0].ReferenceID, 3);

    const QList<QAction*> items = form->GridPopupMenu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[1]->text(), "Select only persons' best results");
    // Eva's three results are equal. That her row stays ahead of Bo's shows that the earliest of
    // equal results is the one kept, the test of day 1.
    items[1]->trigger();
    // One row per person, though Eva's rows stand on both sides of Bo's.
    EXPECT_EQ(GridNames(*form), (std::vector<std::string>{"Eva Lund", "Bo Holm"}));
}

// The members' lists a group comparison reads are read for its rows alone: once
// the window is closed nothing of them stays in the data manager, and a list
// read before (a person the browser showed) stays cached as it was.
TEST_F(CompareWindowsTest, AClosedGroupComparisonLeavesNoMembersListsBehind) {
    CIxoPerson* bo = AddPerson(club, "Holm");
    for (auto [person, day] : {std::pair{eva, 1}, {bo, 2}, {eva, 3}}) {
        CIxoYMCA t = Ymca(person, day);
        ASSERT_TRUE(m->AddYMCATest(&t, false));
    }
    // The IDs are taken before the Reload, and after it each person is looked up again by ID, so
    // no pointer from before the Reload is used.
    const int clubId = club->ID, evaId = eva->ID, boId = bo->ID;
    m->Reload();  // storing cached the lists; an open file has read none
    // Reading Eva's list here caches it on purpose. She stands for a person already shown, Bo for
    // one whom only the comparison reads.
    ASSERT_EQ(m->GetYMCATests(m->FindPersonById(evaId)).size(), 2u);

    QPointer<TCompareForm> form = Open<TWithinGroupCompareForm>(clubId, CompareTestType::YMCA);
    ASSERT_TRUE(form);
    EXPECT_EQ(GridNames(*form), (std::vector<std::string>{"Eva Lund", "Eva Holm", "Eva Lund"}));
    // Bo's list is gone from the cache even while the window is open: the form works on its rows
    // and no longer needs the list.
    EXPECT_FALSE(m->TestsCached(TestKind::YMCA, *m->FindPersonById(boId)));
    form->close();
    // close() only posts the deletion of the form, so it has to be run before the test can look at
    // what remains.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_FALSE(m->TestsCached(TestKind::YMCA, *m->FindPersonById(boId)));
    ASSERT_TRUE(m->TestsCached(TestKind::YMCA, *m->FindPersonById(evaId)));
    EXPECT_EQ(m->GetYMCATests(m->FindPersonById(evaId)).size(), 2u);
    // The browser reads Bo's list when it shows him, as it did before the comparison.
    EXPECT_EQ(m->GetYMCATests(m->FindPersonById(boId)).size(), 1u);
}

TEST_F(CompareWindowsTest, GroupPrintAsksForTheNameOptionFirst) {
    CIxoYMCA t = Ymca(eva, 1);
    ASSERT_TRUE(m->AddYMCATest(&t, false));
    auto* form = Open<TWithinGroupCompareForm>(club->ID, CompareTestType::YMCA);
    ASSERT_TRUE(form);
    ScriptedModalRunner modal;
    // A modal dialog without a scripted step counts as cancelled, and a cancelled option dialog
    // must end the printing before a preview appears.
    form->PrintComparison();  // the script is empty: Cancel
    EXPECT_EQ(modal.shown, std::vector<std::string>{"CompareReportPrintOptionsForm"});
    EXPECT_FALSE(PreviewShown());

    modal.steps.push_back([](QDialog& dialog) {
        auto& options = static_cast<TCompareReportPrintOptionsForm&>(dialog);
        // Button 1 is the choice to leave the names out. The dialog hands it to the form, where
        // ShowNames then returns false; the report parameter with the selected person's name is
        // filled all the same.
        options.ShowNamesRadioGroup()->SetItemIndex(1);
        options.PrintBitBtn()->click();
    });
    form->PrintComparison();
    EXPECT_FALSE(form->ShowNames());
    const report::Report r = form->BuildReport();
    EXPECT_EQ(r.Name(), "GroupCompare");
    EXPECT_EQ(r.Parameter("PersonName"), "Eva Lund");
    EXPECT_TRUE(PreviewShown());
}

TEST_F(CompareWindowsTest, ContainerComparesItsEntriesOfTheKind) {
    CIxoPerson* bo = AddPerson(club, "Holm");
    bo->FirstName = "Bo";
    bo->Sex = "M";
    // The entry function below works on a second data manager opened on the same file. Bo's new
    // name and sex have to be written to the file, or that manager would not see them.
    ASSERT_TRUE(m->UpdatePerson(bo));
    // By date the order is e2 (day 1), b1 (day 2), e1 (day 3), which differs from the order in
    // which they are stored and listed in the context.
    CIxoAstrand e1 = Astrand(eva, 3, 600), e2 = Astrand(eva, 1, 900), b1 = Astrand(bo, 2, 600);
    for (CIxoAstrand* t : {&e1, &e2, &b1}) ASSERT_TRUE(m->AddAstrandTest(t, false));
    CIxoYMCA y = Ymca(eva, 4);
    ASSERT_TRUE(m->AddYMCATest(&y, false));
    // The factory entry works on the program's data manager.
    GetDataManager()->SetDatabase(OpenDatabase(Path(), prompts));
    WindowContext context = Context(CompareTestType::Astrand);
    // The first number is the kind of test, 0 for Åstrand and 2 for YMCA. The YMCA entry must drop
    // out, as the comparison is one of Åstrand tests, and three of the four entries remain.
    context.tests = {{0, eva->ID, e1.ID}, {0, eva->ID, e2.ID}, {2, eva->ID, y.ID}, {0, bo->ID, b1.ID}};
    ASSERT_EQ(ShowContainerComparison(context), QDialog::Accepted);
    TCompareForm* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TWithinContainerCompareForm*>(w)) form = f;
    ASSERT_TRUE(form);
    EXPECT_EQ(GridNames(*form), (std::vector<std::string>{"Eva Lund", "Bo Holm", "Eva Lund"}));
    // A container belongs to no single person or group, so the field for the name is hidden. Nor
    // is the comparison remembered, since there is no ID it could be reopened from.
    EXPECT_FALSE(form->StatisticsEdit("WhoEdit")->isVisible());
    EXPECT_EQ(form->StatisticsEdit("SubjectEdit")->text().toStdString(),
              Key("WithinContainerCompareForm", "_TestContainer"));
    EXPECT_TRUE(LastUsedComparisons().empty());
}

TEST_F(CompareWindowsTest, AReloadLeavesAnOpenComparisonAsItIs) {
    CIxoPerson* bo = AddPerson(club, "Holm");
    bo->FirstName = "Bo";
    StoreAstrand(bo, {1, 2});
    StoreAstrand(eva, {3});
    auto* form = Open<TWithinGroupCompareForm>(club->ID, CompareTestType::Astrand);
    ASSERT_TRUE(form);
    {
        // Another program deletes Bo and his tests.
        RecordingPrompts otherPrompts;
        // A second manager on the same file plays the other program. Its person object has to come
        // from itself, and the block ends its life before m reloads.
        CIxoBDataManager other(OpenDatabase(Path(), otherPrompts));
        CIxoPerson* otherBo = other.FindPersonById(bo->ID);
        ASSERT_TRUE(otherBo);
        ASSERT_TRUE(other.DeleteTestsOfPerson(otherBo));
        ASSERT_TRUE(other.RemovePerson(otherBo));
    }
    m->Reload();
    // After the Reload, Bo no longer exists in m. A click, a selected point on one of his rows and
    // a report must still work, so the form has to live on what it copied when it opened and not
    // look persons up again.
    form->InfoStringGridClick();
    form->Chart()->ClickPoint(2);
    EXPECT_EQ(GridNames(*form), (std::vector<std::string>{"Bo Holm", "Bo Holm", "Eva Lund"}));
    EXPECT_EQ(form->StatisticsEdit("WhoEdit")->text(), "Club");
    EXPECT_EQ(form->BuildReport().Parameter("PersonName"), "Bo Holm");
}

TEST_F(CompareWindowsTest, ActivatingHandsPrintToTheWindow) {
    StoreAstrand(eva, {1});
    auto* form = Open<TOnePersonCompareForm>(eva->ID, CompareTestType::Astrand);
    ASSERT_TRUE(form);
    // Called directly, so the test does not depend on the window system to activate the window. It
    // hands the print handler to the main window and clears the export handler, which SetUp had
    // left enabled.
    form->FormActivate();
    EXPECT_TRUE(main.printEnabled);
    EXPECT_FALSE(main.exportEnabled);
    EXPECT_EQ(main.handlersOf, form);
    EXPECT_FALSE(main.exportHandler);
    ASSERT_TRUE(main.printHandler);
    // Calling the stored handler as the main window would do shows that it leads to this form: a
    // preview opens without a question, as the name option belongs to group reports.
    main.printHandler(nullptr);
    EXPECT_TRUE(PreviewShown());
    EXPECT_EQ(form->BuildReport().Name(), "PersonCompare");
}

// The dialog writes its choice through the pointer when it closes, whichever way it closes. It
// does not read the variable first, so it starts with button 0, names shown, each time.
TEST_F(CompareWindowsTest, PrintOptionsWriteTheChoiceAtEveryClose) {
    bool showNames = true;
    {
        TCompareReportPrintOptionsForm options(nullptr, &showNames);
        EXPECT_EQ(options.ShowNamesRadioGroup()->ItemIndex(), 0);
        options.ShowNamesRadioGroup()->SetItemIndex(1);
        options.PrintBitBtn()->click();
        EXPECT_EQ(options.result(), QDialog::Accepted);
        EXPECT_FALSE(showNames);
    }
    {
        TCompareReportPrintOptionsForm options(nullptr, &showNames);
        EXPECT_EQ(options.ShowNamesRadioGroup()->ItemIndex(), 0);
        // The variable was false from the first dialog. Esc still writes the preset button 0, so
        // it becomes true even though the dialog was rejected.
        options.reject();  // Esc
        EXPECT_TRUE(showNames);
        EXPECT_FALSE(options.windowFlags() & Qt::WindowCloseButtonHint);
    }
}

TEST_F(CompareWindowsTest, PrintOptionsWithoutTheirKeys) {
    TextCtrl& texts = TextCtrl::Instance();
    TempDir dir;
    // The control is present but has no texts under it. Title and radio buttons then stay empty,
    // while the group title and the print button fall back on built-in captions.
    WriteFileBytes(dir.File("Bare.xml"),
                   "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<TesvalTranslation>\n"
                   "<Control Name=\"CompareReportPrintOptionsForm\">\n</Control>\n</TesvalTranslation>\n");
    ASSERT_TRUE(texts.Load(dir.File("Bare.xml")));
    bool showNames = true;
    TCompareReportPrintOptionsForm options(nullptr, &showNames);
    EXPECT_EQ(options.windowTitle(), "");
    EXPECT_EQ(options.ShowNamesRadioGroup()->title(), "Person Names");
    EXPECT_EQ(options.ShowNamesRadioGroup()->Item(0)->text(), "");
    EXPECT_EQ(options.ShowNamesRadioGroup()->Item(1)->text(), "");
    EXPECT_EQ(options.PrintBitBtn()->text(), "&Print");
    // TextCtrl is one object for the whole process, so the English texts are put back for whatever
    // runs next.
    ASSERT_TRUE(texts.Load(Paths::ProgramFolder() + "Languages/English.xml"));
}

TEST_F(CompareWindowsTest, ScreenshotsAtNineAndTwelvePoints) {
    StoreAstrand(eva, {1, 2, 3});
    auto* form = Open<TOnePersonCompareForm>(eva->ID, CompareTestType::Astrand);
    ASSERT_TRUE(form);
    for (const auto& shot : widget_shots::ShootAtFontSizes(*form, "compare-person", {681, 435}))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
    // Page 0 is the statistics page. The window opens on the chart, so the page has to be brought
    // to the front before it can be pictured.
    form->MainPageControl()->setCurrentIndex(0);
    for (const auto& shot : widget_shots::ShootAtFontSizes(*form, "compare-statistics", {681, 435}))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
    bool showNames = true;
    TCompareReportPrintOptionsForm options(nullptr, &showNames);
    for (const auto& shot : widget_shots::ShootAtFontSizes(options, "compare-print-options", {179, 112}))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
}

// Four tests of which one has no value and one no body weight: three rows,
// and lines under the chart and in the report that say one test is not shown
// and one has no per-kg value, and why, in every comparison; a PWC
// comparison, which has no legend, shows them too.
TEST_F(CompareWindowsTest, ATestWithoutAValueIsCountedUnderTheChart) {
    const std::string reason = Key("BaseAnalyze", "_NoResultStageWithoutHeartRate");
    const std::vector<std::string> lines = {
        "Tests not shown: 1. " + reason,
        "Tests without a per-kg value: 1. " + Key("BaseAnalyze", "_NoResultNoBodyWeight")};
    CIxoYMCA first = Ymca(eva, 1), unread = Ymca(eva, 2), third = Ymca(eva, 3), unweighed = Ymca(eva, 4);
    // A stage without a heart rate leaves the test without a result, so it gets no row. A missing
    // weight costs only the per-kg value, and that test keeps its row: three rows out of four
    // tests.
    unread.Rate3 = 0;
    unweighed.PersonWeight = 0;
    std::vector<TestIds> entries;
    for (CIxoYMCA* t : {&first, &unread, &third, &unweighed}) {
        ASSERT_TRUE(m->AddYMCATest(t, false));
        entries.push_back({static_cast<int>(TestKind::YMCA), eva->ID, t->ID});
    }
    std::vector<TCompareForm*> forms = {Open<TOnePersonCompareForm>(eva->ID, CompareTestType::YMCA),
                                        Open<TWithinGroupCompareForm>(club->ID, CompareTestType::YMCA)};
    // The same four tests reach the three windows by different routes: through the person, through
    // the group and as an explicit list. The counts and reasons must not depend on the route.
    std::vector<ComparedTestIds> container;
    for (const TestIds& ids : entries) container.push_back({TestKind::YMCA, ids.personId, ids.testId});
    forms.push_back(Open<TWithinContainerCompareForm>(container, CompareTestType::YMCA));
    for (TCompareForm* form : forms) {
        ASSERT_TRUE(form);
        SCOPED_TRACE(form->metaObject()->className());
        EXPECT_EQ(GridRows(*form), 3);
        EXPECT_TRUE(form->Chart()->LeftOutNoteLabel()->isVisible());
        EXPECT_EQ(form->Chart()->LeftOutNoteLabel()->text().toStdString(), lines[0] + "\n" + lines[1]);
        EXPECT_EQ(form->StatisticsLeftOutLabel()->text().toStdString(), lines[0] + "\n" + lines[1]);
        std::vector<std::string> printed;
        const report::Report report = form->BuildReport();
        for (const report::Page& page : report.Pages())
            for (const report::TextItem* t : page.ItemsOf<report::TextItem>())
                if (std::find(lines.begin(), lines.end(), t->text) != lines.end()) printed.push_back(t->text);
        // Matching texts are collected in the order of the report, so equality asks for each line
        // exactly once and in the same order as under the chart.
        EXPECT_EQ(printed, lines);
    }
    for (const auto& shot : widget_shots::ShootAtFontSizes(*forms[0], "compare-person-left-out", {681, 435}))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();

    CIxoPWC p = NewTest<CIxoPWC>(eva, "p");
    p.Created = Day(1);
    p.PersonWeight = 80;
    p.TimePeriod = 120, p.HRLimit = 130, p.StartWatt = 200, p.IncreaseWatt = 50;
    // Copied before either record has its data or is stored, so the two differ only in their
    // stages. This one ends at 100 s, short of the 120 s period, and is left out for having too
    // few stages.
    CIxoPWC oneStage = p;
    p.Data = OverStageWindows({{240, 150, 0, 0, 0}, {120, 130, 0, 0, 0}});
    oneStage.Data = OverStageWindows({{100, 130, 0, 0, 0}});
    for (CIxoPWC* t : {&p, &oneStage}) ASSERT_TRUE(m->AddPWCTest(t, true));
    auto* pwc = Open<TOnePersonCompareForm>(eva->ID, CompareTestType::PWC);
    ASSERT_TRUE(pwc);
    EXPECT_FALSE(pwc->Chart()->RightPanel()->isVisible());
    EXPECT_EQ(GridRows(*pwc), 1);
    EXPECT_EQ(pwc->Chart()->LeftOutNoteLabel()->text().toStdString(),
              "Tests not shown: 1. " + Key("BaseAnalyze", "_NoResultTooFewPwcStages"));
    EXPECT_TRUE(pwc->Chart()->LeftOutNoteLabel()->isVisible());
    EXPECT_EQ(pwc->StatisticsLeftOutLabel()->text(), pwc->Chart()->LeftOutNoteLabel()->text());
    // The statistics page is not in front, so isVisible would be false whatever the label's state.
    // isHidden asks only whether the label itself was hidden.
    EXPECT_FALSE(pwc->StatisticsLeftOutLabel()->isHidden());

    // Every test with a value: nothing is said.
    auto* astrand = (StoreAstrand(eva, {1}), Open<TOnePersonCompareForm>(eva->ID, CompareTestType::Astrand));
    ASSERT_TRUE(astrand);
    EXPECT_TRUE(astrand->Chart()->LeftOutNoteLabel()->isHidden());
    EXPECT_TRUE(astrand->StatisticsLeftOutLabel()->isHidden());
}

// An Åstrand test stored without a body weight keeps its row: the l/min average
// is the one of the table's column, the per-kg figures are those of the row that
// has one, and a line says one test has no per-kg value and why, in the
// one-person, group and container windows and their reports.
TEST_F(CompareWindowsTest, ATestWithoutBodyWeightCountsForTheLitreAverageOnly) {
    // 2,20 l/min (34,38 ml/kg/min at 64 kg) and 2,04 l/min, from the nomogram and the factor of the maximal heart rate.
    CIxoAstrand weighed = Astrand(eva, 1, 600, 156), unweighed = Astrand(eva, 2, 750, 145);
    // 2,20 l/min is 2200 ml/min, and 2200 / 64 = 34,375, shown as 34,38. The other test has a
    // weight of 0, which stands for no weight and must not be divided by.
    weighed.MaxHeartRate = 195, weighed.PersonWeight = 64;
    unweighed.MaxHeartRate = 160, unweighed.PersonWeight = 0;
    std::vector<ComparedTestIds> container;
    for (CIxoAstrand* t : {&weighed, &unweighed}) {
        ASSERT_TRUE(m->AddAstrandTest(t, false));
        container.push_back({TestKind::Astrand, eva->ID, t->ID});
    }
    const std::string line = "Tests without a per-kg value: 1. " + Key("BaseAnalyze", "_NoResultNoBodyWeight");
    std::vector<TCompareForm*> forms = {Open<TOnePersonCompareForm>(eva->ID, CompareTestType::Astrand),
                                        Open<TWithinGroupCompareForm>(club->ID, CompareTestType::Astrand),
                                        Open<TWithinContainerCompareForm>(container, CompareTestType::Astrand)};
    for (TCompareForm* form : forms) {
        ASSERT_TRUE(form);
        SCOPED_TRACE(form->metaObject()->className());
        ASSERT_EQ(GridRows(*form), 2);
        EXPECT_EQ(GridText(*form, 0, 3), "2,20");
        EXPECT_EQ(GridText(*form, 0, 4), "34,38");
        EXPECT_EQ(GridText(*form, 1, 3), "2,04");
        // A dash and not 0,00, so that a missing value cannot be read as a result of zero.
        EXPECT_EQ(GridText(*form, 1, 4), "\u2013");
        // The statistics page: per-kg figures of the weighed row, the first.
        EXPECT_EQ(form->StatisticsEdit("AverageEdit")->text(), "34,38");
        EXPECT_EQ(form->StatisticsEdit("BestResultEdit")->text(), "34,38");
        // Best and worst are both row 1, as it is the only row with a per-kg value. If the other
        // counted as 0, it would be the worst.
        EXPECT_EQ(form->StatisticsEdit("BestNumberEdit")->text(), "1");
        EXPECT_EQ(form->StatisticsEdit("WorstNumberEdit")->text(), "1");
        EXPECT_EQ(form->Chart()->LeftOutNoteLabel()->text().toStdString(), line);
        EXPECT_TRUE(form->Chart()->LeftOutNoteLabel()->isVisible());
        // The statistics page says what its average counts too, outside its disabled boxes.
        QLabel* statisticsLine = form->StatisticsLeftOutLabel();
        EXPECT_EQ(statisticsLine->text().toStdString(), line);
        EXPECT_FALSE(statisticsLine->isHidden());
        // A label placed inside one of the disabled boxes would be greyed out with them, so it has
        // to be a child of the page itself.
        EXPECT_TRUE(statisticsLine->isEnabled());
        EXPECT_EQ(statisticsLine->parentWidget()->objectName(), "StatisticsTabSheet");

        const report::Report report = form->BuildReport();
        const std::string u1 = report.Parameter("Unit1"), u2 = report.Parameter("Unit2");
        // The two averages cover different rows: (2,20 + 2,04) / 2 = 2,12 over both, but 34,38
        // over the weighed row alone.
        EXPECT_EQ(report.Parameter("PersonAverage"), "2,12 " + u1 + " - 34,38 " + u2);
        EXPECT_EQ(report.Parameter("PersonBestResult"), "2,20 " + u1 + " - 34,38 " + u2);
        // Only the group's report has figures for the group. With a single member in the
        // comparison they equal those of the person.
        if (report.Name() == "GroupCompare") {
            EXPECT_EQ(report.Parameter("GroupAverage"), "2,12 " + u1 + " - 34,38 " + u2);
            EXPECT_EQ(report.Parameter("GroupBestResult"), "2,20 " + u1 + " - 34,38 " + u2);
        }
        bool printed = false;
        for (const report::Page& page : report.Pages())
            for (const report::TextItem* t : page.ItemsOf<report::TextItem>()) printed = printed || t->text == line;
        EXPECT_TRUE(printed);
    }
    // Whole below the boxes at 9 and 12 pt.
    forms[0]->MainPageControl()->setCurrentIndex(0);
    for (const auto& shot :
         widget_shots::ShootAtFontSizes(*forms[0], "compare-statistics-per-kg", {681, 435}))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
    ASSERT_TRUE(forms[0]->StatisticsLeftOutLabel()->isVisible());
    const QWidget* results = forms[0]->findChild<QWidget*>("ResultsGroupBox");
    EXPECT_GE(forms[0]->StatisticsLeftOutLabel()->geometry().top(), results->geometry().bottom());
    // Without the row, nothing is said.
    forms[0]->InfoStringGrid()->setCurrentIndex(forms[0]->InfoStringGrid()->model()->index(1, 0));
    // Model index 1 is the test without a weight. Once it is removed no row lacks a value, and
    // both labels must hide again instead of keeping the old count.
    forms[0]->RemoveClick();
    ASSERT_EQ(GridRows(*forms[0]), 1);
    EXPECT_TRUE(forms[0]->Chart()->LeftOutNoteLabel()->isHidden());
    EXPECT_TRUE(forms[0]->StatisticsLeftOutLabel()->isHidden());
}

// Opened as the program opens it, the window stands in the centre of the
// screen, and at 9 and 12 pt every column of its list, the last one's header
// included, lies whole within the list.
TEST_F(CompareWindowsTest, TheWindowOpensInTheCentreWithEveryColumnWhole) {
    StoreAstrand(eva, {1, 2, 3});
    GetDataManager()->SetDatabase(OpenDatabase(Path(), prompts));
    WindowContext context = Context(CompareTestType::Astrand);
    // The entry function finds the person by ID in the program's data manager, which is why that
    // manager was given the same file just before.
    context.test.personId = eva->ID;
    ASSERT_EQ(ShowPersonComparison(context), QDialog::Accepted);
    TCompareForm* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TOnePersonCompareForm*>(w); f && f->isVisible()) form = f;
    ASSERT_TRUE(form);
    QApplication::processEvents();
    const QRect screen = form->screen()->availableGeometry();
    // A frame wider or taller than the screen starts at its edge.
    const QRect frame = form->frameGeometry();
    // Expected is half of the free space from the screen's left edge: a frame of 700 on a screen
    // of 1920 starts at 610. A frame wider than the screen gives a negative half, which max turns
    // into 0. One pixel is allowed for rounding.
    EXPECT_LE(std::abs(frame.x() - (screen.x() + std::max(0, (screen.width() - frame.width()) / 2))), 1);
    EXPECT_LE(std::abs(frame.y() - (screen.y() + std::max(0, (screen.height() - frame.height()) / 2))), 1);
    // No size is passed, unlike in the other tests, because the size the window opens with is what
    // has to hold the columns.
    for (const auto& shot : widget_shots::ShootAtFontSizes(*form, "compare-person-columns"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
}

// Every label of a comparison chart's value axis reads as the value of its grid
// line, no two alike, at 9 and 12 pt, in the window and so in the report, which
// prints the window's chart: PWC in W/kg, Åstrand and WHO in ml/kg/min, of one
// person and of a group, and a chart whose only test has no per-kg value.
TEST_F(CompareWindowsTest, EveryValueAxisLabelIsTheValueOfItsLine) {
    CIxoPerson* bo = AddPerson(club, "Holm");
    bo->FirstName = "Bo";
    bo->Sex = "M";
    bo->DateOfBirth = DateTime::EncodeDate(1975, 1, 2);
    ASSERT_TRUE(m->UpdatePerson(bo));
    // Una gets a group of her own, so her test without a weight does not turn up in the
    // comparisons of the club.
    CIxoPerson* una = AddPerson(AddGroup("Alone"), "Ek");
    una->Sex = "F";
    una->DateOfBirth = DateTime::EncodeDate(1990, 1, 2);
    ASSERT_TRUE(m->UpdatePerson(una));
    // 2,35 and 2,86 W/kg; the weights spread the uptakes over the axis too.
    for (auto [person, day, weight] : {std::tuple{eva, 1, 85.0f}, {eva, 2, 70.0f}, {bo, 3, 90.0f}}) {
        CIxoPWC p = Pwc(person, day, weight);
        ASSERT_TRUE(m->AddPWCTest(&p, true));
        // Watts are the same for the three tests of a kind here, so the weights of 85, 70 and 90
        // kg alone spread the per-kg values. The Åstrand tests vary in load and heart rate as
        // well: 750, 900 and 1050 at 145, 150 and 155 bpm.
        CIxoWHO w = Who(person, day, weight);
        ASSERT_TRUE(m->AddWHOTest(&w, false));
        CIxoAstrand a = Astrand(person, day, 600 + 150 * day, 140 + 5 * day);
        a.PersonWeight = weight;
        ASSERT_TRUE(m->AddAstrandTest(&a, false));
    }
    CIxoAstrand unweighed = Astrand(una, 1, 600);
    unweighed.PersonWeight = 0;
    ASSERT_TRUE(m->AddAstrandTest(&unweighed, false));

    struct Window {
        std::string name;
        TCompareForm* form;
    };
    std::vector<Window> windows;
    for (const auto& [type, kind] : {std::pair{CompareTestType::PWC, "pwc"},
                                     {CompareTestType::Astrand, "astrand"},
                                     {CompareTestType::WHO, "who"}}) {
        windows.push_back({std::string("person-") + kind, Open<TOnePersonCompareForm>(eva->ID, type)});
        windows.push_back({std::string("group-") + kind, Open<TWithinGroupCompareForm>(club->ID, type)});
    }
    windows.push_back({"unweighed", Open<TOnePersonCompareForm>(una->ID, CompareTestType::Astrand)});
    for (const Window& window : windows) {
        ASSERT_TRUE(window.form) << window.name;
        // One size at a time, so that report and axis are read while the window still has the
        // layout of that size. A font change can widen the axis step and so change the labels.
        for (const int points : {9, 12}) {
            SCOPED_TRACE(window.name + " at " + std::to_string(points) + " pt");
            for (const auto& shot : widget_shots::ShootAtFontSizes(
                     *window.form, "compare-axis-" + window.name, {681, 435}, {points}))
                EXPECT_TRUE(shot.clipped.empty()) << shot.clipped.front();
            // The report prints the window's chart as it stands, with the labels read below.
            const report::Report report = window.form->BuildReport();
            // The report must contain exactly the bytes of the chart's present picture. That
            // carries the label checks below over to the printed page.
            const std::vector<std::uint8_t> picture = window.form->Chart()->Picture();
            bool printed = false;
            for (const report::Page& page : report.Pages())
                for (const report::ImageItem* image : page.ItemsOf<report::ImageItem>())
                    printed = printed || image->png == picture;
            EXPECT_TRUE(printed);
            const QValueAxis& axis = *window.form->Chart()->LeftAxis();
            const std::vector<value_axis_lines::Line> lines = value_axis_lines::LinesOf(axis);
            // An ASSERT, because front() on an empty list would be undefined.
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.front().value, 0);
            EXPECT_LE(lines.size(), 5u);
            std::set<QString> labels;
            for (const value_axis_lines::Line& line : lines) {
                bool isNumber = false;
                EXPECT_EQ(line.label.toDouble(&isNumber), line.value) << line.label.toStdString();
                EXPECT_TRUE(isNumber) << line.label.toStdString();
                labels.insert(line.label);
            }
            // The set keeps equal labels once, so it is smaller than the list as soon as two lines
            // read alike.
            EXPECT_EQ(labels.size(), lines.size()) << "two labels alike";
        }
    }
    // Eva's PWC up to 1,2 x 2,86 W/kg; the chart without a point from 0 to 1.
    const auto labelsOf = [](TCompareForm& form) {
        std::vector<std::string> labels;
        for (const value_axis_lines::Line& line : value_axis_lines::LinesOf(*form.Chart()->LeftAxis()))
            labels.push_back(line.label.toStdString());
        return labels;
    };
    // 1.2 x 2.857 is about 3.43, so with a step of 1 the last line stands at 3. The first window
    // is Eva's PWC comparison, the last the one whose single test has no per-kg value.
    EXPECT_EQ(labelsOf(*windows[0].form), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(labelsOf(*windows.back().form), (std::vector<std::string>{"0", "1"}));
}
