/*
 * Fills the stored-test analysis window with what is special to a PWC test. The constructor copies
 * the record, builds the widgets, creates the calculator and then hands over to the base class
 * through Start; the overrides supply texts, charts, results and the report. The calculator in
 * analysis_ is the common source: the chart points, result texts, printed report and clipboard
 * text are all derived from it, with some parameters taken from the record copy test_. The
 * arithmetic and formatting sit in the pwc_display, pwc_report and clipboard functions, so this
 * code mostly moves their results into widgets.
 */
#include "exercise/pwc/ui/PWCAnalyzeForm.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "base/TextFormat.h"
#include "base/ui/ChartKit.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowSizing.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/OpenStoredTestWindow.h"
#include "exercise/pwc/PWCAnalyze.h"
#include "exercise/pwc/PwcAnalysisDisplay.h"
#include "exercise/pwc/PwcAnalyzeReport.h"
#include "exercise/pwc/PwcClipboardText.h"

namespace {

// Samples store watts; the window shows kpm/min.
const StoredTestAnalyzeForm::Kind kPwc{.tableName = TestKindOf<CIxoPWC>::table,
                                       .testKind = TestKind::PWC,
                                       .powerFactor = 6,
                                       .birthDay = StoredTestAnalyzeForm::BirthDayDigits::TwoDigits,
                                       .dateOfTestFormat = "d.M.yyyy  H:mm:ss",
                                       .borgRows = 1,
                                       .spareSampleRows = 0,
                                       .memoAfterSave = StoredTestAnalyzeForm::MemoAfterSave::Typed,
                                       // The test chart shades its own cool-down; the window shows no drop.
                                       .cooldown = StoredTestAnalyzeForm::Cooldown::None,
                                       .maxHrLines = false,
                                       .enteredByHand = false,
                                       .opensOnAnalyzePage = true,
                                       .analyzeChartPicture = pwc_report::kAnalyzeChart};

}  // namespace

// The order of the steps matters. The page is built before TranslateTexts, which uses its axes and
// series without a null check, and the calculator exists before Start, because Caption, DrawCharts
// and FillPwcResults dereference it. Start is called here and not left to the base constructor,
// since virtual calls made there would not reach this class's overrides.
TPWCAnalyzeForm::TPWCAnalyzeForm(const CIxoPWC& test, bool metricUnits, MainWindowAccess* mainWindow,
                                 QWidget* owner, CIxoBDataManager& data)
    : StoredTestAnalyzeForm(kPwc, metricUnits, mainWindow, owner, data), test_(test) {
    setObjectName("PWCAnalyzeForm");
    setWindowTitle("PWC Analyze");
    OpenAtNeededSize(*this, {678, 398});
    // The person's fields as they are now: a reload of the data manager's
    // cache never reaches this window, and nothing here changes the cache.
    test_.Person = AdoptPerson(test.Person);
    BuildAnalyzePage();
    TranslateTexts();
    // The calculator gets the address of the window's own copy, not of the caller's record. test_
    // is declared before analysis_, so the calculator is destroyed before the record it points to.
    analysis_ = std::make_unique<PWCAnalyze>(&test_, data);
    const TextCtrl& t = TextCtrl::Instance();
    grid_cells::SetCell(*TestDataStringGrid, 3, 0, t.GetText("PWCAnalyzeForm", "_PowerKPM"));
    grid_cells::SetCell(*TestDataStringGrid, 4, 0, t.GetText("PWCAnalyzeForm", "_Tag"));
    Start(test_, *analysis_, &test);
}

// Defined here because the header only forward-declares PWCAnalyze, and unique_ptr needs the
// complete type to delete it.
TPWCAnalyzeForm::~TPWCAnalyzeForm() = default;

