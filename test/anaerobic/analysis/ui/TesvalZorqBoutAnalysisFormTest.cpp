// The repeated-sprint analysis window over tests stored through the data
// manager: pages and tables, units, the filter preset, bouts without
// results, a reload while it is open, the hand-over of Print and Export, and
// its screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqResultTable.h"
#include "anaerobic/analysis/ZorqStoredTestSupport.h"
#include "anaerobic/analysis/ui/TesvalZorqBoutAnalysisForm.h"
#include "anaerobic/analysis/ui/ZorqResultGridDelegate.h"
#include "anaerobic/export/ZorqBoutExportHook.h"
#include "anaerobic/export/ZorqBoutExportTables.h"
#include "anaerobic/export/ui/ZorqExportForm.h"
#include "base/FormatSettings.h"
#include "base/Paths.h"
#include "base/TextEncoding.h"
#include "base/ui/LongSeries.h"
#include "base/ui/ReportPreviewForm.h"
#include "base/ui/WindowContext.h"
#include "config/TextCtrl.h"
#include "data/TestKind.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "support/TempDir.h"
#include "support/ui/PdfPages.h"
#include "support/ui/RecordingMainWindow.h"
#include "support/ui/ScriptedFileDialogs.h"
#include "support/ui/ScriptedModalRunner.h"
#include "support/ui/SprintWindowFixture.h"
#include "support/ui/TabStops.h"
#include "support/ui/WidgetShots.h"

using namespace zorq_test;

namespace {

// Stores tests through the data manager and opens the window on them by their ids, as the program
// does. `Store` and `Open` are used as a pair; the opened windows stay in `windows`, so one test
// can hold several at a time.
class ZorqBoutAnalysisFormTest : public SprintWindowFixture {
protected:
    void SetUp() override {
        SprintWindowFixture::SetUp();
        // One gram short of 81 kg tells the two ways of showing a weight apart: cutting to whole
        // kilograms gives 80, rounding gives 81.
        eva->Weight = 80'999;
        ASSERT_TRUE(m->UpdatePerson(eva));
    }
    void TearDown() override {
        // The hook is process-wide, and the one set in a test captures that test's locals by
        // reference. It must be gone before another test can call it.
        zorq_export::SetHook({});
        SprintWindowFixture::TearDown();
    }

    // Stores a test of bouts of the given durations (s) and brake weights.
    TestIds Store(const std::vector<std::pair<int, double>>& bouts, int samplingMagnets = 2692,
                  std::vector<int32_t> secondLog = {}, double grams = 80'999) {
        CIxoTesvalZorqTest test(eva);
        test.Supervisor = "Sue";
        test.PersonWeight = grams;
        test.SamplingMagnets = samplingMagnets;
        // The first bout's duration stands for the whole test. The guard covers an empty list,
        // where `front()` would be undefined.
        test.TestDuration = bouts.empty() ? 0 : bouts.front().first;
        for (size_t i = 0; i < bouts.size(); ++i) {
            // `secondLog` replaces the log of the second bout only. Otherwise bouts 1, 3, ... run
            // steadily and bouts 2, 4, ... slow down, so that neighbouring bouts don't give the
            // same results.
            auto log = i == 1 && !secondLog.empty() ? secondLog
                                                    : (i % 2 ? SlowingLog(kSteadyInterval, bouts[i].first)
                                                             : ConstantLog(kSteadyInterval, bouts[i].first));
            auto bout = MakeBout(bouts[i].second, log, bouts[i].first);
            bout.SetExecuteNumber(static_cast<int>(i));
            test.AddBout(bout);
        }
        // A function that returns a value can't use ASSERT_NE, so a failed store is reported here
        // and the id becomes -1 instead of being read through null.
        const CIxoTesvalZorqTest* cached = m->AddZorqTest(&test);
        EXPECT_NE(cached, nullptr);
        return {static_cast<int>(TestKind::Anaerobic), eva->ID, cached ? cached->ID : -1};
    }

    TTesvalZorqBoutAnalysisForm* Open(const TestIds& ids, bool metric = true) {
        // The cast keeps a null pointer null, which is why callers check the result before they
        // use it.
        QWidget* window = OpenZorqBoutAnalysis(ids, metric, &mainWindow, *m);
        windows.emplace_back(window);
        return static_cast<TTesvalZorqBoutAnalysisForm*>(window);
    }

};

}  // namespace

