#include "exercise/pwc_manual/ui/ManualAnalysisWindow.h"

#include <QAction>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QEvent>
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
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "base/ui/ChartKit.h"
#include "base/ui/QtText.h"
#include "base/ui/ReportPrinting.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowContext.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "exercise/pwc_manual/ManualAnalyze.h"
#include "exercise/pwc_manual/ManualAnalyzeReport.h"

namespace {

constexpr int kTagColumn = 5;
constexpr int kFixedColumns = 6;
constexpr double kOlderDesignAxisMaximum = 638;
constexpr int kBorgDesignRows = 9;

// The tag editor's buttons of these windows stay disabled, whatever the tag
// editor of the base window decides on a selection.
class KeepDisabled : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isEnabled()) widget->setEnabled(false);
        }
        return false;
    }
};

void KeepDisabledAlways(QWidget* widget) {
    widget->setEnabled(false);
    widget->installEventFilter(new KeepDisabled(widget));
}

QList<QPointF> PointsOf(const QLineSeries* series) { return series->points(); }

double LargestY(const QList<QPointF>& points) {
    double largest = 0;
    for (const QPointF& p : points) largest = std::max(largest, p.y());
    return largest;
}

}  // namespace

ManualAnalysisWindow::ManualAnalysisWindow(Kind kind, const CIxoManual& test, bool metricUnits,
                                           MainWindowAccess* mainWindow, QWidget* owner, CIxoBDataManager& data)
    : TBaseAnalyzeForm(mainWindow, owner), kind_(kind), test_(test), data_(data), metricUnits_(metricUnits) {
    setObjectName(Older() ? "ManualAnalyzeForm" : "NewManualAnalyzeForm");
    setWindowTitle(objectName());
    test_.Person = AdoptPerson(test.Person);
    BuildAnalyzePage();
    SetTagColumn(kTagColumn);
    TestDataStringGrid->setColumnCount(kFixedColumns);
    for (QLegendMarker* marker : TestChartChart()->legend()->markers(CooldownSeries)) marker->setVisible(false);
    analysis_ = std::make_unique<ManualAnalyze>(test_, data_);
    if (Older()) {
        grid_cells::SetCell(*TestDataStringGrid, 3, 0, manual_pages::OldText(9020));
        grid_cells::SetCell(*TestDataStringGrid, kTagColumn, 0, manual_pages::OldText(9083));
    }
    SetModeHeadersAndAxis();
    FillPages();
    if (Older()) {
        setWindowTitle(ToQString(manual_pages::OldCaption(PersonCopy().FirstName, PersonCopy().LastName,
                                                          DateOfTestEdit->text().toStdString())));
    } else {
        TranslateTexts();
        data_.AddLastUsedTest(test, TestKind::Manual);
    }
    FitToText();
}

ManualAnalysisWindow::~ManualAnalysisWindow() = default;