void TPWCAnalyzeForm::BuildAnalyzePage() {
    SetSampleColumnWidths({53, 55, 78, 90, 93});
    // A PWC test is not classified, so the base's controls for that are hidden, not removed;
    // FillAnalyzePage still writes to ClassifyEdit.
    TestSIGroupBox->hide();
    if (auto* label = findChild<QWidget*>("ClassificationLabel")) label->hide();
    ClassifyEdit->hide();
    ClassifyPanel->hide();

    // The edits come back in the order of the rows given here, and the indices 0 to 3 below rely
    // on it. Moving a row means moving its index as well.
    const std::vector<QLineEdit*> parameters =
        AddTestParametersGroupBox({{"InitialWorkloadLabel", "Initial Workload [Watt]:", "StartWattEdit"},
                                   {"WorkloadIncreaseLabel", "Workload Increase [Watt]:", "IncreaseWattEdit"},
                                   {"TimePeriodLabel", "Time Period [s]:", "TimePeriodEdit"},
                                   {"HRLabel", "Heart Rate Limit [bpm]:", "HRLimitEdit"}});
    // The parameters belong to a finished test, so the group is for reading only.
    TestParametersGroupBox->setEnabled(false);
    StartWattEdit = parameters[0];
    IncreaseWattEdit = parameters[1];
    TimePeriodEdit = parameters[2];
    HRLimitEdit = parameters[3];

    const chart_kit::TimeChart parts = chart_kit::MakeTimeChart();
    analyzeChart_ = parts.chart;
    analyzeBottomAxis_ = parts.bottom;
    analyzeLeftAxis_ = parts.left;
    analyzeRightAxis_ = parts.right;
    // Both vertical ranges are set once here. DrawCharts adjusts only the time axis of this chart,
    // so a heart rate above 190 falls outside the plot.
    analyzeLeftAxis_->setRange(60, 190);
    analyzeRightAxis_->setRange(0, 1300);

    AnalyzeActualHRSeries = chart_kit::MakeLineSeries("AnalyzeActualHRSeries", Qt::red, Qt::DotLine, 1);
    AnalyzeHRSeries = chart_kit::MakeLineSeries("AnalyzeHRSeries", Qt::red, Qt::SolidLine, 3);
    WorkloadSeries = chart_kit::MakeLineSeries("WorkloadSeries", Qt::blue, Qt::SolidLine, 1);
    PWCSeries = chart_kit::MakeLineSeries("PWCSeries", Qt::red, Qt::SolidLine, 1);
    PWCSeries->setName("PWC Limit");
    PWCValueSeries = new QScatterSeries;
    PWCValueSeries->setObjectName("PWCValueSeries");
    PWCValueSeries->setName("PWC Value");
    PWCValueSeries->setColor(Qt::red);
    PWCValueSeries->setBorderColor(Qt::red);
    // The mark itself is a single pixel; what the user sees is its label, which prints the y
    // value, such as 150 for a target of 150 bpm.
    PWCValueSeries->setMarkerSize(1);
    PWCValueSeries->setPointLabelsVisible(true);
    PWCValueSeries->setPointLabelsFormat("@yPoint");
    PWCValueSeries->setPointLabelsColor(Qt::red);
    // WorkloadSeries alone is added with the flag set, because its values need another scale than
    // the four heart-rate series.
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{
             AnalyzeActualHRSeries, AnalyzeHRSeries, WorkloadSeries, PWCSeries, PWCValueSeries})
        parts.Add(series, series == WorkloadSeries);
    // The legend has markers only for series already in the chart, so hiding them has to follow
    // the loop that adds the series. The line and its label explain themselves in the plot.
    for (QAbstractSeries* hidden : std::initializer_list<QAbstractSeries*>{PWCSeries, PWCValueSeries})
        for (QLegendMarker* marker : analyzeChart_->legend()->markers(hidden)) marker->setVisible(false);
    AnalyzeChart = chart_kit::MakeChartView(analyzeChart_, AnalyzeTabSheet, "AnalyzeChart", {320, 220});
    AnalyzeMainLayout()->addWidget(AnalyzeChart);
    // Gives the axis a length before the first DrawCharts replaces it.
    SetAnalyzeTimeRange(pwc_display::kEmptyTimeAxis);
}

