/*
 * Shows a stored manual test in the frame of the base analysis window: sample grid, test chart,
 * and an analysis page with a second chart and the protocol parameters. The constructor copies the
 * record, builds the page and creates the ManualAnalyze from which the fill methods read samples
 * and tags. The test chart must be drawn before the analysis chart, which takes over its heart
 * rate points. The workload curve comes from DrawWorkloadCurve, and its end and the newest sample
 * together set the time axis. Report and clipboard reuse texts already in the edits, so the page
 * must be filled before either is made.
 */
#include "exercise/manual/ui/ManualAnalysisWindow.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGroupBox>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "base/ui/ChartKit.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/QtText.h"
#include "config/Settings.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/manual/ManualAnalyze.h"

namespace {

// The picture name must be the one BuildManualAnalyzeReport gives its empty image, or the chart
// finds no place in the report.
const StoredTestAnalyzeForm::Kind kManual{.tableName = TestKindOf<CIxoManual>::table,
                                          .testKind = TestKind::Manual,
                                          .powerFactor = 1,
                                          .birthDay = StoredTestAnalyzeForm::BirthDayDigits::NoLeadingZero,
                                          .dateOfTestFormat = "d.M.yyyy H:mm:ss",
                                          .borgRows = 9,
                                          .spareSampleRows = 0,
                                          // Tags are not edited here.
                                          .memoAfterSave = StoredTestAnalyzeForm::MemoAfterSave::Typed,
                                          .cooldown = StoredTestAnalyzeForm::Cooldown::None,
                                          .maxHrLines = true,
                                          .enteredByHand = false,
                                          .opensOnAnalyzePage = false,
                                          .analyzeChartPicture = manual_report::kAnalyzeChart};

// The sample grid's columns before the signals: second, heart rate, rpm,
// power, the mode's workload and the tag.
constexpr int kTagColumn = 5;

// The tag editor's buttons of these windows stay disabled, whatever the tag
// editor of the base window decides on a selection.
class KeepDisabled : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) {
            auto* widget = static_cast<QWidget*>(watched);
            // Disabling the widget raises EnabledChange again; the isEnabled test ends that second
            // round, so the filter does not call itself forever.
            if (widget->isEnabled()) widget->setEnabled(false);
        }
        // The event is passed on, so the widget still repaints in its new state.
        return false;
    }
};

void KeepDisabledAlways(QWidget* widget) {
    widget->setEnabled(false);
    // The filter is a child of the widget and is deleted along with it.
    widget->installEventFilter(new KeepDisabled(widget));
}

}  // namespace

ManualAnalysisWindow::ManualAnalysisWindow(const ChartLook& look, const CIxoManual& test, bool metricUnits,
                                           MainWindowAccess* mainWindow, QWidget* owner,
                                           CIxoBDataManager& data)
    : StoredTestAnalyzeForm(kManual, metricUnits, mainWindow, owner, data), test_(test) {
    // The record's Person is replaced before the analysis is made from test_, so from here on the
    // window does not work with the caller's pointer.
    test_.Person = AdoptPerson(test.Person);
    BuildAnalyzePage(look);
    SetTagColumn(kTagColumn);
    // Columns are numbered from 0, so a tag column of 5 needs six columns.
    TestDataStringGrid->setColumnCount(kTagColumn + 1);
    // A manual test has no cooldown here, so its entry would only clutter the legend.
    for (QLegendMarker* marker : TestChartChart()->legend()->markers(CooldownSeries)) marker->setVisible(false);
    // The fill and draw methods use analysis_ without a null test, so none of them may run before
    // this line.
    analysis_ = std::make_unique<ManualAnalyze>(test_, data);
}

// Defined here, where ManualAnalyze is a complete type and can be deleted.
ManualAnalysisWindow::~ManualAnalysisWindow() = default;

