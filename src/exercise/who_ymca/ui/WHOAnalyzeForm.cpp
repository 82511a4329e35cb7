/*
 * Shows one stored WHO test with its three levels, the heart rate over power chart and the
 * results, and turns the same data into a report or clipboard text. The constructor builds the
 * page, translates it, prepares its own test copy and analysis, and only then hands over to the
 * inherited Start. The fill and export methods read test_ and analysis_, so they depend on that
 * order. Page layout comes from levels_page, chart points from who_display and the output formats
 * from who_report and the clipboard builder.
 */
#include "exercise/who_ymca/ui/WHOAnalyzeForm.h"

#include <QChartView>
#include <QGroupBox>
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
#include "exercise/who_ymca/WhoAnalysisDisplay.h"
#include "exercise/who_ymca/WhoAnalyze.h"
#include "exercise/who_ymca/WhoClipboardText.h"
#include "exercise/who_ymca/WhoReport.h"
#include "exercise/who_ymca/ui/LevelsAnalyzePage.h"

namespace {

// Settings by which the inherited window adapts to this kind of test. Designated initializers must
// stay in the order in which Kind declares its fields. A powerFactor of 1 leaves the power in
// watts.
const StoredTestAnalyzeForm::Kind kWho{.tableName = TestKindOf<CIxoWHO>::table,
                                       .testKind = TestKind::WHO,
                                       .powerFactor = 1,
                                       .birthDay = StoredTestAnalyzeForm::BirthDayDigits::NoLeadingZero,
                                       .dateOfTestFormat = "d.M.yyyy H:mm:ss",
                                       .borgRows = 9,
                                       .spareSampleRows = 1,
                                       .memoAfterSave = StoredTestAnalyzeForm::MemoAfterSave::Typed,
                                       .cooldown = StoredTestAnalyzeForm::Cooldown::AfterMainPhase,
                                       .maxHrLines = true,
                                       .enteredByHand = true,
                                       .opensOnAnalyzePage = true,
                                       .analyzeChartPicture = levels_report::kAnalyzeChart};

}  // namespace

// The steps build on each other: TranslateTexts dereferences the axes and series that
// BuildAnalyzePage creates, and the analysis needs test_ with its person already in place.
TWHOAnalyzeForm::TWHOAnalyzeForm(const CIxoWHO& test, bool metricUnits, MainWindowAccess* mainWindow,
                                 QWidget* owner, CIxoBDataManager& data)
    : StoredTestAnalyzeForm(kWho, metricUnits, mainWindow, owner, data), test_(test) {
    setObjectName("WHOAnalyzeForm");
    setWindowTitle("WHO Analyze");
    OpenAtNeededSize(*this, {678, 398});
    AnalyzePageControl->setCurrentWidget(AnalyzeTabSheet);
    SetSampleColumnWidths({53, 55, 78, 90, 93});
    BuildAnalyzePage();
    TranslateTexts();
    // Replaces the person of the copied test before the analysis gets to see it, so that the
    // analysis works with the window's person and not with the caller's.
    test_.Person = AdoptPerson(test.Person);
    // The analysis is given the address of the member test_. Since analysis_ is declared after
    // test_, it is destroyed first and cannot outlive the test it was built on.
    analysis_ = std::make_unique<WhoAnalyze>(&test_, data);
    // Comes last because the overrides of this class need the widgets, test_ and analysis_. A call
    // from the base constructor could not reach those overrides, as virtual calls there stop at
    // the base.
    Start(test_, *analysis_, &test);
}

// Defined here because the header only forward-declares WhoAnalyze, and unique_ptr needs the
// complete type to delete it.
TWHOAnalyzeForm::~TWHOAnalyzeForm() = default;