// Group box and labels are looked up by object name, and a name that is not found is skipped. The
// two target series keep their fixed names, which the legend does not show.
void TPWCAnalyzeForm::TranslateTexts() {
    const TextCtrl& t = TextCtrl::Instance();
    for (const char* name :
         {"TestParametersGroupBox", "HRLabel", "InitialWorkloadLabel", "TimePeriodLabel", "WorkloadIncreaseLabel"})
        if (auto* control = findChild<QWidget*>(name)) TranslateControl("PWCAnalyzeForm", control);
    analyzeLeftAxis_->setTitleText(ToQString(t.GetText("PWCAnalyzeForm", "_LeftAxisTitle")));
    analyzeBottomAxis_->setTitleText(ToQString(t.GetText("PWCAnalyzeForm", "_BottomAxisTitle")));
    analyzeRightAxis_->setTitleText(ToQString(t.GetText("PWCAnalyzeForm", "_RightAxisTitle")));
    AnalyzeActualHRSeries->setName(ToQString(t.GetText("PWCAnalyzeForm", "_AnalyzeActualHRSeries")));
    AnalyzeHRSeries->setName(ToQString(t.GetText("PWCAnalyzeForm", "_AnalyzeHRSeries")));
    WorkloadSeries->setName(ToQString(t.GetText("PWCAnalyzeForm", "_WorkloadSeries")));
}

// ---- filling ----

std::string TPWCAnalyzeForm::Text(KindText text) const {
    const TextCtrl& t = TextCtrl::Instance();
    // There is no default case, so a compiler can warn about a new KindText that is not handled
    // here; the return after the switch covers such a value at run time with an empty text.
    switch (text) {
        case KindText::Caption: return t.GetText("PWCAnalyzeForm", "Caption");
        case KindText::WeightMetric: return t.GetText("PWCAnalyzeForm", "_WeightKg");
        case KindText::TestWeightMetric: return t.GetText("PWCAnalyzeForm", "_WeightTestKg");
        case KindText::WeightPounds: return t.GetText("PWCAnalyzeForm", "_WeightLbs");
        case KindText::TestWeightPounds: return t.GetText("PWCAnalyzeForm", "_WeightTestLbs");
        case KindText::TestType: return pwc_display::TestTypeText(analysis_->HRLimit);
        // The window shows the PWC value, never a class from the table.
        case KindText::OutOfTable: return {};
        case KindText::NoPrinter: return t.GetText("PWCAnalyzeForm", "_CantFindPrinter");
    }
    return {};
}

// The caption names the target heart rate first.
std::string TPWCAnalyzeForm::Caption() const {
    // The date is read from the edit as displayed, so DateOfTestEdit has to be filled before the
    // caption is made.
    return FormatText(Text(KindText::Caption), {analysis_->HRLimit, PersonCopy().FirstName,
                                                PersonCopy().LastName, DateOfTestEdit->text().toStdString()});
}

// Draws the analysis chart as well, because both charts share one ComputeCharts result;
// FillAnalyzePage therefore fills only texts.
void TPWCAnalyzeForm::FillTestChart() { DrawCharts(); }

void TPWCAnalyzeForm::FillAnalyzePage() {
    ClassifyEdit->setText(ToQString(analysis_->ClassText));
    FillPwcResults();
    // There is no test length to import a signal against.
    AddSignalItem->setEnabled(!analysis_->Data.empty());
}

void TPWCAnalyzeForm::DrawCharts() {
    // The top of the test chart's heart-rate axis is passed in so that the cooldown area reaches
    // it. A later change of that axis needs another DrawCharts to move the area along.
    const pwc_display::PwcCharts charts =
        pwc_display::ComputeCharts(*analysis_, test_.AdditionalInfo, TestChartLeftAxis()->max());
    // The test chart's end also takes the tags into account, while the analysis chart below ends
    // at the newest sample.
    SetTestChartTimeRange(0, TestChartEndWithTags(charts.testTimeMax));
    RpmSeries->replace(chart_kit::ChartPoints(charts.rpm));
    HeartRateSeries->replace(chart_kit::ChartPoints(charts.heartRate));
    PowerSeries->replace(chart_kit::ChartPoints(charts.power));
    TestChartRightAxis()->setMax(charts.powerAxisMax);
    // ComputeCharts returns either no cooldown points or exactly two, start and end at the same
    // height. The else branch matters on a redraw, where an area from before would otherwise stay.
    if (charts.cooldown.size() == 2)
        SetCooldownArea(charts.cooldown[0].x, charts.cooldown[1].x, charts.cooldown[0].y);
    else
        ClearCooldownArea();

    SetAnalyzeTimeRange(charts.analyzeTimeMax);
    // The measured heart rate appears in both charts from the same points. Each series is replaced
    // as a whole, so drawing again does not pile up points.
    AnalyzeActualHRSeries->replace(chart_kit::ChartPoints(charts.heartRate));
    AnalyzeHRSeries->replace(chart_kit::ChartPoints(charts.averageHeartRate));
    // The protocol's load changes in steps; Stairs keeps the line from sloping between two levels.
    WorkloadSeries->replace(chart_kit::Stairs(charts.workload));
    PWCSeries->replace(chart_kit::ChartPoints(charts.pwcLine));
    PWCValueSeries->replace(chart_kit::ChartPoints({charts.pwcValue}));
}