void ManualAnalysisWindow::BuildAnalyzePage(const ChartLook& look) {
    TestResultsGroupBox->hide();
    BorgsIndexGroupBox->hide();
    // The buttons are held disabled by a filter, since a single setEnabled(false) would last only
    // until the base window enables them again.
    KeepDisabledAlways(SaveBitBtn);
    KeepDisabledAlways(RemoveBitBtn);
    // Nothing typed could be saved: the Tag box only shows the row's stored tag.
    TagInfoMemo->setReadOnly(true);
    AddSignalItem->setEnabled(false);

    // The edits come back in the order of this list, and the indexes 0 to 3 below depend on it; a
    // new row has to be added in both places.
    const std::vector<QLineEdit*> parameters =
        AddTestParametersGroupBox({{"TestLenghtLabel", "Test Lenght [min]:", "TestLenghtEdit"},
                                   {"FinalHRLabel", "Final Heart Rate [bpm]:", "FinalHREdit"},
                                   {"KcalLabel", "Kcal Burned:", "KcalEdit"},
                                   {"DistanceLabel", "Distance [km]:", "DistanceEdit"}});
    // A second name for the base window's box, not a second widget; the new object name replaces
    // the one it had.
    ProtPramsGroupBox = TestParametersGroupBox;
    ProtPramsGroupBox->setObjectName("ProtPramsGroupBox");
    ProtPramsGroupBox->setTitle("Protocol Parameters");
    // Disabling the box blocks typing in its edits, while setText from the code still works.
    ProtPramsGroupBox->setEnabled(false);
    TestLenghtEdit = parameters[0];
    FinalHREdit = parameters[1];
    KcalEdit = parameters[2];
    DistanceEdit = parameters[3];
    ShowResultNoteUnder(ProtPramsGroupBox);

    analyzeChart_ = new QChart;
    analyzeChart_->legend()->setAlignment(Qt::AlignBottom);
    analyzeChart_->setMargins(QMargins(2, 2, 2, 2));
    analyzeChart_->setBackgroundBrush(look.buttonColouredBackground ? palette().color(QPalette::Button)
                                                                    : QColor(Qt::white));
    analyzeBottomAxis_ = new QCategoryAxis;
    // Puts each minute label at its value; by default a category label stands in the middle of its
    // interval.
    analyzeBottomAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    analyzeBottomAxis_->setTitleText(look.timeAxisTitle);
    analyzeLeftAxis_ = new QValueAxis;
    // Heart rate, its average and rpm share this fixed scale; the workload has its own axis on the
    // right.
    analyzeLeftAxis_->setRange(0, 220);
    analyzeLeftAxis_->setLabelFormat("%d");
    analyzeLeftAxis_->setTitleText("Heart Rate (bpm)");
    analyzeRightAxis_ = new QValueAxis;
    analyzeRightAxis_->setTitleText("Workload");
    // The two axes divide their ranges differently, so a second grid would cross the left one.
    analyzeRightAxis_->setGridLineVisible(false);
    analyzeRightAxis_->setLabelFormat("%g");
    analyzeChart_->addAxis(analyzeBottomAxis_, Qt::AlignBottom);
    analyzeChart_->addAxis(analyzeLeftAxis_, Qt::AlignLeft);
    analyzeChart_->addAxis(analyzeRightAxis_, Qt::AlignRight);

    // The rpm series exists only with this option, which is why the loop below tests for null.
    if (look.rpmCurve) {
        AnalyzeRpmSeries =
            chart_kit::MakeLineSeries("AnalyzeRpmSeries", QColor(0x00, 0x80, 0x00), Qt::SolidLine, 2);
        AnalyzeRpmSeries->setName("Rpm");
    }
    AnalyzeWorkloadSeries = chart_kit::MakeLineSeries("AnalyzeWorkloadSeries", Qt::blue, Qt::SolidLine, 2);
    AnalyzeWorkloadSeries->setName(look.workloadSeriesName);
    HRSeries = chart_kit::MakeLineSeries("HRSeries", Qt::red, look.heartRateStyle, 1);
    HRSeries->setName(look.heartRateSeriesName);
    AverageHRSeries = chart_kit::MakeLineSeries("AverageHRSeries", Qt::red, Qt::SolidLine, 2);
    AverageHRSeries->setName("Average Heart Rate");
    for (QLineSeries* series : {AnalyzeRpmSeries, AnalyzeWorkloadSeries, HRSeries, AverageHRSeries})
        if (series)
            chart_kit::AddSeries(*analyzeChart_, series, analyzeBottomAxis_,
                                 series == AnalyzeWorkloadSeries ? analyzeRightAxis_ : analyzeLeftAxis_);
    // A hidden average still gets its points in DrawAnalyzeChart, so it can be shown later without
    // a redraw.
    AverageHRSeries->setVisible(look.averageShown);

    ProtProgGroupBox = NamedGroup("ProtProgGroupBox", "Protocol Progression", AnalyzeTabSheet);
    AnalyzeChart = chart_kit::MakeChartView(analyzeChart_, ProtProgGroupBox, "AnalyzeChart", {320, 220});
    auto* progression = new QVBoxLayout(ProtProgGroupBox);
    progression->setContentsMargins(2, 2, 2, 2);
    progression->addWidget(AnalyzeChart);
    AnalyzeMainLayout()->addWidget(ProtProgGroupBox);
    // Gives the axis a valid range and labels before any data arrives.
    SetAnalyzeTimeRange(0);
}