TEST_F(ZorqBoutAnalysisFormTest, ATestOfSeveralBoutsShowsItsResultsIndicesAndDetails) {
    const TestIds ids = Store({{10, 7.5}, {10, 7.0}, {10, 6.5}});
    auto* form = Open(ids);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PageControl->currentWidget(), form->SummaryTabSheet);
    EXPECT_TRUE(form->windowTitle().startsWith("Repeated Sprint Analysis - Eva Lund "));

    const ZorqResultTable& results = form->Results();
    ASSERT_EQ(form->ResultStringGrid->rowCount(), 3);
    // The grid must show the result table's own text, cell by cell. The checks after this can
    // therefore read `results` directly.
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < ZorqResultTable::kColumns; ++c)
            EXPECT_EQ(form->ResultStringGrid->item(row, c)->text().toStdString(), results.Cell(row, c));
    EXPECT_EQ(results.Cell(2, 1), "6,50");
    EXPECT_EQ(form->ResultStringGrid->horizontalHeaderItem(18)->text(), "Peak Work Done [J]");
    // The fields are compared with the analysis' own figures, formatted the same way, so the test
    // doesn't depend on worked-out index values.
    EXPECT_EQ(Text(form->FIwEdit), Format::PrecisionFixed(form->Analysis().GetWorkFatigueIndex(), 4, 1));
    EXPECT_EQ(Text(form->WdecEdit), Format::PrecisionFixed(form->Analysis().GetWorkDecrement(), 4, 1));
    EXPECT_FALSE(form->LegendGroupBox->isHidden());

    // Whole kilograms of the person, the test's weight rounded.
    EXPECT_EQ(Text(form->WeightEdit), "80,0");
    EXPECT_EQ(Text(form->WeightInTestEdit), "81,0");
    EXPECT_EQ(Text(form->ProtocolEdit), "Anaerobic");
    EXPECT_EQ(Text(form->SamplingVariableEdit), "Default");
    EXPECT_EQ(Text(form->DurationEdit), "10");
    EXPECT_EQ(Text(form->FirstNameEdit), "Eva");
    EXPECT_EQ(Text(form->GroupNameEdit), "Club");
    EXPECT_TRUE(form->SeatHeightEdit->isHidden());  // Eva has no settings row

    // The last-used list names the test as an anaerobic one.
    const auto used = m->GetLastUsedObjects(1);
    ASSERT_FALSE(used.empty());
    const CIxoBaseTest* listed = m->GetTestOfLastUsedObject(*used.front());
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed, m->FindTest(TestKind::Anaerobic, ids.personId, ids.testId));
}

TEST_F(ZorqBoutAnalysisFormTest, OneBoutOpensOnTheGraphsWithoutSummaryLegendOrMarks) {
    auto* form = Open(Store({{10, 7.5}}));
    ASSERT_NE(form, nullptr);
    form->show();
    EXPECT_EQ(form->PageControl->currentWidget(), form->TestGraphTabSheet);
    // The page is hidden but still exists, so `indexOf` finds it and the other pages keep their
    // indexes.
    EXPECT_FALSE(form->PageControl->isTabVisible(form->PageControl->indexOf(form->SummaryTabSheet)));
    EXPECT_TRUE(form->LegendGroupBox->isHidden());
    // The marks compare bouts with each other, so with a single bout each cell has to stay white.
    for (int c = 0; c < ZorqResultTable::kColumns; ++c)
        EXPECT_EQ(ZorqResultGridDelegate::Background(form->Results().MarkOf(0, c)), QColor(Qt::white)) << c;
    EXPECT_GT(form->RpmCurves[1]->count(), 0);
    EXPECT_EQ(form->TimeToPeakSeries.size(), 1u);
}