// Used for the empty chart and for each drawing, so the minute labels are made the same way both
// times.
void TPWCAnalyzeForm::SetAnalyzeTimeRange(double maximum) {
    chart_kit::SetMinuteAxis(*analyzeChart_, *analyzeBottomAxis_, maximum,
                             analyze_frame::AnalyzeChartAxisLabel);
}

void TPWCAnalyzeForm::AnalyzeChartZoom(const QRectF& plotRect) { analyzeChart_->zoomIn(plotRect); }

QStringList TPWCAnalyzeForm::AnalyzeChartLabels() const { return analyzeBottomAxis_->categoriesLabels(); }
double TPWCAnalyzeForm::AnalyzeChartTimeMax() const { return analyzeBottomAxis_->max(); }

void TPWCAnalyzeForm::FillPwcResults() {
    const TextCtrl& t = TextCtrl::Instance();
    // The fields show what the calculator holds, so the parameters on screen are the ones behind
    // the result.
    StartWattEdit->setText(QString::number(analysis_->StartWatt));
    IncreaseWattEdit->setText(QString::number(analysis_->IncreaseWatt));
    TimePeriodEdit->setText(QString::number(analysis_->TimePeriod));
    HRLimitEdit->setText(QString::number(analysis_->HRLimit));
    // The base's two oxygen uptake edits are reused: VO2lminEdit holds the PWC value and
    // VO2mlkgminEdit the value per kilogram. The captions set below have to match this use.
    VO2lminEdit->setText(ToQString(pwc_display::PwcText(*analysis_)));
    VO2mlkgminEdit->setText(ToQString(pwc_display::PwcKgText(*analysis_)));
    // The base's captions name oxygen uptake; here they name the target.
    if (auto* label = findChild<QLabel*>("MaxVOLMINLabel"))
        label->setText(
            ToQString(FormatText(t.GetText("PWCAnalyzeForm", "_PWCResultLabel"), {analysis_->HRLimit})));
    if (auto* label = findChild<QLabel*>("MaximalVO2mlkgminLabel"))
        label->setText(
            ToQString(FormatText(t.GetText("PWCAnalyzeForm", "_PWCResultKgLabel"), {analysis_->HRLimit})));
}

report::Report TPWCAnalyzeForm::BuildKindReport() const {
    // Input holds references to the test, person and calculator, so it is built only for this
    // call. The report type is read at each build, so a changed setting counts from the next
    // report on.
    return pwc_report::BuildPwcReport(
        {test_, PersonCopy(), *analysis_, MetricUnits(), Settings::Instance().GetReportType()});
}

std::string TPWCAnalyzeForm::ClipboardText() const {
    PwcClipboardInput input;
    input.firstName = PersonCopy().FirstName;
    input.lastName = PersonCopy().LastName;
    input.dateOfTest = DateOfTestEdit->text().toStdString();
    input.created = test_.Created;
    input.hrLimit = test_.HRLimit;
    input.startWatt = test_.StartWatt;
    input.increaseWatt = test_.IncreaseWatt;
    input.timePeriod = analysis_->TimePeriod;
    // An optional left unset is what makes the builder print a dash, so the flags are checked
    // before a value is copied.
    if (analysis_->HasPWC) input.pwc = analysis_->PWC;
    if (analysis_->HasPWCKg) input.pwcKg = analysis_->PWCKg;
    input.resultNote = ResultNote();
    // The samples go over in stored order, newest first; the builder turns them round.
    input.samples = analysis_->Data;
    return BuildPwcClipboardText(input);
}

// ---- opening ----

QWidget* OpenPwcAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow, CIxoBDataManager& data) {
    // The loader's member pointer and the form type are all that is specific to PWC here; finding
    // the record and creating the window is left to the template.
    return OpenStoredTestWindow<TPWCAnalyzeForm>(ids, metricUnits, mainWindow, data,
                                                 &CIxoBDataManager::LoadPWCTestData);
}