// ---- filling ----

void ManualAnalysisWindow::FillSampleGrid() {
    QTableWidget& grid = *TestDataStringGrid;
    // Keeps the grid from reporting each filled cell as a change; signals resume when the method
    // returns.
    const QSignalBlocker blocker(&grid);
    grid.clearContents();
    const std::vector<manual_pages::SampleRow> rows =
        manual_pages::SampleRows(analysis_->Data, analysis_->WorkloadInfo, test_.Mode);
    // Samples begin at row 1, so the grid needs one row more than there are samples, and without
    // samples row 0 remains.
    grid_cells::SetRowCount(grid, 1 + static_cast<int>(rows.size()));
    int row = 1;
    for (const manual_pages::SampleRow& cells : rows) {
        for (int column = 0; column < static_cast<int>(cells.size()); ++column)
            grid_cells::SetCell(grid, column, row, cells[static_cast<size_t>(column)]);
        ++row;
    }
}

void ManualAnalysisWindow::AddTagPoint(int second, const std::string& /*info*/) {
    // The label comes from the stored tags at that second rather than from the passed text, so
    // points and marks read the same.
    AddTagPointOnCurve(second, TagSeriesGetMarkText(second), analysis_->Data);
}

std::string ManualAnalysisWindow::TagSeriesGetMarkText(double x) const {
    return manual_pages::TagMarkText(analysis_->Tags, x);
}

void ManualAnalysisWindow::FillTestChart() { DrawTestChart(); }

void ManualAnalysisWindow::FillAnalyzePage() {
    DrawAnalyzeChart();
    FillProtocolParameters();
    // The Borg ratings are never shown in these windows.
    BorgsIndexGroupBox->hide();
}

void ManualAnalysisWindow::FillProtocolParameters() {
    TestLenghtEdit->setText(ToQString(manual_pages::TestLengthText(analysis_->TestLength)));
    // A missing final heart rate goes to HeartRateText as 0.
    FinalHREdit->setText(ToQString(analyze_frame::HeartRateText(analysis_->FinalHR.value_or(0))));
    // Energy and distance are taken from the record, as the analysis does not compute them.
    KcalEdit->setText(QString::number(test_.KCal));
    DistanceEdit->setText(ToQString(manual_pages::DistanceKmText(test_.Distance)));
}

// ---- charts ----

