/*
 * Shows one stored YMCA test, adding the stage box, the extrapolation chart and the YMCA texts to
 * the pages of the base window. The constructor builds the widgets, copies the record, sets the
 * calculator on that copy and ends with Start; the base reaches the YMCA parts through the
 * overridden virtual methods. Stages, chart, report and clipboard text are read from test_ and
 * analysis_, which share one record. The methods here mostly carry values between that pair, the
 * ymca_display, report and clipboard helpers, and the Qt controls.
 */
#include "exercise/who_ymca/ui/YmcaAnalyzeForm.h"

#include <QChartView>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include "base/FormatSettings.h"
#include "base/ui/ChartKit.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowContext.h"
#include "base/ui/WindowSizing.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/OpenStoredTestWindow.h"
#include "exercise/who_ymca/LevelsReport.h"
#include "exercise/who_ymca/YmcaAnalysisDisplay.h"
#include "exercise/who_ymca/YmcaAnalyze.h"
#include "exercise/who_ymca/YmcaClipboardText.h"
#include "exercise/who_ymca/YmcaReport.h"
#include "exercise/who_ymca/ui/LevelsAnalyzePage.h"

namespace {

// Samples store watts; the window shows kpm/min.
const StoredTestAnalyzeForm::Kind kYmca{.tableName = TestKindOf<CIxoYMCA>::table,
                                        .testKind = TestKind::YMCA,
                                        .powerFactor = 6,
                                        .birthDay = StoredTestAnalyzeForm::BirthDayDigits::NoLeadingZero,
                                        .dateOfTestFormat = "d.M.yyyy H:mm:ss",
                                        .borgRows = 9,
                                        .spareSampleRows = 1,
                                        .memoAfterSave = StoredTestAnalyzeForm::MemoAfterSave::Stored,
                                        .cooldown = StoredTestAnalyzeForm::Cooldown::AfterMainPhase,
                                        .maxHrLines = true,
                                        .enteredByHand = true,
                                        .opensOnAnalyzePage = true,
                                        .analyzeChartPicture = levels_report::kAnalyzeChart};

// A stage not reached shows its edits on the menu colour, as unused.
void ShowAsUsed(QLineEdit* edit, bool used) {
    QPalette palette = edit->palette();
    // The colour comes from the application palette, not from the edit, so an edit greyed once
    // gets its normal background back when `used` is true.
    palette.setColor(QPalette::Base, QGuiApplication::palette().color(used ? QPalette::Base : QPalette::Window));
    edit->setPalette(palette);
}

}  // namespace

// The order of the steps matters: widgets first, then their texts, then the record with its
// person, then the calculator, and Start last because it is handed both the record and the
// calculator.
TYmcaAnalyzeForm::TYmcaAnalyzeForm(const CIxoYMCA& test, bool metricUnits, MainWindowAccess* mainWindow,
                                   QWidget* owner, CIxoBDataManager& data)
    : StoredTestAnalyzeForm(kYmca, metricUnits, mainWindow, owner, data), test_(test) {
    setObjectName("YmcaAnalyzeForm");
    setWindowTitle("YMCA Analyze");
    OpenAtNeededSize(*this, {678, 398});
    AnalyzePageControl->setCurrentWidget(AnalyzeTabSheet);
    SetSampleColumnWidths({53, 55, 78, 90, 93});
    // TranslateTexts uses the axes and series without a null check, so the page has to be built
    // before it runs.
    BuildAnalyzePage();
    TranslateTexts();
    // Done before the calculator is created, so that the record it receives already carries the
    // window's own person.
    test_.Person = AdoptPerson(test.Person);
    // The calculator gets the address of the member, not of the caller's `test`. Since test_ is
    // declared before analysis_, it is destroyed after it and the pointer stays valid for the
    // calculator's whole life.
    analysis_ = std::make_unique<YmcaAnalyze>(&test_, data);
    Start(test_, *analysis_, &test);
}

// Defined here because the header only forward-declares YmcaAnalyze, and the unique_ptr needs the
// complete type to delete it.
TYmcaAnalyzeForm::~TYmcaAnalyzeForm() = default;