void ManualAnalysisWindow::BuildAnalyzePage() {
    TestResultsGroupBox->hide();
    BorgsIndexGroupBox->hide();
    KeepDisabledAlways(SaveBitBtn);
    KeepDisabledAlways(RemoveBitBtn);
    AddSignalItem->setEnabled(false);
    if (Older()) {
        TestDataStringGrid->setToolTip("Right-Click to Add/Delete Signals");
        int column = 0;
        for (int width : {60, 53, 70, 81, 113, 89}) TestDataStringGrid->setColumnWidth(column++, width);
        TestChartRightAxis()->setMax(800);
        TestChartRightAxis()->setTickType(QValueAxis::TicksFixed);
    } else {
        // This window offers no signal menu.
        TestDataStringGrid->setContextMenuPolicy(Qt::NoContextMenu);
    }

    const std::vector<QLineEdit*> parameters =
        AddTestParametersGroupBox({{"TestLenghtLabel", "Test Lenght [min]:", "TestLenghtEdit"},
                                   {"FinalHRLabel", "Final Heart Rate [bpm]:", "FinalHREdit"},
                                   {"KcalLabel", "Kcal Burned:", "KcalEdit"},
                                   {"DistanceLabel", "Distance [km]:", "DistanceEdit"}});
    ProtPramsGroupBox = TestParametersGroupBox;
    ProtPramsGroupBox->setObjectName("ProtPramsGroupBox");
    ProtPramsGroupBox->setTitle("Protocol Parameters");
    ProtPramsGroupBox->setEnabled(false);
    TestLenghtEdit = parameters[0];
    FinalHREdit = parameters[1];
    KcalEdit = parameters[2];
    DistanceEdit = parameters[3];

    analyzeChart_ = new QChart;
    analyzeChart_->legend()->setAlignment(Qt::AlignBottom);
    analyzeChart_->setMargins(QMargins(2, 2, 2, 2));
    if (Older()) {
        analyzeChart_->setBackgroundBrush(palette().color(QPalette::Button));
    } else {
        analyzeChart_->setBackgroundBrush(Qt::white);
    }
    analyzeBottomAxis_ = new QCategoryAxis;
    analyzeBottomAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    analyzeBottomAxis_->setTitleText(
        Older() ? "Time (min)" : ToQString(TextCtrl::Instance().GetText("NewManualAnalyzeForm", "_Time")));
    analyzeLeftAxis_ = new QValueAxis;
    analyzeLeftAxis_->setRange(0, 220);
    analyzeLeftAxis_->setLabelFormat("%d");
    analyzeLeftAxis_->setTitleText("Heart Rate (bpm)");
    analyzeRightAxis_ = new QValueAxis;
    analyzeRightAxis_->setTitleText("Workload");
    analyzeRightAxis_->setGridLineVisible(false);
    analyzeRightAxis_->setLabelFormat("%g");
    analyzeChart_->addAxis(analyzeBottomAxis_, Qt::AlignBottom);
    analyzeChart_->addAxis(analyzeLeftAxis_, Qt::AlignLeft);
    analyzeChart_->addAxis(analyzeRightAxis_, Qt::AlignRight);
    workloadAxis_ = {0, Older() ? kOlderDesignAxisMaximum : 0};

    const QColor green(0x00, 0x80, 0x00);
    if (!Older()) {
        AnalyzeRpmSeries = chart_kit::MakeLineSeries("AnalyzeRpmSeries", green, Qt::SolidLine, 2);
        AnalyzeRpmSeries->setName("Rpm");
    }
    AnalyzeWorkloadSeries = chart_kit::MakeLineSeries("AnalyzeWorkloadSeries", Qt::blue, Qt::SolidLine, 2);
    AnalyzeWorkloadSeries->setName(Older() ? "Power / Force" : "Power");
    HRSeries = chart_kit::MakeLineSeries("HRSeries", Qt::red, Older() ? Qt::DotLine : Qt::SolidLine, 1);
    HRSeries->setName(Older() ? "Heart Rate" : "HeartRate");
    AverageHRSeries = chart_kit::MakeLineSeries("AverageHRSeries", Qt::red, Qt::SolidLine, 2);
    AverageHRSeries->setName("Average Heart Rate");
    for (QLineSeries* series : {AnalyzeRpmSeries, AnalyzeWorkloadSeries, HRSeries, AverageHRSeries})
        if (series)
            chart_kit::AddSeries(*analyzeChart_, series, analyzeBottomAxis_,
                                 series == AnalyzeWorkloadSeries ? analyzeRightAxis_ : analyzeLeftAxis_);
    // The average is drawn in the older window only.
    AverageHRSeries->setVisible(Older());

    ProtProgGroupBox = new QGroupBox("Protocol Progression", AnalyzeTabSheet);
    ProtProgGroupBox->setObjectName("ProtProgGroupBox");
    AnalyzeChart = chart_kit::MakeChartView(analyzeChart_, ProtProgGroupBox, "AnalyzeChart", {320, 220});
    auto* progression = new QVBoxLayout(ProtProgGroupBox);
    progression->setContentsMargins(2, 2, 2, 2);
    progression->addWidget(AnalyzeChart);
    AnalyzeMainLayout()->addWidget(ProtProgGroupBox);
    SetAnalyzeTimeRange(0);
}