void ManualAnalysisWindow::DrawTestChart() {
    ClearCooldownArea();
    QList<QPointF> rpm, power;
    const std::vector<TestParams::TestData>& samples = analysis_->Data;
    // Samples are stored newest first; walking backwards makes the curves run forward in time.
    for (auto sample = samples.rbegin(); sample != samples.rend(); ++sample) {
        const double x = static_cast<std::uint32_t>(sample->Second);
        rpm.append(QPointF(x, static_cast<std::uint32_t>(sample->Rpm)));
        power.append(QPointF(x, static_cast<std::uint32_t>(sample->Power)));
    }
    SetTestChartTimeRange(0, TestChartEndWithTags(manual_pages::TestChartEnd(samples)));
    RpmSeries->replace(rpm);
    // The heart rate points come from a helper instead of the loop above, and DrawAnalyzeChart
    // copies them from this series.
    HeartRateSeries->replace(chart_kit::ChartPoints(analyze_frame::ReadHeartRatePoints(samples)));
    PowerSeries->replace(power);
}

void ManualAnalysisWindow::DrawAnalyzeChart() {
    // The newest sample ends the curves, whether its belt read a heart rate or not.
    const std::vector<TestParams::TestData>& samples = analysis_->Data;
    const double newest = samples.empty() ? 0 : static_cast<std::uint32_t>(samples.front().Second);
    // DrawWorkloadCurve draws the curve and also returns the time it reaches. With the newest
    // sample at 300 s and a curve up to 330 s the axis ends at 330.
    const double timeMax = std::max(newest, DrawWorkloadCurve());
    // Takes the points of the test chart, so DrawTestChart must have run for the same data.
    HRSeries->replace(HeartRateSeries->points());
    AverageHRSeries->replace(chart_kit::ChartPoints(analyze_frame::AverageHeartRatePoints(samples)));
    SetAnalyzeTimeRange(timeMax);
}

void ManualAnalysisWindow::ShowWorkloadAxis(std::optional<double> curveMaximum) {
    double maximum = workloadAxis_.maximum;
    // The curve can only widen the mode's range: on an axis to 800 a peak of 950 extends it to
    // 950, and a peak of 400 leaves it at 800.
    if (curveMaximum) maximum = std::max(maximum, *curveMaximum);
    // An axis needs an end above its start, so a range of 0 to 0 becomes 0 to 1.
    if (maximum <= workloadAxis_.minimum) maximum = workloadAxis_.minimum + 1;
    analyzeRightAxis_->setRange(workloadAxis_.minimum, maximum);
}

void ManualAnalysisWindow::SetAnalyzeTimeRange(double maximum) {
    chart_kit::SetMinuteAxis(*analyzeChart_, *analyzeBottomAxis_, maximum, manual_pages::MinuteLabel);
}

QStringList ManualAnalysisWindow::AnalyzeChartLabels() const { return analyzeBottomAxis_->categoriesLabels(); }
double ManualAnalysisWindow::AnalyzeChartTimeMax() const { return analyzeBottomAxis_->max(); }

// The same labels as on the analysis chart, so a time reads alike on both.
std::string ManualAnalysisWindow::TestChartAxisLabel(double value) const { return manual_pages::MinuteLabel(value); }

// ---- print and export ----

manual_report::Input ManualAnalysisWindow::ReportInput() const {
    // The test and the analysis are passed as references, so the input must not outlive the
    // window. The final heart rate is the text in the edit, and `older` keeps its default of
    // false.
    return {test_,         PersonCopy(),
            *analysis_,    FinalHREdit->text().toStdString(),
            MetricUnits(), Settings::Instance().GetReportType()};
}

std::string ManualAnalysisWindow::ClipboardText() const {
    // The head repeats the test date as the edit shows it, followed by the sample lines with their
    // tags.
    return ClipboardHead(DateOfTestEdit->text().toStdString()) +
           manual_pages::ClipboardSampleLines(analysis_->Data, analysis_->Tags);
}
