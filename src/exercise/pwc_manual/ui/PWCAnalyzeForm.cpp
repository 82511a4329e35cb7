/*
 * Shows one stored PWC test and lets its tags and signals be edited. The constructor copies the
 * record, builds the controls once, and then creates a calculator on that copy. From there data
 * flows one way: the calculator's samples, tags, signals and results go through display helpers
 * into grids, edits and two charts. Adding or deleting a signal changes the calculator's list and
 * then runs the whole fill again, while tag edits go through the base's tag helpers without a
 * refill. Print and clipboard export read the same copy and calculator, so they need a finished
 * constructor.
 */
#include "exercise/pwc_manual/ui/PWCAnalyzeForm.h"

#include <QAction>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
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
#include <QVBoxLayout>
#include <cmath>

#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "base/ui/ChartKit.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/QtText.h"
#include "base/ui/ReportPrinting.h"
#include "base/ui/Translate.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ui/AddSignalForm.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/frame/ui/OpenStoredTestWindow.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "exercise/pwc_manual/PWCAnalyze.h"
#include "exercise/pwc_manual/PwcAnalysisDisplay.h"
#include "exercise/pwc_manual/PwcAnalyzeReport.h"
#include "exercise/pwc_manual/PwcClipboardText.h"

TPWCAnalyzeForm::TPWCAnalyzeForm(const CIxoPWC& test, bool metricUnits, MainWindowAccess* mainWindow,
                                 QWidget* owner, CIxoBDataManager& data)
    : TBaseAnalyzeForm(mainWindow, owner), test_(test), data_(data), metricUnits_(metricUnits) {
    setObjectName("PWCAnalyzeForm");
    // A placeholder title, replaced near the end of the constructor, when the calculator's limit
    // and the shown date exist.
    setWindowTitle("PWC Analyze");
    resize(678, 398);
    // The person's fields as they are now: a reload of the data manager's
    // cache never reaches this window, and nothing here changes the cache.
    test_.Person = AdoptPerson(test.Person);
    // The controls must exist before TranslateTexts, which uses the axis and series pointers
    // without a null check.
    BuildAnalyzePage();
    TranslateTexts();
    SetTagColumn(4);
    // The calculator receives the address of test_, so the person is set on the copy beforehand.
    // test_ is declared before analysis_ in the class and is therefore destroyed after it, which
    // keeps that address valid for the calculator's whole life.
    analysis_ = std::make_unique<PWCAnalyze>(&test_, data_);
    const TextCtrl& t = TextCtrl::Instance();
    grid_cells::SetCell(*TestDataStringGrid, 3, 0, t.GetText("PWCAnalyzeForm", "_PowerKPM"));
    grid_cells::SetCell(*TestDataStringGrid, 4, 0, t.GetText("PWCAnalyzeForm", "_Tag"));
    FitToText();
    UseAddSignalForm(data_);
    ShowTest();
    // Must follow ShowTest, because the date is read back from DateOfTestEdit, which
    // FillPersonAndTest fills.
    setWindowTitle(ToQString(FormatText(t.GetText("PWCAnalyzeForm", "Caption"),
                                        {analysis_->HRLimit, PersonCopy().FirstName, PersonCopy().LastName,
                                         DateOfTestEdit->text().toStdString()})));
    AnalyzePageControl->setCurrentWidget(AnalyzeTabSheet);
    // Comes last, so an exception while building or filling the window leaves the test unrecorded.
    data_.AddLastUsedTest(test, TestKind::PWC);
}

// Defined here and not in the header, where PWCAnalyze is only declared: unique_ptr needs the
// complete type to delete it.
TPWCAnalyzeForm::~TPWCAnalyzeForm() = default;