TEST_F(ZorqBoutAnalysisFormTest, TheFirstBoutsDurationPresetsTheDataFilter) {
    struct Case {
        int seconds;
        int item;
        const char* caption;
        int rows;
    };
    // The rows follow from the preset: 10 s in steps of 5 give 2, and 9 s in steps of 1 give 9.
    // For 4 s nothing is averaged, so the number of rows depends on the pulses; -1 marks that, and
    // the check only asks for more than 10.
    const Case cases[] = {{10, 0, "5 seconds", 2}, {9, 1, "1 seconds", 9}, {4, 2, "None", -1}};
    for (const auto& c : cases) {
        auto* form = Open(Store({{c.seconds, 7.5}, {c.seconds, 7.0}}));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->ResultsRadioGroup->ItemIndex(), c.item) << c.seconds;
        EXPECT_EQ(form->ResultsRadioGroup->Item(c.item)->text().toStdString(), c.caption);
        EXPECT_EQ(form->DataGroupBox->title(), "Test Data  ");  // until a bout is picked
        if (c.rows > 0) {
            EXPECT_EQ(form->DataPer5SecStringGrid->rowCount(), c.rows) << c.seconds;
        } else {
            EXPECT_GT(form->DataPer5SecStringGrid->rowCount(), 10) << c.seconds;  // every pulse
        }
    }
    // The windows of all three cases are still open. The first is the 10 s one, whose two rows are
    // steps of 5 s.
    auto* form = windows.front().data();
    auto* first = static_cast<TTesvalZorqBoutAnalysisForm*>(form);
    EXPECT_EQ(first->DataPer5SecStringGrid->item(0, 0)->text(), "0...5");
    // Grid rows count from 0 and the title counts bouts from 1, so row 1 is announced as bout 2.
    first->ResultStringGrid->setCurrentCell(1, 0);
    EXPECT_EQ(first->DataGroupBox->title(), "Test Data of Bout 2");
    EXPECT_EQ(first->DataPer5SecStringGrid->item(0, 1)->foreground().color(), QColor(Qt::blue));
}

TEST_F(ZorqBoutAnalysisFormTest, ImperialUnitsChangeTheDataTableButNotTheResults) {
    const TestIds ids = Store({{10, 7.5}, {10, 7.0}});
    // Both windows are open on the same stored test, so a difference between them can only come
    // from the units.
    auto* metric = Open(ids, true);
    auto* imperial = Open(ids, false);
    ASSERT_TRUE(metric && imperial);
    EXPECT_EQ(imperial->DataPer5SecStringGrid->horizontalHeaderItem(2)->text(), "W/lb");
    EXPECT_EQ(metric->DataPer5SecStringGrid->horizontalHeaderItem(2)->text(), "W/kg");
    // The result table stays per kilogram in either window; only the data table and the weight
    // fields follow the units.
    EXPECT_EQ(imperial->Results().Cell(0, 3), metric->Results().Cell(0, 3));
    EXPECT_NE(imperial->DataPer5SecStringGrid->item(0, 2)->text(),
              metric->DataPer5SecStringGrid->item(0, 2)->text());
    EXPECT_EQ(imperial->WeightLabel->text(), "Weight [lb]:");
    // This figure fits 0.454 kg to the pound: 80.999 / 0.454 = 178.41. A factor of 0.45359 would
    // give 178,6, so a change of the constant shows up here.
    EXPECT_EQ(imperial->WeightInTestEdit->text(), "178,4");
}

TEST_F(ZorqBoutAnalysisFormTest, WithoutABodyWeightThePerKilogramCellsAreDashes) {
    auto* form = Open(Store({{10, 7.5}, {10, 7.0}}, 2692, {}, 0));
    ASSERT_NE(form, nullptr);
    const QString dash = QString::fromUtf8("\u2013");
    for (int row = 0; row < 2; ++row) {
        // These are the columns divided by body weight. Column 2 isn't divided, so it must still
        // hold a number when the weight is 0.
        for (int c : {3, 6, 8, 10, 12}) EXPECT_EQ(form->ResultStringGrid->item(row, c)->text(), dash) << c;
        EXPECT_NE(form->ResultStringGrid->item(row, 2)->text(), dash);
    }
    const QTableWidget& data = *form->DataPer5SecStringGrid;
    ASSERT_GT(data.rowCount(), 0);
    for (int row = 0; row < data.rowCount(); ++row) EXPECT_EQ(data.item(row, 2)->text(), dash) << row;
    EXPECT_NE(data.item(0, 1)->text(), dash);
    EXPECT_EQ(form->BuildReport().Parameter("PersonWeight"), "\u2013");

    // No weight in the test to show, and the charts in W, in either units.
    for (bool metric : {true, false}) {
        // The metric pass takes the window that is already open; the imperial pass stores a second
        // test, again with a weight of 0.
        auto* shown = metric ? form : Open(Store({{10, 7.5}, {10, 7.0}}, 2692, {}, 0), false);
        ASSERT_NE(shown, nullptr);
        shown->show();
        QApplication::processEvents();
        EXPECT_EQ(shown->WeightInTestEdit->text(), dash) << metric;
        const auto title = [](QChartView* view) {
            return static_cast<QValueAxis*>(view->chart()->axes(Qt::Vertical).front())->titleText();
        };
        EXPECT_EQ(title(shown->FullPowerChart), "Power [W]") << metric;
        EXPECT_EQ(title(shown->TimePPChart), "Power [W]") << metric;
        EXPECT_EQ(title(shown->SummaryChart), "Muscle power output [W]") << metric;
        // The first point drawn must equal the analysis' power in W. Had it been divided by a
        // weight or converted to pounds, the two would differ even if the axis title were right.
        const std::vector<SeriesPoint> averages = shown->Analysis().GetBoutAnalysis(0).GetAverageSeries();
        const QList<QPointF> drawn = chart_kit::LongSeriesPoints(*shown->PowerCurves[zorq_charts::kAverageCurve]);
        ASSERT_FALSE(drawn.isEmpty()) << metric;
        EXPECT_DOUBLE_EQ(drawn.front().y(), averages.front().Power) << metric;
    }
}