void ManualAnalysisWindow::SetModeHeadersAndAxis() {
    const int mode = test_.Mode;
    const auto maximum = manual_pages::WorkloadAxisMaximum(mode, Settings::Instance().GetFlywheelMax());
    if (Older()) {
        const auto header = manual_pages::OldColumn4Header(mode);
        if (!header) return;
        grid_cells::SetCell(*TestDataStringGrid, 4, 0, *header);
        workloadAxis_.maximum = *maximum;
        return;
    }
    const auto texts = manual_pages::NewWindowModeTexts(mode);
    if (!texts) return;
    grid_cells::SetCell(*TestDataStringGrid, 4, 0, texts->column4Header);
    workloadAxis_.maximum = *maximum;
    analyzeRightAxis_->setTitleText(ToQString(texts->axisTitle));
}

void ManualAnalysisWindow::TranslateTexts() {
    const TextCtrl& t = TextCtrl::Instance();
    setWindowTitle(ToQString(
        FormatText(t.GetText("NewManualAnalyzeForm", "Caption"),
                   {PersonCopy().FirstName, PersonCopy().LastName, DateOfTestEdit->text().toStdString()})));
    for (QWidget* control : std::initializer_list<QWidget*>{ProtPramsGroupBox, findChild<QWidget*>("DistanceLabel"),
                                                            findChild<QWidget*>("FinalHRLabel"),
                                                            findChild<QWidget*>("KcalLabel"),
                                                            findChild<QWidget*>("TestLenghtLabel"), ProtProgGroupBox})
        if (control) TranslateControl("NewManualAnalyzeForm", control);
    AnalyzeWorkloadSeries->setName(
        ToQString(t.GetText("NewManualAnalyzeForm", "_AnalyzeWorkloadSeriesTitle")));
    AverageHRSeries->setName(ToQString(t.GetText("NewManualAnalyzeForm", "_AverageHRSeriesTitle")));
    HRSeries->setName(ToQString(t.GetText("NewManualAnalyzeForm", "_HRSeriesTitle")));
    analyzeBottomAxis_->setTitleText(ToQString(t.GetText("NewManualAnalyzeForm", "_BottomAxisTitle")));
    analyzeLeftAxis_->setTitleText(ToQString(t.GetText("NewManualAnalyzeForm", "_LeftAxisTitle")));
    grid_cells::SetCell(*TestDataStringGrid, 3, 0, t.GetText("NewManualAnalyzeForm", "_PowerW"));
    grid_cells::SetCell(*TestDataStringGrid, kTagColumn, 0, t.GetText("NewManualAnalyzeForm", "_Tag"));
}

// ---- filling ----

void ManualAnalysisWindow::FillPages() {
    FillPersonAndTest();
    FillBorgGrid();
    FillSampleGrid();
    FillTags();
    FillSignalColumns(analysis_->Signals, kFixedColumns, [this](int index) { DeleteSignalClick(index); });
    DrawTestChart();
    DrawAnalyzeChart();
    FillProtocolParameters();
    DrawMaxHrLines(test_.MaxHeartRate);
}

void ManualAnalysisWindow::FillPersonAndTest() {
    const TextCtrl& t = TextCtrl::Instance();
    ShowPersonFields(BirthDayDigits::NoLeadingZero);
    if (metricUnits_)
        ShowBodyFields(
            true, Older() ? manual_pages::OldText(9055) : t.GetText("NewManualAnalyzeForm", "_WeightKg"),
            Older() ? manual_pages::OldText(9056) : t.GetText("NewManualAnalyzeForm", "_WeightTestKg"),
            test_.PersonWeight);
    else
        ShowBodyFields(
            false, Older() ? manual_pages::OldText(9057) : t.GetText("NewManualAnalyzeForm", "_WeighLbs"),
            Older() ? manual_pages::OldText(9058) : t.GetText("NewManualAnalyzeForm", "_WeightTestLbs"),
            test_.PersonWeight);
    TestTypeEdit->setText(
        ToQString(Older() ? manual_pages::OldText(9195) : t.GetText("NewManualAnalyzeForm", "_Manual")));
    DateOfTestEdit->setText(ToQString(Format::DateTimeWith(test_.Created, "d.M.yyyy H:mm:ss")));
    SupervisorEdit->setText(ToQString(test_.Supervisor));
    AdditionalInfoMemo->setPlainText(ToQString(test_.AdditionalInfo));
    TestMaxHREdit->setText(QString::number(test_.MaxHeartRate));
}

void ManualAnalysisWindow::FillBorgGrid() {
    FillBorgRows(test_.BorgOn, analysis_->BorgScale, kBorgDesignRows);
    // The ratings are never shown in these windows.
    BorgsIndexGroupBox->hide();
}