void TPWCAnalyzeForm::BuildAnalyzePage() {
    TestDataStringGrid->setToolTip("Right-Click to Add/Delete Signals");
    int column = 0;
    // Sets columns 0 to 4 in order. Column 4 holds the tags, and FillSignals starts its own
    // columns at 5, so another fixed column here means moving that start too.
    for (int width : {53, 55, 78, 90, 93}) TestDataStringGrid->setColumnWidth(column++, width);
    TestSIGroupBox->hide();
    for (const char* name : {"ClassificationLabel"})
        if (auto* control = findChild<QWidget*>(name)) control->hide();
    ClassifyEdit->hide();
    ClassifyPanel->hide();

    // The edits come back in the order of these rows, and the assignments below rely on it: row 0
    // is the start workload, row 3 the heart rate limit. Reordering rows means reordering the
    // indices.
    const std::vector<QLineEdit*> parameters =
        AddTestParametersGroupBox({{"InitialWorkloadLabel", "Initial Workload [Watt]:", "StartWattEdit"},
                                   {"WorkloadIncreaseLabel", "Workload Increase [Watt]:", "IncreaseWattEdit"},
                                   {"TimePeriodLabel", "Time Period [s]:", "TimePeriodEdit"},
                                   {"HRLabel", "Heart Rate Limit [bpm]:", "HRLimitEdit"}});
    // Disabling the group makes its four edits display-only, as these values belong to the stored
    // test.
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
    // DrawCharts renews only the time axis of this chart, so these two vertical ranges do not
    // depend on the test, and curves of different tests can be compared by eye.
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
    // At size 1 the marker is hardly visible; what the user reads is the label, where Qt replaces
    // @yPoint with the point's y value.
    PWCValueSeries->setMarkerSize(1);
    PWCValueSeries->setPointLabelsVisible(true);
    PWCValueSeries->setPointLabelsFormat("@yPoint");
    PWCValueSeries->setPointLabelsColor(Qt::red);
    // The second argument is true for the workload alone, which sets it apart from the other four
    // series.
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{
             AnalyzeActualHRSeries, AnalyzeHRSeries, WorkloadSeries, PWCSeries, PWCValueSeries})
        parts.Add(series, series == WorkloadSeries);
    // A legend has markers only for series already in the chart, so this must follow the loop
    // above. Hiding a marker removes the legend entry, while the series itself is still drawn.
    for (QAbstractSeries* hidden : std::initializer_list<QAbstractSeries*>{PWCSeries, PWCValueSeries})
        for (QLegendMarker* marker : analyzeChart_->legend()->markers(hidden)) marker->setVisible(false);
    AnalyzeChart = chart_kit::MakeChartView(analyzeChart_, AnalyzeTabSheet, "AnalyzeChart", {320, 220});
    AnalyzeMainLayout()->addWidget(AnalyzeChart);
    // Gives the chart a usable time axis before there is data; DrawCharts later sets the real
    // maximum.
    SetAnalyzeTimeRange(pwc_display::kEmptyTimeAxis);

    // Connected here and not in ShowTest, which can run many times: a repeated connect would make
    // one click act repeatedly.
    connect(SaveBitBtn, &QPushButton::clicked, this, Guarded([this] { SaveBitBtnClick(); }));
    connect(RemoveBitBtn, &QPushButton::clicked, this, Guarded([this] { RemoveBitBtnClick(); }));
    connect(AddSignalItem, &QAction::triggered, this, Guarded([this] { AddSignalItemClick(); }));
}