TEST_F(ZorqBoutAnalysisFormTest, TheSamplingVariableShowsAsStoredOrAsTheDefault) {
    // The stored whole number is in ten-thousandths: 449 shows as 0,0449. 2692 is the default
    // itself, and 1 shows as the default too.
    const std::pair<int, const char*> cases[] = {{449, "0,0449"}, {2692, "Default"}, {1, "Default"}};
    for (const auto& [magnets, text] : cases) {
        auto* form = Open(Store({{10, 7.5}}, magnets));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(Text(form->SamplingVariableEdit), text) << magnets;
    }
}

TEST_F(ZorqBoutAnalysisFormTest, ActivationHandsOverExportAndClosingTakesItBack) {
    auto* form = Open(Store({{10, 7.5}, {10, 7.0}}));
    ASSERT_NE(form, nullptr);
    form->show();
    // The handlers are handed over on activation, not on opening. The event loop has to run once
    // so that the activation reaches the window before the main window is looked at.
    QApplication::setActiveWindow(form);
    QApplication::processEvents();
    ASSERT_EQ(mainWindow.handlersOf, form);
    EXPECT_TRUE(mainWindow.exportEnabled);

    // The user picks the clipboard: the compact table goes there.
    ScriptedModalRunner runner;
    // The choice is scripted beforehand because the export window is modal: the handler returns
    // only after it has been answered.
    runner.steps = {PickExportItem(0)};
    ASSERT_TRUE(mainWindow.exportHandler());
    EXPECT_EQ(runner.shown, std::vector<std::string>{"ZorqExportForm"});
    const std::string clipboard = QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(clipboard.substr(0, 7), "Person\t");
    EXPECT_NE(clipboard.find("Eva Lund\tAnaerobic\tClub\t"), std::string::npos);

    bool seen = false;
    // The hook receives the same compact table that went to the clipboard, but in code page 1252,
    // so it's converted before the comparison. Its false comes back as the result of the handler.
    zorq_export::SetHook([&](const ZorqExportTables& tables, const CIxoTesvalZorqAnalysis& analysis,
                             const CIxoTesvalZorqTest& test, bool metricUnits, const std::string& name) {
        seen = true;
        EXPECT_EQ(TextEncoding::Cp1252ToUtf8(tables.Compact), clipboard);
        EXPECT_GT(tables.Extended.size(), tables.Compact.size());
        EXPECT_EQ(&analysis, &form->Analysis());
        EXPECT_EQ(test.BoutCount(), 2u);
        EXPECT_TRUE(metricUnits);
        // The 23 characters are "Anaerobic - Eva Lund - "; what follows them in the name is left
        // unchecked.
        EXPECT_EQ(name.substr(0, 23), "Anaerobic - Eva Lund - ");
        return false;
    });
    EXPECT_FALSE(mainWindow.exportHandler());
    EXPECT_TRUE(seen);

    form->close();
    EXPECT_FALSE(mainWindow.printEnabled);
    EXPECT_FALSE(mainWindow.exportEnabled);
}