// Creates the widgets with English captions; TranslateTexts then looks the labels up by the object
// names given here, so a renamed label would silently stay untranslated.
void TWHOAnalyzeForm::BuildAnalyzePage() {
    const levels_page::ParametersBox box = levels_page::BuildParametersBox(
        AnalyzeTabSheet, {"TestParametersGroupBox",
                          "Level:",
                          "PowerLabel",
                          "Power [w]",
                          "Power",
                          {"1st [0 - 4 min]", "2nd  [4 - 8 min]", "3rd [8 - 12 min]"}});
    TestParametersGroupBox = box.box;
    // The levels are results to read, not values to change.
    TestParametersGroupBox->setEnabled(false);
    Power1Edit = box.workloadEdits[0];
    Power2Edit = box.workloadEdits[1];
    Power3Edit = box.workloadEdits[2];
    HeartRate1Edit = box.heartRateEdits[0];
    HeartRate2Edit = box.heartRateEdits[1];
    HeartRate3Edit = box.heartRateEdits[2];
    // Index 0 puts the box above whatever the side layout already contains.
    AnalyzeSideLayout()->insertWidget(0, TestParametersGroupBox);

    // The values are matched by position: power range, heart rate range, series name, point colour
    // and verticalDrawn. The final false keeps the vertical line hidden although FillAnalyzeChart
    // still gives it points.
    const levels_page::Chart chart = levels_page::BuildChart(
        AnalyzeTabSheet, {0, who_display::kPowerAxisMax, who_display::kHeartRateAxisMin,
                          who_display::kHeartRateAxisMax, "HRPointsSeries", Qt::blue, false});
    AnalyzeChart = chart.view;
    HRLineSeries = chart.hrLine;
    HRPointsSeries = chart.points;
    VerticalSeries = chart.vertical;
    powerAxis_ = chart.workloadAxis;
    heartRateAxis_ = chart.heartRateAxis;
    powerAxis_->setTitleText("Power (watt)");
    heartRateAxis_->setTitleText("Heart Rate (bpm)");
    AnalyzeMainLayout()->addWidget(AnalyzeChart);
}

// Widgets are found by object name and translated as controls. Axes and series are not widgets, so
// their texts are set one by one through the stored pointers.
void TWHOAnalyzeForm::TranslateTexts() {
    const TextCtrl& t = TextCtrl::Instance();
    for (const char* name : {"TestParametersGroupBox", "LevelLabel", "PowerLabel", "HeartRateLabel", "Level1Label",
                             "Level2Label", "Level3Label"})
        if (auto* control = findChild<QWidget*>(name)) TranslateControl("WHOAnalyzeForm", control);
    grid_cells::SetCell(*TestDataStringGrid, 3, 0, t.GetText("WHOAnalyzeForm", "_PowerWatt"));
    heartRateAxis_->setTitleText(ToQString(t.GetText("WHOAnalyzeForm", "_LeftAxisTitle")));
    powerAxis_->setTitleText(ToQString(t.GetText("WHOAnalyzeForm", "_BottomAxisTitle")));
    HRLineSeries->setName(ToQString(t.GetText("WHOAnalyzeForm", "_HRLineSeries")));
    HRPointsSeries->setName(ToQString(t.GetText("WHOAnalyzeForm", "_HRPointsSeries")));
}

// The test type is a fixed word and the other texts come from the translation table. The switch
// has no default, which lets a compiler warn about an enumerator without a case; the empty string
// after it covers a value that matches none.
std::string TWHOAnalyzeForm::Text(KindText text) const {
    const TextCtrl& t = TextCtrl::Instance();
    switch (text) {
        case KindText::Caption: return t.GetText("WHOAnalyzeForm", "Caption");
        case KindText::WeightMetric: return t.GetText("WHOAnalyzeForm", "_WeightSI");
        case KindText::TestWeightMetric: return t.GetText("WHOAnalyzeForm", "_WeightTestSI");
        case KindText::WeightPounds: return t.GetText("WHOAnalyzeForm", "_WeightUS");
        case KindText::TestWeightPounds: return t.GetText("WHOAnalyzeForm", "_WeightTestUS");
        case KindText::TestType: return "WHO";
        case KindText::OutOfTable: return t.GetText("WHOAnalyzeForm", "_OutOfTable");
        case KindText::NoPrinter: return t.GetText("WHOAnalyzeForm", "_NoPrinter");
    }
    return {};
}