// Called once from the constructor. The axis titles set here are English defaults that
// TranslateTexts replaces. The right axis range is already in the window's unit: with the power
// factor of 6, its upper end of 2200 kpm/min is about 367 W.
void TYmcaAnalyzeForm::BuildAnalyzePage() {
    // The test chart shows the workload in kpm/min.
    TestChartRightAxis()->setRange(0, 2200);
    TestChartRightAxis()->setTitleText("Workload (kpm/min)");
    PowerSeries->setName("Workload");
    HeartRateSeries->setName("Heart Rate");

    // The names "TestParamsGroupBox" and "WorkloadLabel" are looked up again in TranslateTexts, so
    // both places have to change together.
    const levels_page::ParametersBox box = levels_page::BuildParametersBox(
        AnalyzeTabSheet, {"TestParamsGroupBox",
                          "Level",
                          "WorkloadLabel",
                          "Workload [kpm/min]",
                          "Workload",
                          {"1st  [1 - 3 min]", "2nd [3 - 6 min]", "3rd  [6 - 9 min]"}});
    TestParamsGroupBox = box.box;
    // The edits come in the order of the row texts above, so index 0 is the first stage.
    Workload1Edit = box.workloadEdits[0];
    Workload2Edit = box.workloadEdits[1];
    Workload3Edit = box.workloadEdits[2];
    HeartRate1Edit = box.heartRateEdits[0];
    HeartRate2Edit = box.heartRateEdits[1];
    HeartRate3Edit = box.heartRateEdits[2];
    // Position 0 puts the box ahead of whatever the side layout already holds.
    AnalyzeSideLayout()->insertWidget(0, TestParamsGroupBox);

    // FillAnalyzeChart reads the minimum of this heart rate axis back from the chart, so a changed
    // limit reaches the computed points without a second edit.
    const levels_page::Chart chart = levels_page::BuildChart(
        AnalyzeTabSheet, {ymca_display::kWorkloadAxisMin, ymca_display::kWorkloadAxisMax,
                          ymca_display::kHeartRateAxisMin, ymca_display::kHeartRateAxisMax, "MeasPointSeries",
                          QColor(0x00, 0xFF, 0x00), true});
    AnalyzeChart = chart.view;
    HRLineSeries = chart.hrLine;
    MeasPointSeries = chart.points;
    VerticalSeries = chart.vertical;
    workloadAxis_ = chart.workloadAxis;
    heartRateAxis_ = chart.heartRateAxis;
    workloadAxis_->setTitleText("Workload (kpm/min)");
    heartRateAxis_->setTitleText("Heart Rate (bpm)");
    AnalyzeMainLayout()->addWidget(AnalyzeChart);
}

void TYmcaAnalyzeForm::TranslateTexts() {
    const TextCtrl& t = TextCtrl::Instance();
    // Each name is both searched for and checked: a control that is not found is skipped without a
    // message, so a misspelt name shows up only as an untranslated text.
    for (const char* name : {"TestParamsGroupBox", "LevelLabel", "Level1Label", "Level2Label", "Level3Label",
                             "WorkloadLabel", "HeartRateLabel"})
        if (auto* control = findChild<QWidget*>(name)) TranslateControl("YmcaAnalyzeForm", control);
    heartRateAxis_->setTitleText(ToQString(t.GetText("YmcaAnalyzeForm", "_LeftAxisTitle")));
    workloadAxis_->setTitleText(ToQString(t.GetText("YmcaAnalyzeForm", "_BottomAxisTitle")));
    HRLineSeries->setName(ToQString(t.GetText("YmcaAnalyzeForm", "_HRLineSeries")));
    MeasPointSeries->setName(ToQString(t.GetText("YmcaAnalyzeForm", "_MeasPointSeries")));
    // Five column widths were set in the constructor, so 3 and 4 are the last two columns; their
    // row 0 cells serve as headings.
    grid_cells::SetCell(*TestDataStringGrid, 3, 0, t.GetText("YmcaAnalyzeForm", "_PowerKpm"));
    grid_cells::SetCell(*TestDataStringGrid, 4, 0, t.GetText("YmcaAnalyzeForm", "_Tag"));
    // The base names the right axis in watts; here it counts kpm/min.
    TestChartRightAxis()->setTitleText(ToQString(t.GetText("YmcaAnalyzeForm", "_TestChartRightAxisTitle")));
}