TEST_F(ZorqBoutAnalysisFormTest, ABoutWithoutResultsAndAReloadLeaveTheWindowWorking) {
    // The second bout's log stops at the marker: two run-up pulses, then neither a start stamp nor
    // a pulse. The analysis has nothing to work on there, while bouts 1 and 3 are normal.
    auto* form = Open(Store({{10, 7.5}, {10, 7.0}, {10, 6.5}}, 2692, {1000, 2000, -1}));
    ASSERT_NE(form, nullptr);
    form->show();
    QApplication::setActiveWindow(form);
    QApplication::processEvents();
    // From here on, the window can only work from its own copy, as the cached test it was opened
    // on has been freed. Each later step makes it read its data again.
    m->Reload();

    // `Cell` takes the column before the row, unlike the grid's own `item`. The bout keeps its
    // number and brake weight; its other columns are blank, not dashes.
    EXPECT_EQ(grid_cells::Cell(*form->ResultStringGrid, 0, 2), "2");
    EXPECT_EQ(grid_cells::Cell(*form->ResultStringGrid, 1, 2), "7,00");
    for (int c = 2; c < ZorqResultTable::kColumns; ++c)
        EXPECT_EQ(grid_cells::Cell(*form->ResultStringGrid, c, 2), "");
    form->ResultStringGrid->setCurrentCell(1, 0);
    EXPECT_EQ(form->DataPer5SecStringGrid->rowCount(), 0);
    // Entry 0 of the list stands for all bouts, so entry 2 is bout 2, the one without results.
    form->GraphComboBox->setCurrentIndex(2);
    EXPECT_EQ(form->RpmCurves[1]->count(), 0);
    EXPECT_TRUE(form->TimeToPeakSeries.empty());
    form->GraphComboBox->setCurrentIndex(0);
    // Three bouts, but only the two with results get a series.
    EXPECT_EQ(form->TimeToPeakSeries.size(), 2u);
    ASSERT_TRUE(mainWindow.exportHandler);
    ScriptedModalRunner runner;
    runner.steps = {PickExportItem(0)};
    EXPECT_TRUE(mainWindow.exportHandler());
    // The two tabs after the brake weight are an empty cell: the export leaves the missing results
    // blank, so the columns stay in line.
    EXPECT_NE(QApplication::clipboard()->text().indexOf("\t7,00\t\t"), -1);
}

TEST_F(ZorqBoutAnalysisFormTest, ItsPagesFitAtLargerFonts) {
    auto* form = Open(Store({{10, 7.5}, {10, 7.0}, {10, 6.5}}));
    ASSERT_NE(form, nullptr);
    for (const auto& shot : widget_shots::ShootAtFontSizes(*form, "zorq-bouts-summary", {800, 560}))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
    // Every curve shown: the power chart's legend then has its most entries.
    form->PageControl->setCurrentWidget(form->TestGraphTabSheet);
    // The optional curves are off until ticked, and the legend is widest with all of them on it.
    for (QCheckBox* box : {form->GraphCheckBox, form->ShowFlywheelCheckBox}) box->setChecked(true);
    for (QWidget* page : {form->GraphPageControl->widget(0), form->GraphPageControl->widget(2)}) {
        form->GraphPageControl->setCurrentWidget(page);
        // The page's object name goes into the name of its screenshots, which keeps those of the
        // two pages apart.
        const std::string name = "zorq-bouts-" + page->objectName().toStdString();
        for (const auto& shot : widget_shots::ShootAtFontSizes(*form, name, {800, 560}))
            EXPECT_TRUE(shot.clipped.empty())
                << name << " " << shot.pointSize << ": " << shot.clipped.front();
    }
    form->PageControl->setCurrentWidget(form->AnalysisTabSheet);
    for (const auto& shot : widget_shots::ShootAtFontSizes(*form, "zorq-bouts-data", {800, 560}))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
    form->PageControl->setCurrentWidget(form->GeneralInfoTabSheet);
    for (const auto& shot : widget_shots::ShootAtFontSizes(*form, "zorq-bouts-general", {800, 560}))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
}