// The main phase ends with the third level.
int TWHOAnalyzeForm::MainPhaseEnd() const { return 720; }

// FillResults is inherited; the other two steps write the parts that this class created in
// BuildAnalyzePage.
void TWHOAnalyzeForm::FillAnalyzePage() {
    FillResults();
    FillLevels();
    FillAnalyzeChart();
}

// Shows the level values stored in test_ as they are, without recalculating them. Heart rates go
// through HeartRateText, so their display rule stays with the analysis frame.
void TWHOAnalyzeForm::FillLevels() {
    Power1Edit->setText(ToQString(Format::Float(test_.Power1)));
    Power2Edit->setText(ToQString(Format::Float(test_.Power2)));
    Power3Edit->setText(ToQString(Format::Float(test_.Power3)));
    HeartRate1Edit->setText(ToQString(analyze_frame::HeartRateText(test_.Rate1)));
    HeartRate2Edit->setText(ToQString(analyze_frame::HeartRateText(test_.Rate2)));
    HeartRate3Edit->setText(ToQString(analyze_frame::HeartRateText(test_.Rate3)));
}

// The lower end of the heart rate axis is read from the axis itself, so the computed points follow
// the range in force at this moment.
void TWHOAnalyzeForm::FillAnalyzeChart() {
    const who_display::AnalyzeChart chart =
        who_display::ComputeAnalyzeChart(test_, test_.MaxHeartRate, analysis_->MaxWorkload, heartRateAxis_->min());
    // Set again on each fill, so the chart returns to the same width even if the axis maximum was
    // changed in between.
    powerAxis_->setMax(who_display::kPowerAxisMax);
    // replace exchanges the whole point list in one go, so a repeated fill leaves no points of the
    // previous one behind.
    HRPointsSeries->replace(chart_kit::ChartPoints(chart.points));
    HRLineSeries->replace(chart_kit::ChartPoints(chart.line));
    VerticalSeries->replace(chart_kit::ChartPoints(chart.vertical));
}

// The report type is read from the settings on each call, so a changed setting applies to the next
// report without reopening the window.
report::Report TWHOAnalyzeForm::BuildKindReport() const {
    return who_report::BuildWhoReport(
        {test_, PersonCopy(), *analysis_, MetricUnits(), Settings::Instance().GetReportType()});
}

// The shared part is filled from the window first, then the level values are added straight from
// test_ as numbers, not from the formatted edits.
std::string TWHOAnalyzeForm::ClipboardText() const {
    WhoClipboardInput input;
    levels_page::FillClipboardCommon(input, *this, test_, *analysis_, analysis_->MaxWorkload);
    input.power1 = test_.Power1;
    input.power2 = test_.Power2;
    input.power3 = test_.Power3;
    input.rate1 = test_.Rate1;
    input.rate2 = test_.Rate2;
    input.rate3 = test_.Rate3;
    return BuildWhoClipboardText(input);
}

// The rule of the level tests: the label's text read as a number of seconds.
std::string TWHOAnalyzeForm::TestChartAxisLabel(double value) const {
    return analyze_frame::TestChartAxisLabelText(Format::Float(value));
}

// ---- opening ----

QWidget* OpenWhoAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow, CIxoBDataManager& data) {
    // The window class and the loader passed here are what tie the general opener to WHO tests, so
    // they must be changed together.
    return OpenStoredTestWindow<TWHOAnalyzeForm>(ids, metricUnits, mainWindow, data,
                                                 &CIxoBDataManager::LoadWHOTestData);
}