void ManualAnalysisWindow::FillSampleGrid() {
    QTableWidget& grid = *TestDataStringGrid;
    const QSignalBlocker blocker(&grid);
    grid.clearContents();
    const std::vector<manual_pages::SampleRow> rows =
        manual_pages::SampleRows(analysis_->Data, analysis_->WorkloadInfo, test_.Mode);
    grid_cells::SetRowCount(grid, 1 + static_cast<int>(rows.size()));
    int row = 1;
    for (const manual_pages::SampleRow& cells : rows) {
        for (int column = 0; column < static_cast<int>(cells.size()); ++column)
            grid_cells::SetCell(grid, column, row, cells[static_cast<size_t>(column)]);
        ++row;
    }
}

void ManualAnalysisWindow::FillTags() {
    TagSeries->Clear();
    const int rows = grid_cells::RowCount(*TestDataStringGrid);
    for (const TestTag& tag : analysis_->Tags) {
        if (tag.Seconds + 1 < rows) grid_cells::SetCell(*TestDataStringGrid, kTagColumn, tag.Seconds + 1, tag.Info);
        // A tag at a second without a sample has no heart rate to sit on.
        if (const auto heartRate = manual_pages::TagHeartRate(analysis_->Data, tag.Seconds))
            TagSeries->Add(tag.Seconds, *heartRate, ToQString(TagSeriesGetMarkText(tag.Seconds)));
    }
    SetSelectedTagCell(grid_cells::Cell(*TestDataStringGrid, kTagColumn, 1), 0);
}

std::string ManualAnalysisWindow::TagSeriesGetMarkText(double x) const {
    return manual_pages::TagMarkText(analysis_->Tags, x);
}

void ManualAnalysisWindow::FillProtocolParameters() {
    TestLenghtEdit->setText(ToQString(manual_pages::TestLengthText(analysis_->TestLength)));
    FinalHREdit->setText(QString::number(static_cast<std::uint32_t>(analysis_->FinalHR)));
    KcalEdit->setText(QString::number(test_.KCal));
    DistanceEdit->setText(ToQString(manual_pages::DistanceKmText(test_.Distance)));
}

// ---- charts ----

void ManualAnalysisWindow::DrawTestChart() {
    ClearCooldownArea();
    QList<QPointF> rpm, heartRate, power;
    const std::vector<TestParams::TestData>& samples = analysis_->Data;
    for (auto sample = samples.rbegin(); sample != samples.rend(); ++sample) {
        const double x = static_cast<std::uint32_t>(sample->Second);
        rpm.append(QPointF(x, static_cast<std::uint32_t>(sample->Rpm)));
        heartRate.append(QPointF(x, static_cast<std::uint32_t>(sample->HeartRate)));
        power.append(QPointF(x, static_cast<std::uint32_t>(sample->Power)));
    }
    SetTestChartTimeRange(0, static_cast<double>(samples.size()));
    RpmSeries->replace(rpm);
    HeartRateSeries->replace(heartRate);
    PowerSeries->replace(power);
}

void ManualAnalysisWindow::DrawAnalyzeChart() {
    const QList<QPointF> heartRate = PointsOf(HeartRateSeries);
    double timeMax = heartRate.isEmpty() ? 0 : heartRate.back().x();
    if (Older()) {
        DrawOlderWorkloadCurve();
        if (!workloadCurve_.empty()) timeMax = std::max(timeMax, workloadCurve_.back().x());
    } else {
        if (const auto texts = manual_pages::NewWindowModeTexts(test_.Mode)) {
            AnalyzeWorkloadSeries->setName(ToQString(texts->seriesTitle));
            // The constructor's maximum is in tenths of l/min; once converted it stays.
            if (test_.Mode == 2 && !axisInLitres_) {
                workloadAxis_.minimum *= 0.1;
                workloadAxis_.maximum *= 0.1;
                axisInLitres_ = true;
            }
        }
        analyzeRightAxis_->setTitleText(AnalyzeWorkloadSeries->name());
        AnalyzeRpmSeries->replace(PointsOf(RpmSeries));
        AnalyzeWorkloadSeries->replace(PointsOf(PowerSeries));
        HRSeries->setColor(Qt::red);
        ShowWorkloadAxis(LargestY(PointsOf(PowerSeries)));
    }
    HRSeries->replace(heartRate);
    AverageHRSeries->replace(
        chart_kit::ChartPoints(analyze_frame::GroupAverages(chart_kit::CorePoints(heartRate), 10)));
    SetAnalyzeTimeRange(timeMax);
}