TEST_F(ZorqBoutAnalysisFormTest, PrintShowsTheReportWithTheProgramsLogoAndMakesAPdf) {
    auto* form = Open(Store({{10, 7.5}, {10, 7.0}, {10, 6.5}}));
    ASSERT_NE(form, nullptr);
    form->show();
    QApplication::setActiveWindow(form);
    QApplication::processEvents();
    std::vector<report::Report> shown;
    // This stands in for the preview, so printing opens no window. The report is copied, as the
    // reference may not outlive the call.
    form->SetReportShower([&](QWidget* owner, const report::Report& r) {
        EXPECT_EQ(owner, form);
        shown.push_back(r);
    });
    // The working folder holds no logo: the program folder's is taken.
    TempDir elsewhere;
    const auto before = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it's changed only around the print call
    // and set back before the report is examined.
    std::filesystem::current_path(elsewhere.path());
    ASSERT_TRUE(mainWindow.printEnabled);
    mainWindow.printHandler(nullptr);
    std::filesystem::current_path(before);
    ASSERT_EQ(shown.size(), 1u);
    const report::Report& r = shown.front();
    EXPECT_EQ(r.Parameter("DecrementWork"), Text(form->WdecEdit));
    const auto images = r.Pages().front().ItemsOf<report::ImageItem>();
    ASSERT_FALSE(images.empty());
    // Positions in the report are in millimetres: 0.2 inch is 5.08 mm.
    EXPECT_NEAR(images.front()->box.x, 0.2 * 25.4, 1e-9);
    EXPECT_FALSE(images.front()->png.empty());
    // Only images that carry a name are counted as charts, over all pages of the report.
    int charts = 0;
    for (const auto& page : r.Pages())
        for (const auto* image : page.ItemsOf<report::ImageItem>())
            if (!image->name.empty()) {
                ++charts;
                EXPECT_FALSE(image->png.empty()) << image->name;
            }
    EXPECT_EQ(charts, 4);
    // The window's own chart keeps its looks.
    EXPECT_NE(form->SummaryChart->chart()->margins(), QMargins(2, 2, 2, 2));

    ScriptedFileDialogs dialogs;
    // The file dialog's answer is queued before the click, because the button asks for a file name
    // while it's being handled.
    dialogs.answers = {elsewhere.File("bouts.pdf")};
    TReportPreviewForm preview(nullptr, r);
    preview.findChild<QToolButton*>("PrintPDFButton")->click();
    EXPECT_EQ(pdf_pages::Count(elsewhere.File("bouts.pdf")), r.PageCount());
}

TEST_F(ZorqBoutAnalysisFormTest, TheDataTablesTimeColumnTakesTheScrollBarsWidthWhileEveryRowFits) {
    auto* form = Open(Store({{10, 7.5}, {10, 7.0}}));
    ASSERT_NE(form, nullptr);
    // The size is fixed before the first show, so that whether the rows fit doesn't hang on the
    // window's default height.
    form->resize(800, 560);
    form->show();
    form->PageControl->setCurrentWidget(form->AnalysisTabSheet);
    QApplication::processEvents();
    QTableWidget& grid = *form->DataPer5SecStringGrid;
    ASSERT_EQ(grid.rowCount(), 2);  // two 5-s rows fit
    // 17 is the width kept for a scroll bar. With no bar needed, the time column takes it and the
    // table has no gap at its right edge.
    EXPECT_EQ(grid.columnWidth(0), grid.columnWidth(1) + 17);
    form->ResultsRadioGroup->Item(2)->click();  // every pulse: the rows scroll
    // Without this the next check would say nothing: the rows must really be taller than the
    // visible area.
    ASSERT_GT(grid.verticalHeader()->length(), grid.viewport()->height());
    EXPECT_EQ(grid.columnWidth(0), 67);
    // Going back to two rows has to widen the column again, so the width must be worked out at
    // each refill and not just once.
    form->ResultsRadioGroup->Item(0)->click();
    EXPECT_EQ(grid.columnWidth(0), grid.columnWidth(1) + 17);
}

