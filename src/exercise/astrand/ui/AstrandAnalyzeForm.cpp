/*
 * Shows a stored Astrand test for analysis, printing and export, on top of the shared window for
 * stored tests. The constructor copies the test, builds the analysis page, creates the analysis
 * from that copy and then starts the base window. The fill methods read the copy and the analysis,
 * while the export reads the displayed texts back and so depends on a filled window. The
 * heart-rate curve passes from the test chart to the analysis chart, which makes the order inside
 * FillCharts matter. WorkloadSeries can be deleted during a fill and has to be checked before use.
 */
#include "exercise/astrand/ui/AstrandAnalyzeForm.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "base/FormatSettings.h"
#include "base/UserPrompts.h"
#include "base/WholeFile.h"
#include "base/ui/ChartKit.h"
#include "base/ui/ExportForm.h"
#include "base/ui/ModalRunner.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/TestKindRecords.h"
#include "exercise/astrand/AstrandAnalyze.h"
#include "exercise/astrand/AstrandAnalyzeDisplay.h"
#include "exercise/astrand/AstrandExportText.h"
#include "exercise/astrand/AstrandReport.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ui/ClassColors.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/OpenStoredTestWindow.h"

namespace {

// The search starts from 0, so an empty series, or one with only negative x values, answers 0.
double LargestX(const QLineSeries* series) {
    double largest = 0;
    for (const QPointF& p : series->points()) largest = std::max(largest, p.x());
    return largest;
}

// UTF-16LE code units, no byte-order mark.
QByteArray Utf16LittleEndian(const QString& text) {
    // Each QChar is one 16-bit unit, so a character outside the basic plane passes through as its
    // two surrogates. The low byte goes first whatever the machine's own order: the dash U+2013
    // becomes the bytes 13 20.
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// The settings that make the shared stored-test window an Astrand window. The chart picture takes
// its name from astrand_report, so the picture the report reserves and the one named here cannot
// drift apart.
const StoredTestAnalyzeForm::Kind kAstrand{.tableName = TestKindOf<CIxoAstrand>::table,
                                           .testKind = TestKind::Astrand,
                                           .powerFactor = 6,
                                           .birthDay = StoredTestAnalyzeForm::BirthDayDigits::TwoDigits,
                                           .dateOfTestFormat = "d.M.yyyy  H:mm:ss",
                                           .borgRows = 9,
                                           .spareSampleRows = 1,
                                           .memoAfterSave = StoredTestAnalyzeForm::MemoAfterSave::Typed,
                                           .cooldown = StoredTestAnalyzeForm::Cooldown::LastMinute,
                                           .maxHrLines = true,
                                           .enteredByHand = true,
                                           .opensOnAnalyzePage = true,
                                           .analyzeChartPicture = astrand_report::kAnalyzeChart};

}  // namespace

TAstrandAnalyzeForm::TAstrandAnalyzeForm(const CIxoAstrand& test, bool metricUnits,
                                         MainWindowAccess* mainWindow, QWidget* owner, CIxoBDataManager& data,
                                         const std::string& dataFolder)
    : StoredTestAnalyzeForm(kAstrand, metricUnits, mainWindow, owner, data), test_(test) {
    setObjectName("AstrandAnalyzeForm");
    setWindowTitle("Astrand Analyze");
    // test_ is the window's own copy, so giving it the adopted person leaves the caller's test as
    // it was. This comes before the analysis, which is handed the address of test_.
    test_.Person = AdoptPerson(test.Person);
    BuildAnalyzePage();
    analysis_ = std::make_unique<AstrandAnalyze>(&test_, data, dataFolder);
    const TextCtrl& t = TextCtrl::Instance();
    grid_cells::SetCell(*TestDataStringGrid, 3, 0, t.GetText("AstrandAnalyzeForm", "_PowerKpmMin"));
    grid_cells::SetCell(*TestDataStringGrid, 4, 0, t.GetText("AstrandAnalyzeForm", "_Tag"));
    // Needs the page and the analysis made above, because the fill methods of this class
    // dereference the series, the edits and analysis_. It also has to run in this constructor and
    // not in the base's, where virtual calls would not yet reach the overrides here.
    Start(test_, *analysis_, &test);
    TranslateForm();
    // A test entered by hand has no samples to draw either.
    if (SamplePagesRemoved()) AnalyzeChart->hide();
}

TAstrandAnalyzeForm::~TAstrandAnalyzeForm() = default;

// Builds the controls once, before any data is shown. The axis ranges are starting values, and
// TranslateForm later replaces the titles of the axes and of both heart-rate curves.
void TAstrandAnalyzeForm::BuildAnalyzePage() {
    CooldownDropLabel->setText("HR Drop During Cool Down [bpm]:");
    SetSampleColumnWidths({53, 56, 77, 90, 93});
    BorgStringGrid->setColumnWidth(2, 150);
    TestChartRightAxis()->setRange(0, 2200);
    TestChartRightAxis()->setTitleText("Power (kpm/min)");
    SetTestChartTimeRange(0, 24);

    const std::vector<QLineEdit*> parameters =
        AddTestParametersGroupBox({{"TestWorkloadLabel", "Test Workload [kpm/min]:", "WorkloadEdit"},
                                   {"AcceptedHRLabel", "Accepted Heart Rate [bpm]:", "AcceptedHeartRateEdit"},
                                   {"ATestTimeLabel", "Test Time [min]:", "TestTimeEdit"}});
    // The edits are taken by their position in the list above, so a row added in the middle shifts
    // these indexes.
    WorkloadEdit = parameters[0];
    AcceptedHeartRateEdit = parameters[1];
    TestTimeEdit = parameters[2];

    const chart_kit::TimeChart parts = chart_kit::MakeTimeChart();
    analyzeChart_ = parts.chart;
    analyzeBottomAxis_ = parts.bottom;
    analyzeLeftAxis_ = parts.left;
    analyzeRightAxis_ = parts.right;
    analyzeBottomAxis_->setTitleText("Time (min)");
    analyzeLeftAxis_->setRange(80, 180);
    analyzeLeftAxis_->setTitleText("Heart Rate (bpm)");
    analyzeRightAxis_->setRange(0, 2000);
    analyzeRightAxis_->setTitleText("Workload [kpm/min]");
    AnalyzeHRSeries = chart_kit::MakeLineSeries("AnalyzeHRSeries", Qt::red, Qt::SolidLine, 2);
    AnalyzeHRSeries->setName("Average Heart Rate");
    AnalyzeActualHRSeries = chart_kit::MakeLineSeries("AnalyzeActualHRSeries", Qt::red, Qt::DotLine, 1);
    AnalyzeActualHRSeries->setName("Heart Rate");
    WorkloadSeries = chart_kit::MakeLineSeries("WorkloadSeries", Qt::blue, Qt::SolidLine, 1);
    WorkloadSeries->setName("Workload");
    // Only the workload curve passes true: it is in kpm/min, the unit of the right axis, while
    // both heart-rate curves are in bpm.
    for (QLineSeries* series : {AnalyzeHRSeries, AnalyzeActualHRSeries, WorkloadSeries})
        parts.Add(series, series == WorkloadSeries);
    AnalyzeChart = chart_kit::MakeChartView(analyzeChart_, AnalyzeTabSheet, "AnalyzeChart", {320, 220});
    AnalyzeMainLayout()->addWidget(AnalyzeChart);
    // Gives the empty chart a valid axis until FillCharts knows the length of the test.
    SetAnalyzeTimeRange(0);
}

// ---- filling ----

void TAstrandAnalyzeForm::FillForm() { ShowTest(); }

// The test type is a fixed name and not looked up, so it reads the same in every language.
std::string TAstrandAnalyzeForm::Text(KindText text) const {
    const TextCtrl& t = TextCtrl::Instance();
    switch (text) {
        case KindText::Caption: return t.GetText("AstrandAnalyzeForm", "Caption");
        case KindText::WeightMetric: return t.GetText("AstrandAnalyzeForm", "_WeightKg");
        case KindText::TestWeightMetric: return t.GetText("AstrandAnalyzeForm", "_WeightInTestKg");
        case KindText::WeightPounds: return t.GetText("AstrandAnalyzeForm", "_WeightLbs");
        case KindText::TestWeightPounds: return t.GetText("AstrandAnalyzeForm", "_WeightInTestLbs");
        case KindText::TestType: return "Astrand";
        // A class the table cannot give shows in red (FillAnalyzePage).
        case KindText::OutOfTable: return {};
        case KindText::NoPrinter: return t.GetText("AstrandAnalyzeForm", "_CantFindPrinter");
    }
    // Reached only by a value that no case lists.
    return {};
}

// The memo starts with an empty line.
std::string TAstrandAnalyzeForm::AdditionalInfoText() const { return "\n" + test_.AdditionalInfo; }

void TAstrandAnalyzeForm::FillTestChart() { FillCharts(); }

// Refills both charts from scratch, so it can run again on the same window. The steps build on one
// another: test chart first, then the curves copied from it, then the time axis, then the average.
void TAstrandAnalyzeForm::FillCharts() {
    for (QLineSeries* series : {RpmSeries, HeartRateSeries, PowerSeries, AnalyzeHRSeries, AnalyzeActualHRSeries})
        series->clear();
    // Null once an earlier fill has found no workloads.
    if (WorkloadSeries) WorkloadSeries->clear();
    ClearCooldownArea();

    // In any other case the test chart keeps the range it has, at first the 0 to 24 set in
    // BuildAnalyzePage.
    if (test_.Recorded == 1 && analysis_->TestSeconds() > 0)
        SetTestChartTimeRange(0, TestChartEndWithTags(analysis_->TestSeconds()));
    ShowSamplesOnTestChart();
    // Copies what the test chart shows, so ShowSamplesOnTestChart has to come first; before it
    // HeartRateSeries is still empty from the clearing above.
    AnalyzeActualHRSeries->replace(HeartRateSeries->points());
    if (const auto area = CooldownArea()) SetCooldownArea(area->from, area->to, TestChartLeftAxis()->max());

    if (WorkloadSeries) {
        if (analysis_->WorkloadInfo.empty()) {
            // removeSeries hands ownership back to the caller, so the series must be deleted here.
            // Setting the pointer to null is what lets the checks in this method skip it on the
            // next fill.
            analyzeChart_->removeSeries(WorkloadSeries);
            delete WorkloadSeries;
            WorkloadSeries = nullptr;
        } else {
            // The index serves as the x value on the same axis as the sample seconds, so the list
            // is read as one value per second from 0: 361 entries end at x = 360.
            QList<QPointF> workloads;
            for (size_t i = 0; i < analysis_->WorkloadInfo.size(); ++i)
                workloads.append(QPointF(static_cast<double>(i), analysis_->WorkloadInfo[i]));
            WorkloadSeries->replace(workloads);
        }
    }

    // Every sample's second counts, read or not: the heart-rate curves leave
    // the seconds without a reading out.
    double maximum = 0;
    for (const TestParams::TestData& sample : analysis_->Data)
        maximum = std::max(maximum, static_cast<double>(sample.Second));
    // The average curve is still empty here and is passed over, and a deleted workload curve is no
    // longer in the chart. Fractions are dropped: a last point at 360.7 counts as 360.
    for (QAbstractSeries* series : analyzeChart_->series())
        if (auto* line = qobject_cast<QLineSeries*>(series); line && line->count() > 0)
            maximum = std::max(maximum, std::trunc(LargestX(line)));
    SetAnalyzeTimeRange(maximum);
    // Filled after the range is set, so the averaged points have no say in the length of the axis.
    AnalyzeHRSeries->replace(
        chart_kit::ChartPoints(astrand_display::AverageHeartRatePoints(analysis_->Data)));
}

// Both the empty chart and a filled one get their axis here, so the same label rule applies to
// both.
void TAstrandAnalyzeForm::SetAnalyzeTimeRange(double maximum) {
    chart_kit::SetMinuteAxis(*analyzeChart_, *analyzeBottomAxis_, maximum,
                             astrand_display::AnalyzeChartAxisLabel);
}

QStringList TAstrandAnalyzeForm::AnalyzeChartLabels() const { return analyzeBottomAxis_->categoriesLabels(); }
double TAstrandAnalyzeForm::AnalyzeChartTimeMax() const { return analyzeBottomAxis_->max(); }

void TAstrandAnalyzeForm::FillAnalyzePage() {
    ClassifyEdit->setText(ToQString(analysis_->ClassText));
    const int classNumber = analysis_->ClassNumber;
    // The sign is tested before the cast, since -1 would turn into a huge index. With five
    // colours, 0 to 4 would pick one and any other number would give red.
    SetClassColour(classNumber >= 0 && classNumber < static_cast<int>(ClassColors.size())
                       ? ClassColors[static_cast<size_t>(classNumber)]
                       : QColor(Qt::red));
    WorkloadEdit->setText(QString::number(test_.Workload));
    // Any Recorded value but 0 shows a time, the same test the printed report makes, so window and
    // paper agree.
    TestTimeEdit->setText(test_.Recorded != 0 ? ToQString(Format::Fixed(analysis_->TestTime, 2))
                                              : QString("MANUAL"));
    AcceptedHeartRateEdit->setText(ToQString(astrand_display::HeartRateText(test_.AcceptedHr)));
    VO2lminEdit->setText(ToQString(analysis_->VO2lminText()));
    VO2mlkgminEdit->setText(ToQString(analysis_->VO2mlkgminText()));
}

// A cool-down too short to measure shows an empty drop.
void TAstrandAnalyzeForm::FillCooldownDrop() {
    // Whether there was a cooldown is read from the test's additional info, not from its samples.
    // Without one the label and the edit are left as they are.
    if (!astrand_display::HasCooldown(test_.AdditionalInfo)) return;
    CooldownDropLabel->show();
    HRDropEdit->show();
    const auto band = astrand_display::LastMinuteCooldown(analysis_->Data);
    HRDropEdit->setText(band ? ToQString(astrand_display::CooldownDropText(*band)) : QString());
}

void TAstrandAnalyzeForm::TranslateForm() {
    const TextCtrl& t = TextCtrl::Instance();
    // The controls are found by object name, so a name changed in BuildAnalyzePage has to change
    // here too; one that is not found is skipped and keeps its text.
    for (const char* name : {"TestParametersGroupBox", "TestWorkloadLabel", "AcceptedHRLabel", "ATestTimeLabel"})
        if (auto* control = findChild<QWidget*>(name)) TranslateControl("AstrandAnalyzeForm", control);
    // Sets the titles and curve names that are not widgets and so cannot be found by the loop
    // above. WorkloadSeries is not touched here and may already be null.
    analyzeLeftAxis_->setTitleText(ToQString(t.GetText("AstrandAnalyzeForm", "_LeftAxisTitle")));
    analyzeRightAxis_->setTitleText(ToQString(t.GetText("AstrandAnalyzeForm", "_RightAxisTitle")));
    analyzeBottomAxis_->setTitleText(ToQString(t.GetText("AstrandAnalyzeForm", "_BottomAxisTitle")));
    AnalyzeHRSeries->setName(ToQString(t.GetText("AstrandAnalyzeForm", "_AnalyzeHRSeriesTitle")));
    AnalyzeActualHRSeries->setName(ToQString(t.GetText("AstrandAnalyzeForm", "_AnalyzeActualHRSeriesTitle")));
    // The test chart shows power in kpm/min here.
    TestChartRightAxis()->setTitleText(
        ToQString(t.GetText("AstrandAnalyzeForm", "_TestChartRightAxisTitle")));
}

// ---- editing ----

// A hand-entered test takes a signal of any length.
std::optional<int> TAstrandAnalyzeForm::SignalTestSeconds() const {
    return test_.Recorded == 1 ? analysis_->TestSeconds() : 0;
}

void TAstrandAnalyzeForm::CheckSignalIndex(int index) const {
    // With three signals, 0 to 2 pass. A negative index is refused before the cast could turn it
    // into a large one.
    if (index < 0 || static_cast<size_t>(index) >= analysis_->Signals.size())
        throw std::out_of_range("There is no signal " + std::to_string(index) + ".");
}

// ---- print and export ----

report::Report TAstrandAnalyzeForm::BuildKindReport() const {
    // The input holds references and is used up within this call. Its fields are given by
    // position, so a change of their order in the struct has to be followed here.
    return astrand_report::BuildAstrandReport(
        {test_, PersonCopy(), *analysis_, MetricUnits(), Settings::Instance().GetReportType()});
}

// Takes the results from the edits and not from analysis_, so the export carries the same rounding
// and wording as the window.
std::string TAstrandAnalyzeForm::ExportText(const std::optional<ExportPeriod>& limits) const {
    AstrandExportInput input;
    input.firstName = PersonCopy().FirstName;
    input.lastName = PersonCopy().LastName;
    input.dateOfTest = DateOfTestEdit->text().toStdString();
    input.vo2lmin = VO2lminEdit->text().toStdString();
    input.vo2mlkgmin = VO2mlkgminEdit->text().toStdString();
    input.classText = ClassifyEdit->text().toStdString();
    input.resultNote = ResultNote();
    // The samples go over as stored, newest first, while the column texts below are oldest first.
    // The export builder expects just that, so neither is reversed here.
    input.samples = analysis_->Data;
    input.rpmTexts = SampleColumnTexts(2);
    input.tagTexts = SampleColumnTexts(TagColumn());
    return BuildAstrandExportText(input, limits);
}

std::string TAstrandAnalyzeForm::ClipboardText() const { return ExportText(std::nullopt); }

// Answers false for a cancelled dialog, for a file export without a name and for a failed write;
// of these only the failed write shows a message here.
bool TAstrandAnalyzeForm::CopyToClipboard() {
    // Declared outside the block so that the choices outlive the dialog, which is destroyed before
    // the text is built or an error is shown.
    int destination = 0, period = 0, start = 0, end = 0;
    std::string fileName;
    {
        TExportForm dialog(this);
        if (RunModal(dialog) != QDialog::Accepted) return false;
        destination = dialog.DestinationIndex();
        period = dialog.PeriodIndex();
        start = dialog.CustomStart();
        end = dialog.CustomEnd();
        fileName = dialog.FileName();
    }
    if (destination != TExportForm::kClipboard && fileName.empty()) return false;

    // Stays empty for any other choice of period, which exports the whole test.
    std::optional<ExportPeriod> limits;
    if (period == TExportForm::kChartLimits)
        limits = ExportPeriod{TestChartTimeMin(), TestChartTimeMax()};
    else if (period == TExportForm::kCustomPeriod)
        limits = ExportPeriod{static_cast<double>(start), static_cast<double>(end)};
    const QString text = ToQString(ExportText(limits));

    // The clipboard takes the QString itself, so the conversion to bytes is needed only for a
    // file.
    if (destination == TExportForm::kClipboard) {
        QGuiApplication::clipboard()->setText(text);
        return true;
    }
    // toStdString copies by length, so the zero bytes that UTF-16 puts in plain text survive: the
    // letter A is 41 00. A result other than 0 is an error number, which strerror turns into words
    // below.
    if (const int error = WriteWholeFile(fileName, Utf16LittleEndian(text).toStdString())) {
        UserPrompts::Instance().ShowMessage(TextCtrl::Instance().GetText("AstrandAnalyzeForm", "_FileNotCreated") +
                                            "\n" + fileName + "\n" + std::strerror(error));
        return false;
    }
    return true;
}

// ---- opening ----

QWidget* OpenAstrandAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                             CIxoBDataManager& data) {
    // Supplies the two things particular to this kind of test: the window class and the data
    // manager's member function that loads its record.
    return OpenStoredTestWindow<TAstrandAnalyzeForm>(ids, metricUnits, mainWindow, data,
                                                     &CIxoBDataManager::LoadAstrandTestData);
}