void ManualAnalysisWindow::DrawOlderWorkloadCurve() {
    const std::vector<std::int32_t> workloads = analysis_->WorkloadInfo;
    workloadAxis_ = manual_pages::OldWorkloadAxis(workloads, test_.Mode);
    if (const auto title = manual_pages::OldSeriesTitle(test_.Mode))
        AnalyzeWorkloadSeries->setName(ToQString(*title));
    analyzeRightAxis_->setTitleText(AnalyzeWorkloadSeries->name());
    const double scale = test_.Mode == 2 ? 0.1 : 1;
    std::vector<ChartPoint> curve;
    for (size_t i = 0; i < workloads.size(); ++i)
        curve.push_back({static_cast<double>(i), static_cast<float>(workloads[i] * scale)});
    workloadCurve_.clear();
    for (const ChartPoint& point : curve) workloadCurve_.emplace_back(point.x, point.y);
    AnalyzeWorkloadSeries->replace(chart_kit::Stairs(curve));
    ShowWorkloadAxis(0);
}

void ManualAnalysisWindow::ShowWorkloadAxis(double curveMaximum) {
    double maximum = workloadAxis_.maximum;
    // The newer window's axis scales itself: the curve never leaves it.
    if (!Older()) maximum = std::max(maximum, curveMaximum);
    if (maximum <= workloadAxis_.minimum) maximum = workloadAxis_.minimum + 1;
    analyzeRightAxis_->setRange(workloadAxis_.minimum, maximum);
}

void ManualAnalysisWindow::SetAnalyzeTimeRange(double maximum) {
    chart_kit::SetMinuteAxis(*analyzeBottomAxis_, maximum, manual_pages::MinuteLabel);
}

QStringList ManualAnalysisWindow::AnalyzeChartLabels() const { return analyzeBottomAxis_->categoriesLabels(); }
double ManualAnalysisWindow::AnalyzeChartTimeMax() const { return analyzeBottomAxis_->max(); }

std::string ManualAnalysisWindow::TestChartAxisLabel(double value) const { return manual_pages::MinuteLabel(value); }

// ---- signals ----

void ManualAnalysisWindow::DeleteSignalClick(int index) {
    // A signal the store kept stays shown: it would come back at the next opening.
    if (!DeleteSignalAt(data_, analysis_->Signals, index)) return;
    DropSignalSeries(index);
    FillPages();
}

// ---- print and export ----

report::Report ManualAnalysisWindow::BuildReport() {
    report::Report report = manual_report::BuildManualAnalyzeReport(
        {test_, PersonCopy(), *analysis_, FinalHREdit->text().toStdString(), metricUnits_,
         Settings::Instance().GetReportType(), Older()});
    PutChartsIntoReport(report, manual_report::kFirstPage, manual_report::kAnalyzeChart, *AnalyzeChart);
    return report;
}

void ManualAnalysisWindow::PrintReport() {
    if (!PrintBuiltReport([this] { return BuildReport(); })) {
        UserPrompts::Instance().ShowMessage(
            Older() ? manual_pages::OldText(5001) : TextCtrl::Instance().GetText("NewManualAnalyzeForm", "_NoPrinter"));
        return;
    }
    TBaseAnalyzeForm::PrintReport();
}

bool ManualAnalysisWindow::CopyToClipboard() {
    const std::string date = DateOfTestEdit->text().toStdString();
    const std::string head =
        Older() ? manual_pages::OldClipboardHead(PersonCopy().FirstName, PersonCopy().LastName, date)
                : FormatText(TextCtrl::Instance().GetText("NewManualAnalyzeForm", "_ClipboardLine"),
                             {PersonCopy().FirstName, PersonCopy().LastName, date});
    QGuiApplication::clipboard()->setText(
        ToQString(head + manual_pages::ClipboardSampleLines(analysis_->Data, analysis_->Tags)));
    return true;
}
