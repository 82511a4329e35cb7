#include "exercise/astrand/ui/AstrandAnalyzeForm.h"

#include <QAction>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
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
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "base/ui/ChartKit.h"
#include "base/ui/ExportForm.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/ModalRunner.h"
#include "base/ui/QtText.h"
#include "base/ui/ReportPrinting.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowContext.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/TestKindRecords.h"
#include "exercise/astrand/AstrandAnalyze.h"
#include "exercise/astrand/AstrandAnalyzeDisplay.h"
#include "exercise/astrand/AstrandExportText.h"
#include "exercise/astrand/AstrandReport.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ui/AddSignalForm.h"
#include "exercise/frame/ui/ClassColors.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/frame/ui/OpenStoredTestWindow.h"
#include "exercise/frame/ui/RadioGroup.h"

namespace {

double LargestX(const QLineSeries* series) {
    double largest = 0;
    for (const QPointF& p : series->points()) largest = std::max(largest, p.x());
    return largest;
}

std::optional<int> CellInt(const QTableWidget& grid, int column, int row) {
    const auto value = Format::ParseInt(grid_cells::Cell(grid, column, row));
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

// UTF-16LE code units, no byte-order mark.
QByteArray Utf16LittleEndian(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

}  // namespace

TAstrandAnalyzeForm::TAstrandAnalyzeForm(const CIxoAstrand& test, bool metricUnits, MainWindowAccess* mainWindow,
                                         QWidget* owner, CIxoBDataManager& data, const std::string& dataFolder)
    : TBaseAnalyzeForm(mainWindow, owner), test_(test), data_(data), metricUnits_(metricUnits) {
    setObjectName("AstrandAnalyzeForm");
    setWindowTitle("Astrand Analyze");
    test_.Person = AdoptPerson(test.Person);
    SetTagColumn(4);
    BuildAnalyzePage();
    analysis_ = std::make_unique<AstrandAnalyze>(&test_, data_, dataFolder);
    const TextCtrl& t = TextCtrl::Instance();
    grid_cells::SetCell(*TestDataStringGrid, 3, 0, t.GetText("AstrandAnalyzeForm", "_PowerKpmMin"));
    grid_cells::SetCell(*TestDataStringGrid, 4, 0, t.GetText("AstrandAnalyzeForm", "_Tag"));
    FitToText();
    UseAddSignalForm(data_);
    FillForm();
    TranslateForm();
    AdjustPagesForManualTest();
    data_.AddLastUsedTest(test, TestKind::Astrand);
}

TAstrandAnalyzeForm::~TAstrandAnalyzeForm() = default;

void TAstrandAnalyzeForm::BuildAnalyzePage() {
    CooldownDropLabel->setText("HR Drop During Cool Down [bpm]:");
    TestDataStringGrid->setToolTip("Right-Click to Add/Delete Signals");
    int column = 0;
    for (int width : {53, 56, 77, 90, 93}) TestDataStringGrid->setColumnWidth(column++, width);
    BorgStringGrid->setColumnWidth(2, 150);
    TestChartRightAxis()->setRange(0, 2200);
    TestChartRightAxis()->setTitleText("Power (kpm/min)");
    SetTestChartTimeRange(0, 24);

    const std::vector<QLineEdit*> parameters =
        AddTestParametersGroupBox({{"TestWorkloadLabel", "Test Workload [kpm/min]:", "WorkloadEdit"},
                                   {"AcceptedHRLabel", "Accepted Heart Rate [bpm]:", "AcceptedHeartRateEdit"},
                                   {"ATestTimeLabel", "Test Time [min]:", "TestTimeEdit"}});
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
    for (QLineSeries* series : {AnalyzeHRSeries, AnalyzeActualHRSeries, WorkloadSeries})
        parts.Add(series, series == WorkloadSeries);
    AnalyzeChart = chart_kit::MakeChartView(analyzeChart_, AnalyzeTabSheet, "AnalyzeChart", {320, 220});
    AnalyzeMainLayout()->addWidget(AnalyzeChart);
    SetAnalyzeTimeRange(0);

    connect(SaveBitBtn, &QPushButton::clicked, this, Guarded([this] { SaveBitBtnClick(); }));
    connect(RemoveBitBtn, &QPushButton::clicked, this, Guarded([this] { RemoveBitBtnClick(); }));
    connect(AddSignalItem, &QAction::triggered, this, Guarded([this] { AddSignalItemClick(); }));
}

// ---- filling ----

void TAstrandAnalyzeForm::FillForm() {
    FillPersonAndTest();
    FillBorgGrid();
    FillSampleGrid();
    FillTags();
    FillSignals();
    FillCharts();
    FillResults();
    FillCooldownDrop();
    DrawMaxHrLines(test_.MaxHeartRate);
    if (!test_.Data.empty()) TagUpDown->setMaximum(test_.Data.front().Second);
}

std::string TAstrandAnalyzeForm::DateOfTestText() const { return Format::DateTimeWith(test_.Created, "d.M.yyyy  H:mm:ss"); }

void TAstrandAnalyzeForm::FillPersonAndTest() {
    const TextCtrl& t = TextCtrl::Instance();
    ShowPersonFields(BirthDayDigits::TwoDigits);
    if (metricUnits_)
        ShowBodyFields(true, t.GetText("AstrandAnalyzeForm", "_WeightKg"),
                       t.GetText("AstrandAnalyzeForm", "_WeightInTestKg"), test_.PersonWeight);
    else
        ShowBodyFields(false, t.GetText("AstrandAnalyzeForm", "_WeightLbs"),
                       t.GetText("AstrandAnalyzeForm", "_WeightInTestLbs"), test_.PersonWeight);
    TestTypeEdit->setText("Astrand");
    DateOfTestEdit->setText(ToQString(DateOfTestText()));
    SupervisorEdit->setText(ToQString(test_.Supervisor));
    ClassifyEdit->setText(ToQString(analysis_->ClassText));
    const int classNumber = analysis_->ClassNumber;
    SetClassColour(classNumber >= 0 && classNumber < static_cast<int>(ClassColors.size())
                       ? ClassColors[static_cast<size_t>(classNumber)]
                       : QColor(Qt::red));
    AdditionalInfoMemo->setPlainText("\n" + ToQString(test_.AdditionalInfo));
    TestMaxHREdit->setText(QString::number(test_.MaxHeartRate));
}

void TAstrandAnalyzeForm::FillBorgGrid() { FillBorgRows(test_.BorgOn, analysis_->BorgScale, 9); }

void TAstrandAnalyzeForm::FillSampleGrid() { FillSampleRows(analysis_->Data, 6.0, 1); }

void TAstrandAnalyzeForm::AddTagPoint(int second, const std::string& info) {
    if (const auto heartRate = CellInt(*TestDataStringGrid, 1, second + 1))
        TagSeries->Add(second, *heartRate, ToQString(info));
}

void TAstrandAnalyzeForm::FillTags() {
    TagSeries->Clear();
    for (const TestTag& tag : analysis_->Tags) {
        const int row = tag.Seconds + 1;
        // A tag after the last sample has no row (and no heart rate) to sit on.
        if (tag.Seconds < 0 || row >= grid_cells::RowCount(*TestDataStringGrid) ||
            !CellInt(*TestDataStringGrid, 1, row))
            continue;
        grid_cells::SetCell(*TestDataStringGrid, TagColumn(), row, tag.Info);
        AddTagPoint(tag.Seconds, tag.Info);
    }
    SetSelectedTagCell(grid_cells::Cell(*TestDataStringGrid, TagColumn(), 1), 0);
}

void TAstrandAnalyzeForm::FillSignals() {
    FillSignalColumns(analysis_->Signals, 5, [this](int index) { DeleteSignalClick(index); });
}

void TAstrandAnalyzeForm::FillCharts() {
    for (QLineSeries* series : {RpmSeries, HeartRateSeries, PowerSeries, AnalyzeHRSeries, AnalyzeActualHRSeries})
        series->clear();
    if (WorkloadSeries) WorkloadSeries->clear();
    ClearCooldownArea();

    if (test_.Recorded == 1 && analysis_->TestSeconds() > 0) SetTestChartTimeRange(0, analysis_->TestSeconds());
    QList<QPointF> rpm, heartRate, power;
    std::vector<astrand_display::Point> heartRatePoints;
    const std::vector<TestParams::TestData>& samples = analysis_->Data;
    for (auto sample = samples.rbegin(); sample != samples.rend(); ++sample) {
        const double x = sample->Second;
        rpm.append(QPointF(x, sample->Rpm));
        heartRate.append(QPointF(x, sample->HeartRate));
        power.append(QPointF(x, sample->Power * 6.0));
        heartRatePoints.push_back({x, static_cast<double>(sample->HeartRate)});
    }
    RpmSeries->replace(rpm);
    HeartRateSeries->replace(heartRate);
    AnalyzeActualHRSeries->replace(heartRate);
    PowerSeries->replace(power);

    if (astrand_display::HasCooldown(test_.AdditionalInfo))
        if (const auto span = astrand_display::CooldownSpan(samples))
            SetCooldownArea(span->from, span->to, TestChartLeftAxis()->max());

    if (WorkloadSeries) {
        if (analysis_->WorkloadInfo.empty()) {
            analyzeChart_->removeSeries(WorkloadSeries);
            delete WorkloadSeries;
            WorkloadSeries = nullptr;
        } else {
            QList<QPointF> workloads;
            for (size_t i = 0; i < analysis_->WorkloadInfo.size(); ++i)
                workloads.append(QPointF(static_cast<double>(i), analysis_->WorkloadInfo[i]));
            WorkloadSeries->replace(workloads);
        }
    }

    double maximum = 0;
    for (QAbstractSeries* series : analyzeChart_->series())
        if (auto* line = qobject_cast<QLineSeries*>(series); line && line->count() > 0)
            maximum = std::max(maximum, std::trunc(LargestX(line)));
    SetAnalyzeTimeRange(maximum);
    AnalyzeHRSeries->replace(chart_kit::ChartPoints(astrand_display::GroupAverages(heartRatePoints, 10)));
}

void TAstrandAnalyzeForm::SetAnalyzeTimeRange(double maximum) {
    chart_kit::SetMinuteAxis(*analyzeBottomAxis_, maximum, astrand_display::AnalyzeChartAxisLabel);
}

QStringList TAstrandAnalyzeForm::AnalyzeChartLabels() const { return analyzeBottomAxis_->categoriesLabels(); }
double TAstrandAnalyzeForm::AnalyzeChartTimeMax() const { return analyzeBottomAxis_->max(); }

std::string TAstrandAnalyzeForm::TestChartAxisLabel(double value) const {
    return astrand_display::TestChartAxisLabel(value);
}

void TAstrandAnalyzeForm::FillResults() {
    WorkloadEdit->setText(QString::number(test_.Workload));
    TestTimeEdit->setText(test_.Recorded != 0 ? ToQString(Format::Fixed(analysis_->TestTime, 2))
                                              : QString("MANUAL"));
    AcceptedHeartRateEdit->setText(QString::number(test_.AcceptedHr));
    VO2lminEdit->setText(ToQString(Format::Fixed(analysis_->VO2lmin, 2)));
    // Without a body weight there is no per-kilogram value.
    VO2mlkgminEdit->setText(test_.PersonWeight > 0 ? ToQString(Format::Fixed(analysis_->VO2mlkgmin, 2))
                                                   : QString::fromUtf8("\u2013"));
}

void TAstrandAnalyzeForm::FillCooldownDrop() {
    if (!astrand_display::HasCooldown(test_.AdditionalInfo)) return;
    CooldownDropLabel->show();
    HRDropEdit->show();
    const auto drop = astrand_display::CooldownDrop(analysis_->Data);
    HRDropEdit->setText(drop ? QString::number(*drop) : QString());
}

void TAstrandAnalyzeForm::TranslateForm() {
    const TextCtrl& t = TextCtrl::Instance();
    const std::string caption = FormatText(t.GetText("AstrandAnalyzeForm", "Caption"),
                                           {PersonCopy().FirstName, PersonCopy().LastName, DateOfTestEdit->text().toStdString()});
    if (!caption.empty()) setWindowTitle(ToQString(caption));
    for (const char* name : {"TestParametersGroupBox", "TestWorkloadLabel", "AcceptedHRLabel", "ATestTimeLabel"})
        if (auto* control = findChild<QWidget*>(name)) TranslateControl("AstrandAnalyzeForm", control);
    analyzeLeftAxis_->setTitleText(ToQString(t.GetText("AstrandAnalyzeForm", "_LeftAxisTitle")));
    analyzeRightAxis_->setTitleText(ToQString(t.GetText("AstrandAnalyzeForm", "_RightAxisTitle")));
    analyzeBottomAxis_->setTitleText(ToQString(t.GetText("AstrandAnalyzeForm", "_BottomAxisTitle")));
    AnalyzeHRSeries->setName(ToQString(t.GetText("AstrandAnalyzeForm", "_AnalyzeHRSeriesTitle")));
    AnalyzeActualHRSeries->setName(ToQString(t.GetText("AstrandAnalyzeForm", "_AnalyzeActualHRSeriesTitle")));
    // The test chart shows power in kpm/min here.
    TestChartRightAxis()->setTitleText(
        ToQString(t.GetText("AstrandAnalyzeForm", "_TestChartRightAxisTitle")));
}

void TAstrandAnalyzeForm::AdjustPagesForManualTest() {
    if (test_.Recorded == 0) {
        // The pages go from the window; their controls stay, unseen, for the editing code.
        for (QWidget* page : {TestDataTabSheet, TestGraphTabSheet}) {
            const int index = AnalyzePageControl->indexOf(page);
            if (index >= 0) AnalyzePageControl->removeTab(index);
            page->hide();
        }
        AnalyzeChart->hide();
    }
    AnalyzePageControl->setCurrentWidget(AnalyzeTabSheet);
}

// ---- editing ----

void TAstrandAnalyzeForm::SaveBitBtnClick() {
    const int s = TagUpDown->value();
    if (!CellInt(*TestDataStringGrid, 1, s + 1)) return;
    SaveTagAt(data_, analysis_->Tags, TestKindOf<CIxoAstrand>::table, test_.Created, s, s);
}

void TAstrandAnalyzeForm::RemoveBitBtnClick() {
    const int s = TagUpDown->value();
    RemoveTagAt(data_, analysis_->Tags, s, s);
}

void TAstrandAnalyzeForm::AddSignalItemClick() {
    const int testSeconds = test_.Recorded == 1 ? analysis_->TestSeconds() : 0;
    if (!RunAddSignalDialog(testSeconds, TestKindOf<CIxoAstrand>::table, test_.Created)) return;
    analysis_->LoadSignals();
    FillForm();
}

void TAstrandAnalyzeForm::DeleteSignalClick(int index) {
    std::vector<TestSignal>& signals = analysis_->Signals;
    if (index < 0 || static_cast<size_t>(index) >= signals.size())
        throw std::out_of_range("There is no signal " + std::to_string(index) + ".");
    if (!data_.DeleteSignal(signals[static_cast<size_t>(index)])) return;
    signals.erase(signals.begin() + index);
    DropSignalSeries(index);
    FillForm();
}

// ---- print and export ----

report::Report TAstrandAnalyzeForm::BuildReport() {
    report::Report report = astrand_report::BuildAstrandReport(
        {test_, PersonCopy(), *analysis_, metricUnits_, Settings::Instance().GetReportType()});
    PutChartsIntoReport(report, astrand_report::kFirstPage, astrand_report::kAnalyzeChart, *AnalyzeChart);
    return report;
}

void TAstrandAnalyzeForm::PrintReport() {
    TBaseAnalyzeForm::PrintReport();
    if (!PrintBuiltReport([this] { return BuildReport(); })) UserPrompts::Instance().ShowMessage(TextCtrl::Instance().GetText("AstrandAnalyzeForm", "_CantFindPrinter"));
}

bool TAstrandAnalyzeForm::CopyToClipboard() {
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

    AstrandExportInput input;
    input.firstName = PersonCopy().FirstName;
    input.lastName = PersonCopy().LastName;
    input.dateOfTest = DateOfTestEdit->text().toStdString();
    input.vo2lmin = VO2lminEdit->text().toStdString();
    input.vo2mlkgmin = VO2mlkgminEdit->text().toStdString();
    input.classText = ClassifyEdit->text().toStdString();
    input.samples = analysis_->Data;
    for (size_t k = 1; k <= input.samples.size(); ++k) {
        input.rpmTexts.push_back(grid_cells::Cell(*TestDataStringGrid, 2, static_cast<int>(k)));
        input.tagTexts.push_back(grid_cells::Cell(*TestDataStringGrid, TagColumn(), static_cast<int>(k)));
    }
    std::optional<ExportPeriod> limits;
    if (period == TExportForm::kChartLimits)
        limits = ExportPeriod{TestChartTimeMin(), TestChartTimeMax()};
    else if (period == TExportForm::kCustomPeriod)
        limits = ExportPeriod{static_cast<double>(start), static_cast<double>(end)};
    const QString text = ToQString(BuildAstrandExportText(input, limits));

    if (destination == TExportForm::kClipboard) {
        QGuiApplication::clipboard()->setText(text);
        return true;
    }
    QFile file(ToQString(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(Utf16LittleEndian(text)) < 0) {
        UserPrompts::Instance().ShowMessage(TextCtrl::Instance().GetText("AstrandAnalyzeForm", "_FileNotCreated") +
                                            "\n" + fileName + "\n" + file.errorString().toStdString());
        return false;
    }
    return true;
}

// ---- opening ----

QWidget* OpenAstrandAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                             CIxoBDataManager& data) {
    return OpenStoredTestWindow<TAstrandAnalyzeForm>(ids, metricUnits, mainWindow, data,
                                                     &CIxoBDataManager::LoadAstrandTestData);
}