void TPWCAnalyzeForm::TranslateTexts() {
    const TextCtrl& t = TextCtrl::Instance();
    // The controls are looked up by object name, so a name that does not match is skipped silently
    // and that control keeps its English text.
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

void TPWCAnalyzeForm::ShowTest() {
    // This sequence runs again after a signal is added or deleted, so a step placed here has to
    // replace what it shows and not add to it.
    FillPersonAndTest();
    FillBorgGrid();
    FillSampleGrid();
    ShowTags(analysis_->Tags, analysis_->Data);
    FillSignals();
    DrawCharts();
    FillResults();
    // The first sample's second serves as the test length. If it is 600, a tag can be set up to
    // second 600. With no samples, front() would be undefined, so the old maximum stays.
    if (!analysis_->Data.empty()) TagUpDown->setMaximum(analysis_->Data.front().Second);
    // There is no test length to import a signal against.
    AddSignalItem->setEnabled(!analysis_->Data.empty());
}

void TPWCAnalyzeForm::FillPersonAndTest() {
    const TextCtrl& t = TextCtrl::Instance();
    ShowPersonFields(BirthDayDigits::TwoDigits);
    // The captions follow the same flag that is passed to the height and weight conversions below,
    // so number and unit agree.
    if (metricUnits_) {
        WeightLabel->setText(ToQString(t.GetText("PWCAnalyzeForm", "_WeightKg")));
        TestWeightLabel->setText(ToQString(t.GetText("PWCAnalyzeForm", "_WeightTestKg")));
    } else {
        TestWeightLabel->setText(ToQString(t.GetText("PWCAnalyzeForm", "_WeightTestLbs")));
        WeightLabel->setText(ToQString(t.GetText("PWCAnalyzeForm", "_WeightLbs")));
    }
    HeightEdit->setText(ToQString(pwc_display::HeightText(PersonCopy().Height, metricUnits_)));
    WeightEdit->setText(QString::number(analyze_frame::ShownPersonWeight(PersonCopy().Weight, metricUnits_)));
    TestTypeEdit->setText(ToQString(pwc_display::TestTypeText(analysis_->HRLimit)));
    DateOfTestEdit->setText(ToQString(pwc_display::DateOfTestText(test_.Created)));
    SupervisorEdit->setText(ToQString(test_.Supervisor));
    ClassifyEdit->setText(ToQString(analysis_->ClassText));
    AdditionalInfoMemo->setPlainText(ToQString(test_.AdditionalInfo));
    TestMaxHREdit->setText(QString::number(test_.MaxHeartRate));
}

void TPWCAnalyzeForm::FillBorgGrid() { FillBorgRows(test_.BorgOn, analysis_->BorgScale, 1); }

void TPWCAnalyzeForm::FillSampleGrid() { FillSampleRows(analysis_->Data, 6.0); }

// Supplies the calculator's samples to the base's helper, which does the placing.
void TPWCAnalyzeForm::AddTagPoint(int second, const std::string& info) {
    AddTagPointOnSample(second, info, analysis_->Data);
}

void TPWCAnalyzeForm::FillSignals() {
    // The handler receives the signal's index in this list, so the columns must be refilled
    // whenever the list changes; otherwise an index could point at another signal.
    FillSignalColumns(analysis_->Signals, 5, [this](int index) { DeleteSignalClick(index); });
}

void TPWCAnalyzeForm::DrawCharts() {
    // The current maximum of the test chart's left axis is an input here, so a change to that axis
    // takes effect only when the charts are computed again.
    const pwc_display::PwcCharts charts =
        pwc_display::ComputeCharts(*analysis_, test_.AdditionalInfo, TestChartLeftAxis()->max());
    SetTestChartTimeRange(0, charts.testTimeMax);
    // replace swaps out all points at once, so a second run does not append to the old curve.
    RpmSeries->replace(chart_kit::ChartPoints(charts.rpm));
    HeartRateSeries->replace(chart_kit::ChartPoints(charts.heartRate));
    PowerSeries->replace(chart_kit::ChartPoints(charts.power));
    TestChartRightAxis()->setMax(charts.powerAxisMax);
    // Two points describe the cooldown: their x values bound the area and the first one's y gives
    // its height. Points (300, 200) and (420, 200) give an area from 300 to 420 at 200. In any
    // other case the area is cleared, so none is left from an earlier run.
    if (charts.cooldown.size() == 2)
        SetCooldownArea(charts.cooldown[0].x, charts.cooldown[1].x, charts.cooldown[0].y);
    else
        ClearCooldownArea();

    SetAnalyzeTimeRange(charts.analyzeTimeMax);
    // The dotted line shows the same heart rates as the test chart; the thick line below shows
    // their averages with a group size of 10.
    AnalyzeActualHRSeries->replace(chart_kit::ChartPoints(charts.heartRate));
    AnalyzeHRSeries->replace(chart_kit::ChartPoints(analyze_frame::GroupAverages(charts.heartRate, 10)));
    WorkloadSeries->replace(chart_kit::Stairs(charts.workload));
    PWCSeries->replace(chart_kit::ChartPoints(charts.pwcLine));
    // The braces make a list of one point, so the series holds exactly one value after each run.
    PWCValueSeries->replace(chart_kit::ChartPoints({charts.pwcValue}));
}

// Used for the empty chart and the filled one, so both get their labels by the same rule.
void TPWCAnalyzeForm::SetAnalyzeTimeRange(double maximum) {
    chart_kit::SetMinuteAxis(*analyzeBottomAxis_, maximum, analyze_frame::AnalyzeChartAxisLabel);
}

void TPWCAnalyzeForm::AnalyzeChartZoom(const QRectF& plotRect) { analyzeChart_->zoomIn(plotRect); }

QStringList TPWCAnalyzeForm::AnalyzeChartLabels() const { return analyzeBottomAxis_->categoriesLabels(); }
double TPWCAnalyzeForm::AnalyzeChartTimeMax() const { return analyzeBottomAxis_->max(); }

std::string TPWCAnalyzeForm::TestChartAxisLabel(double value) const {
    return analyze_frame::TestChartAxisLabel(value);
}

void TPWCAnalyzeForm::FillResults() {
    const TextCtrl& t = TextCtrl::Instance();
    StartWattEdit->setText(QString::number(analysis_->StartWatt));
    IncreaseWattEdit->setText(QString::number(analysis_->IncreaseWatt));
    TimePeriodEdit->setText(QString::number(analysis_->TimePeriod));
    HRLimitEdit->setText(QString::number(analysis_->HRLimit));
    // The base's two oxygen uptake edits are reused: the first shows the PWC value, the second the
    // value per kilogram.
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

// ---- editing ----

void TPWCAnalyzeForm::SaveBitBtnClick() {
    // Without a second from the tag editor there is nothing to attach the tag to, so nothing is
    // stored.
    const auto second = EditorSecond(analysis_->Data);
    if (!second) return;
    // The table and the creation time tell which test the tag belongs to. No ShowTest follows, so
    // updating the shown tag is left to SaveTagAt.
    SaveTagAt(data_, analysis_->Tags, TestKindOf<CIxoPWC>::table, test_.Created, *second, TagUpDown->value());
}

void TPWCAnalyzeForm::RemoveBitBtnClick() {
    const auto second = EditorSecond(analysis_->Data);
    if (!second) return;
    RemoveTagAt(data_, analysis_->Tags, *second, TagUpDown->value());
}

void TPWCAnalyzeForm::AddSignalItemClick() {
    // The menu item is disabled for an empty test, but this method is public and can be called
    // directly, and front() needs at least one sample.
    if (analysis_->Data.empty()) return;
    const int testSeconds = analysis_->Data.front().Second;
    if (!RunAddSignalDialog(testSeconds, TestKindOf<CIxoPWC>::table, test_.Created)) return;
    // The grid is filled from the calculator's list, so that list is reloaded before ShowTest;
    // otherwise the new signal would not appear.
    analysis_->LoadSignals();
    ShowTest();
}

void TPWCAnalyzeForm::DeleteSignalClick(int index) {
    // Unlike adding, this does not reload: the calculator's own list is handed over, and the
    // window is refilled only when the deletion reports success.
    if (DeleteSignalAt(data_, analysis_->Signals, index)) ShowTest();
}

// ---- print and export ----

report::Report TPWCAnalyzeForm::BuildReport() {
    report::Report report =
        pwc_report::BuildPwcReport({test_, PersonCopy(), *analysis_, metricUnits_, Settings::Instance().GetReportType()});
    // The charts go into an existing page of the report, so the report is built first. They are
    // taken from the live view and show its present state, including a zoom.
    PutChartsIntoReport(report, pwc_report::kFirstPage, pwc_report::kAnalyzeChart, *AnalyzeChart);
    return report;
}

void TPWCAnalyzeForm::PrintReport() {
    // The report is passed as a function, so PrintBuiltReport decides when it is built. On false
    // the user gets the message and the base's PrintReport is not run.
    if (!PrintBuiltReport([this] { return BuildReport(); })) {
        UserPrompts::Instance().ShowMessage(TextCtrl::Instance().GetText("PWCAnalyzeForm", "_CantFindPrinter"));
        return;
    }
    TBaseAnalyzeForm::PrintReport();
}

bool TPWCAnalyzeForm::CopyToClipboard() {
    PwcClipboardInput input;
    input.firstName = PersonCopy().FirstName;
    input.lastName = PersonCopy().LastName;
    input.dateOfTest = DateOfTestEdit->text().toStdString();
    input.created = test_.Created;
    // Limit, start and increase are read from the stored record, while time period and PWC come
    // from the calculator.
    input.hrLimit = test_.HRLimit;
    input.startWatt = test_.StartWatt;
    input.increaseWatt = test_.IncreaseWatt;
    input.timePeriod = analysis_->TimePeriod;
    input.pwc = analysis_->PWC;
    // Without a value per kilogram the field keeps its initial state, so the text builder does not
    // receive a number that was never calculated.
    if (analysis_->HasPWCKg) input.pwcKg = analysis_->PWCKg;
    input.samples = analysis_->Data;
    QGuiApplication::clipboard()->setText(ToQString(BuildPwcClipboardText(input)));
    return true;
}

// ---- opening ----

QWidget* OpenPwcAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow, CIxoBDataManager& data) {
    // The loader passed here must match the form's record type, CIxoPWC.
    return OpenStoredTestWindow<TPWCAnalyzeForm>(ids, metricUnits, mainWindow, data,
                                                 &CIxoBDataManager::LoadPWCTestData);
}