TEST_F(ZorqBoutAnalysisFormTest, TheRpmChartStartsFixedAndEndsTenAboveTheFastestAverageCadence) {
    const auto rpmAxis = [](TTesvalZorqBoutAnalysisForm* form, Qt::Orientation orientation) {
        return static_cast<QValueAxis*>(form->FullRpmChart->chart()->axes(orientation).front());
    };
    // Until the graphs are first drawn, at the first show.
    auto* form = Open(Store({{10, 7.5}, {10, 7.0}}));
    ASSERT_NE(form, nullptr);
    for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        EXPECT_EQ(rpmAxis(form, o)->min(), -1000);
        EXPECT_EQ(rpmAxis(form, o)->max(), 1000);
    }

    form->show();
    double fastest = 0;
    for (const QPointF& p : form->RpmCurves[1]->points()) fastest = std::max(fastest, p.y());
    // An empty curve would leave 0 here, and the check below would then compare against a
    // meaningless top of 10.
    ASSERT_GT(fastest, 0);
    // The fraction is dropped before 10 is added: a fastest cadence of 118.7 would give a top of
    // 128.
    EXPECT_EQ(rpmAxis(form, Qt::Vertical)->max(), std::trunc(fastest) + 10);
    EXPECT_GT(rpmAxis(form, Qt::Horizontal)->max(), 0);
    EXPECT_LT(rpmAxis(form, Qt::Horizontal)->max(), 1000);
    // Hidden, the average curve still sets the top.
    EXPECT_FALSE(form->RpmCurves[1]->isVisible());
}

TEST_F(ZorqBoutAnalysisFormTest, TheRawExportWritesEachBoutsStampsFromItsStart) {
    auto* form = Open(Store({{10, 7.5}, {10, 7.0}}));
    ASSERT_NE(form, nullptr);
    form->show();
    QApplication::setActiveWindow(form);
    QApplication::processEvents();
    TempDir dir;
    ScriptedFileDialogs dialogs;
    dialogs.answers = {dir.File("raw.xls")};
    ScriptedModalRunner runner;
    // Entry 3 of the export window is the raw export, which goes to a file and so asks for a name.
    runner.steps = {PickExportItem(3)};
    ASSERT_TRUE(mainWindow.exportHandler());
    ASSERT_EQ(dialogs.proposals.size(), 1u);
    EXPECT_EQ(dialogs.proposals.front().substr(0, 23), "Anaerobic - Eva Lund - ");
    EXPECT_EQ(dialogs.overwrites.front(), FileDialogs::Overwrite::DontAsk);

    // Each bout's start stamp, the entry after its marker, on one "192" line.
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(ReadFileBytes(dir.File("raw.xls")));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream cellStream(line);
        // `getline` yields no empty last cell after a closing tab, so the rows compare equal with
        // or without one.
        for (std::string cell; std::getline(cellStream, cell, '\t');) cells.push_back(cell);
        rows.push_back(cells);
    }
    const auto& bouts = form->Analysis().GetTest()->Bouts();
    // The marker and its start stamp share one line, so a log of n entries fills n - 1 lines. The
    // file may be longer, since the other bout can have more entries.
    ASSERT_GE(rows.size(), bouts[1].FlyWheelLog.size() - 1);
    const std::vector<std::string> startRow = {"192", std::to_string(bouts[0].FlyWheelLog[3]), "192",
                                               std::to_string(bouts[1].FlyWheelLog[3])};
    EXPECT_EQ(rows[2], startRow);
    // One "192" cell for each of the two bouts, and none anywhere else in the file.
    int starts = 0;
    for (const auto& row : rows)
        for (const auto& cell : row) starts += cell == "192";
    EXPECT_EQ(starts, 2);
}

TEST_F(ZorqBoutAnalysisFormTest, TabPassesTheValueFieldsBy) {
    auto* form = Open(Store({{10, 7.5}, {10, 7.0}}));
    ASSERT_NE(form, nullptr);
    for (QWidget* page : {form->SummaryTabSheet, form->TestGraphTabSheet, form->AnalysisTabSheet,
                          form->GeneralInfoTabSheet}) {
        // Fields on a hidden page can't take the focus, so each page has to be in front when its
        // stops are collected.
        form->PageControl->setCurrentWidget(page);
        EXPECT_EQ(tab_stops::StopsOfType<QLineEdit>(*form), std::vector<std::string>{})
            << page->objectName().toStdString();
    }
    form->PageControl->setCurrentWidget(form->TestGraphTabSheet);
    const std::vector<QWidget*> stops = tab_stops::TabStops(*form);
    // Guards the loop above, which would also pass if the window had no tab stops at all.
    EXPECT_NE(std::find(stops.begin(), stops.end(), form->GraphComboBox), stops.end())
        << "the keyboard still reaches the controls";
}