std::string TYmcaAnalyzeForm::Text(KindText text) const {
    const TextCtrl& t = TextCtrl::Instance();
    switch (text) {
        case KindText::Caption: return t.GetText("YmcaAnalyzeForm", "Caption");
        case KindText::WeightMetric: return t.GetText("YmcaAnalyzeForm", "_WeightKG");
        case KindText::TestWeightMetric: return t.GetText("YmcaAnalyzeForm", "_WeightTestKG");
        case KindText::WeightPounds: return t.GetText("YmcaAnalyzeForm", "_WeightLbs");
        case KindText::TestWeightPounds: return t.GetText("YmcaAnalyzeForm", "_WeightTestLbs");
        // The test type is a fixed word and does not go through the text table.
        case KindText::TestType: return "YMCA";
        case KindText::OutOfTable: return t.GetText("YmcaAnalyzeForm", "_OutOfTable");
        case KindText::NoPrinter: return t.GetText("YmcaAnalyzeForm", "_NoPrinter");
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new KindText is left out.
    return {};
}

int TYmcaAnalyzeForm::MainPhaseEnd() const { return ymca_display::MainPhaseEnd(test_); }

// FillResults is inherited, the other two belong to this window. The chart reads MaxWorkload, so
// the calculator must have its results before this runs.
void TYmcaAnalyzeForm::FillAnalyzePage() {
    FillResults();
    FillLevels();
    FillAnalyzeChart();
}

void TYmcaAnalyzeForm::FillLevels() {
    Workload1Edit->setText(ToQString(Format::Float(test_.Workload1)));
    Workload2Edit->setText(ToQString(Format::Float(test_.Workload2)));
    HeartRate1Edit->setText(ToQString(analyze_frame::HeartRateText(test_.Rate1)));
    HeartRate2Edit->setText(ToQString(analyze_frame::HeartRateText(test_.Rate2)));
    for (QLineEdit* edit : {Workload3Edit, HeartRate3Edit}) ShowAsUsed(edit, test_.Passed3);
    // The run window stores a third workload and rate even if that stage was not passed, so
    // Passed3 decides here and not the numbers; otherwise the fields are emptied.
    Workload3Edit->setText(test_.Passed3 ? ToQString(Format::Float(test_.Workload3)) : QString());
    HeartRate3Edit->setText(test_.Passed3 ? ToQString(analyze_frame::HeartRateText(test_.Rate3)) : QString());
}

void TYmcaAnalyzeForm::FillAnalyzeChart() {
    const ymca_display::AnalyzeChart chart =
        ymca_display::ComputeAnalyzeChart(test_, analysis_->MaxWorkload, heartRateAxis_->min());
    // replace() swaps the whole point list, so filling the page again does not pile up points.
    MeasPointSeries->replace(chart_kit::ChartPoints(chart.points));
    HRLineSeries->replace(chart_kit::ChartPoints(chart.line));
    VerticalSeries->replace(chart_kit::ChartPoints(chart.vertical));
}

// The report type is read from the settings at each call, so a changed setting applies to the next
// report while the window stays open.
report::Report TYmcaAnalyzeForm::BuildKindReport() const {
    return ymca_report::BuildYmcaReport(
        {test_, PersonCopy(), *analysis_, MetricUnits(), Settings::Instance().GetReportType()});
}

std::string TYmcaAnalyzeForm::ClipboardText() const {
    YmcaClipboardInput input;
    levels_page::FillClipboardCommon(input, *this, test_, *analysis_, analysis_->MaxWorkload);
    // The third stage's numbers are handed over even when it was not reached; passed3 goes with
    // them so that the text builder can tell the two cases apart.
    input.passed3 = test_.Passed3;
    input.workload1 = test_.Workload1;
    input.workload2 = test_.Workload2;
    input.workload3 = test_.Workload3;
    input.rate1 = test_.Rate1;
    input.rate2 = test_.Rate2;
    input.rate3 = test_.Rate3;
    return BuildYmcaClipboardText(input);
}

// The rule of the level tests: the label's text read as a number of seconds.
std::string TYmcaAnalyzeForm::TestChartAxisLabel(double value) const {
    return analyze_frame::TestChartAxisLabelText(Format::Float(value));
}

// ---- opening ----

QWidget* OpenYmcaAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                          CIxoBDataManager& data) {
    // Window type and loader belong together: the loader has to deliver the kind of record that
    // the window's constructor takes.
    return OpenStoredTestWindow<TYmcaAnalyzeForm>(ids, metricUnits, mainWindow, data,
                                                  &CIxoBDataManager::LoadYMCATestData);
}
