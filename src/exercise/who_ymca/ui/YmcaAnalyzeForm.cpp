#include "exercise/who_ymca/ui/YmcaAnalyzeForm.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QClipboard>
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

#include "app/Settings.h"
#include "app/TextCtrl.h"
#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowContext.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/StoredTestCopy.h"
#include "exercise/frame/ui/ClassColors.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "exercise/who_ymca/LevelsReport.h"
#include "exercise/who_ymca/YmcaAnalysisDisplay.h"
#include "exercise/who_ymca/YmcaAnalyze.h"
#include "exercise/who_ymca/YmcaClipboardText.h"
#include "exercise/who_ymca/YmcaReport.h"
#include "exercise/who_ymca/ui/LevelsAnalyzePage.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QList<QPointF> Points(const std::vector<analyze_frame::ChartPoint>& points) {
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(points.size()));
    for (const auto& p : points) list.append(QPointF(p.x, p.y));
    return list;
}

constexpr int kKpmPerWatt = 6;

// A stage not reached shows its edits on the menu colour, as unused.
void ShowAsUsed(QLineEdit* edit, bool used) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QGuiApplication::palette().color(used ? QPalette::Base : QPalette::Window));
    edit->setPalette(palette);
    edit->setAutoFillBackground(true);
}

}  // namespace

TYmcaAnalyzeForm::TYmcaAnalyzeForm(const CIxoYMCA& test, bool metricUnits, MainWindowAccess* mainWindow,
                                   QWidget* owner, CIxoBDataManager& data)
    : TBaseAnalyzeForm(mainWindow, owner), test_(test), data_(data), metricUnits_(metricUnits) {
    setObjectName("YmcaAnalyzeForm");
    setWindowTitle("YMCA Analyze");
    resize(678, 398);
    BuildAnalyzePage();
    test_.Person = AdoptPerson(test.Person);
    SetTagColumn(4);
    analysis_ = std::make_unique<YmcaAnalyze>(&test_, data_);
    UseAddSignalForm(data_);
    ShowTest();
    TranslateTexts();
    FitToText();
    HideRecordingTabs();
    data_.AddLastUsedTest(test, TestKind::YMCA);
}

TYmcaAnalyzeForm::~TYmcaAnalyzeForm() = default;

void TYmcaAnalyzeForm::BuildAnalyzePage() {
    AnalyzePageControl->setCurrentWidget(AnalyzeTabSheet);
    TestDataStringGrid->setToolTip("Right-Click to Add/Delete Signals");
    int column = 0;
    for (int width : {53, 55, 78, 90, 93}) TestDataStringGrid->setColumnWidth(column++, width);
    // The test chart shows the workload in kpm/min.
    TestChartRightAxis()->setRange(0, 2200);
    TestChartRightAxis()->setTitleText("Workload (kpm/min)");
    PowerSeries->setName("Workload");
    HeartRateSeries->setName("Heart Rate");

    const levels_page::ParametersBox box = levels_page::BuildParametersBox(
        AnalyzeTabSheet, {"TestParamsGroupBox",
                          "Level",
                          "WorkloadLabel",
                          "Workload [kpm/min]",
                          "Workload",
                          {"1st  [1 - 3 min]", "2nd [3 - 6 min]", "3rd  [6 - 9 min]"}});
    TestParamsGroupBox = box.box;
    Workload1Edit = box.workloadEdits[0];
    Workload2Edit = box.workloadEdits[1];
    Workload3Edit = box.workloadEdits[2];
    HeartRate1Edit = box.heartRateEdits[0];
    HeartRate2Edit = box.heartRateEdits[1];
    HeartRate3Edit = box.heartRateEdits[2];
    AnalyzeSideLayout()->insertWidget(0, TestParamsGroupBox);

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

    connect(SaveBitBtn, &QPushButton::clicked, this, Guarded([this] { SaveBitBtnClick(); }));
    connect(RemoveBitBtn, &QPushButton::clicked, this, Guarded([this] { RemoveBitBtnClick(); }));
    connect(AddSignalItem, &QAction::triggered, this, Guarded([this] { AddSignalItemClick(); }));
}

void TYmcaAnalyzeForm::TranslateTexts() {
    const TextCtrl& t = TextCtrl::Instance();
    setWindowTitle(Q(FormatText(t.GetText("YmcaAnalyzeForm", "Caption"),
                                {PersonCopy().FirstName, PersonCopy().LastName, DateOfTestEdit->text().toStdString()})));
    for (const char* name : {"TestParamsGroupBox", "LevelLabel", "Level1Label", "Level2Label", "Level3Label",
                             "WorkloadLabel", "HeartRateLabel"})
        if (auto* control = findChild<QWidget*>(name)) TranslateControl("YmcaAnalyzeForm", control);
    heartRateAxis_->setTitleText(Q(t.GetText("YmcaAnalyzeForm", "_LeftAxisTitle")));
    workloadAxis_->setTitleText(Q(t.GetText("YmcaAnalyzeForm", "_BottomAxisTitle")));
    HRLineSeries->setName(Q(t.GetText("YmcaAnalyzeForm", "_HRLineSeries")));
    MeasPointSeries->setName(Q(t.GetText("YmcaAnalyzeForm", "_MeasPointSeries")));
    grid_cells::SetCell(*TestDataStringGrid, 3, 0, t.GetText("YmcaAnalyzeForm", "_PowerKpm"));
    grid_cells::SetCell(*TestDataStringGrid, 4, 0, t.GetText("YmcaAnalyzeForm", "_Tag"));
    // The base names the right axis in watts; here it counts kpm/min.
    TestChartRightAxis()->setTitleText(Q(t.GetText("YmcaAnalyzeForm", "_TestChartRightAxisTitle")));
}

// ---- filling ----

void TYmcaAnalyzeForm::ShowTest() {
    FillPersonAndTest();
    FillBorgGrid();
    FillSampleGrid();
    FillTags();
    FillSignals();
    FillTestChart();
    FillResults();
    FillStages();
    FillAnalyzeChart();
    FillCooldownDrop();
    DrawMaxHrLines(test_.MaxHeartRate);
    if (!analysis_->Data.empty()) TagUpDown->setMaximum(analysis_->Data.front().Second);
}

void TYmcaAnalyzeForm::FillPersonAndTest() {
    const TextCtrl& t = TextCtrl::Instance();
    const CIxoPerson& person = PersonCopy();
    ShowPersonFields();
    if (metricUnits_) {
        WeightLabel->setText(Q(t.GetText("YmcaAnalyzeForm", "_WeightKG")));
        TestWeightLabel->setText(Q(t.GetText("YmcaAnalyzeForm", "_WeightTestKG")));
        HeightEdit->setText(QString::number(person.Height));
    } else {
        WeightLabel->setText(Q(t.GetText("YmcaAnalyzeForm", "_WeightLbs")));
        TestWeightLabel->setText(Q(t.GetText("YmcaAnalyzeForm", "_WeightTestLbs")));
        HeightEdit->setText(Q(analyze_frame::FeetAndInchesText(person.Height)));
    }
    WeightEdit->setText(QString::number(analyze_frame::ShownPersonWeight(person.Weight, metricUnits_)));
    TestWeightEdit->setText(QString::number(analyze_frame::ShownTestWeight(test_.PersonWeight, metricUnits_)));
    TestTypeEdit->setText("YMCA");
    DateOfTestEdit->setText(Q(Format::DateTimeWith(test_.Created, "d.M.yyyy H:mm:ss")));
    SupervisorEdit->setText(Q(test_.Supervisor));
    AdditionalInfoMemo->setPlainText(Q(test_.AdditionalInfo));
    TestMaxHREdit->setText(QString::number(test_.MaxHeartRate));
}

void TYmcaAnalyzeForm::FillBorgGrid() { FillBorgRows(test_.BorgOn, analysis_->BorgScale, 9); }

// One empty row stays below the newest sample.
void TYmcaAnalyzeForm::FillSampleGrid() { FillSampleRows(analysis_->Data, kKpmPerWatt, 1); }

void TYmcaAnalyzeForm::AddTagPoint(int second, const std::string& info) {
    // A tag at a second without a sample has no heart rate to sit on.
    if (const TestParams::TestData* sample = analyze_frame::SampleOfSecond(analysis_->Data, second))
        TagSeries->Add(second, sample->HeartRate, Q(info));
}

void TYmcaAnalyzeForm::FillTags() {
    TagSeries->Clear();
    for (const TestTag& tag : analysis_->Tags) {
        const auto row = analyze_frame::GridRowOfSecond(analysis_->Data, tag.Seconds);
        if (!row) continue;
        grid_cells::SetCell(*TestDataStringGrid, TagColumn(), *row, tag.Info);
        AddTagPoint(tag.Seconds, tag.Info);
    }
    SetSelectedTagCell(grid_cells::Cell(*TestDataStringGrid, TagColumn(), 1), 0);
}

void TYmcaAnalyzeForm::FillSignals() {
    FillSignalColumns(analysis_->Signals, 5, [this](int index) { DeleteSignalClick(index); });
}

void TYmcaAnalyzeForm::FillTestChart() {
    for (QLineSeries* series : {RpmSeries, HeartRateSeries, PowerSeries}) series->clear();
    ClearCooldownArea();
    if (test_.Recorded == 0) return;
    const std::vector<TestParams::TestData>& samples = analysis_->Data;
    if (!samples.empty()) SetTestChartTimeRange(0, samples.front().Second);
    QList<QPointF> rpm, heartRate, power;
    for (auto sample = samples.rbegin(); sample != samples.rend(); ++sample) {
        const double x = sample->Second;
        rpm.append(QPointF(x, sample->Rpm));
        heartRate.append(QPointF(x, sample->HeartRate));
        power.append(QPointF(x, sample->Power * kKpmPerWatt));
    }
    RpmSeries->replace(rpm);
    HeartRateSeries->replace(heartRate);
    PowerSeries->replace(power);
    if (const auto band = CooldownBand())
        SetCooldownArea(band->start, band->end, TestChartLeftAxis()->max());
}

std::optional<analyze_frame::CooldownBand> TYmcaAnalyzeForm::CooldownBand() const {
    return analyze_frame::CooldownAfter(test_.AdditionalInfo, analysis_->Data, ymca_display::MainPhaseEnd(test_));
}

void TYmcaAnalyzeForm::FillResults() {
    if (analysis_->VO2lmin == 0) {
        ClassifyEdit->setText(Q(TextCtrl::Instance().GetText("YmcaAnalyzeForm", "_OutOfTable")));
        VO2lminEdit->clear();
        VO2mlkgminEdit->clear();
        return;
    }
    ClassifyEdit->setText(Q(analysis_->ClassText));
    const int classNumber = analysis_->ClassNumber;
    if (classNumber >= 0 && classNumber < static_cast<int>(ClassColors.size()))
        SetClassColour(ClassColors[static_cast<size_t>(classNumber)]);
    VO2lminEdit->setText(Q(Format::Fixed(analysis_->VO2lmin, 2)));
    VO2mlkgminEdit->setText(Q(Format::Fixed(analysis_->VO2mlkgmin, 2)));
}

void TYmcaAnalyzeForm::FillStages() {
    Workload1Edit->setText(Q(Format::Float(test_.Workload1)));
    Workload2Edit->setText(Q(Format::Float(test_.Workload2)));
    HeartRate1Edit->setText(QString::number(test_.Rate1));
    HeartRate2Edit->setText(QString::number(test_.Rate2));
    for (QLineEdit* edit : {Workload3Edit, HeartRate3Edit}) ShowAsUsed(edit, test_.Passed3);
    Workload3Edit->setText(test_.Passed3 ? Q(Format::Float(test_.Workload3)) : QString());
    HeartRate3Edit->setText(test_.Passed3 ? QString::number(test_.Rate3) : QString());
}

void TYmcaAnalyzeForm::FillAnalyzeChart() {
    const ymca_display::AnalyzeChart chart =
        ymca_display::ComputeAnalyzeChart(test_, analysis_->MaxWorkload, heartRateAxis_->min());
    MeasPointSeries->replace(Points(chart.points));
    HRLineSeries->replace(Points(chart.line));
    VerticalSeries->replace(Points(chart.vertical));
}

void TYmcaAnalyzeForm::FillCooldownDrop() {
    const auto band = CooldownBand();
    CooldownDropLabel->setVisible(band.has_value());
    HRDropEdit->setVisible(band.has_value());
    HRDropEdit->setText(band ? QString::number(band->drop) : QString());
}

void TYmcaAnalyzeForm::HideRecordingTabs() {
    if (test_.Recorded == 0) {
        // The pages go from the window; their controls stay, unseen, for the editing code.
        for (QWidget* page : {TestDataTabSheet, TestGraphTabSheet}) {
            const int index = AnalyzePageControl->indexOf(page);
            if (index >= 0) AnalyzePageControl->removeTab(index);
            page->hide();
        }
    }
    AnalyzePageControl->setCurrentWidget(AnalyzeTabSheet);
}

std::string TYmcaAnalyzeForm::TestChartAxisLabel(double value) const {
    return analyze_frame::TestChartAxisLabel(value);
}

// ---- editing ----

std::optional<int> TYmcaAnalyzeForm::EditorSecond() const {
    const std::vector<TestParams::TestData>& samples = analysis_->Data;
    const int row = TagUpDown->value() + 1;
    if (row < 1 || row > static_cast<int>(samples.size())) return std::nullopt;
    return samples[samples.size() - static_cast<size_t>(row)].Second;
}

void TYmcaAnalyzeForm::SaveBitBtnClick() {
    const auto second = EditorSecond();
    if (!second) return;
    const int position = TagUpDown->value();
    if (!SaveTagAt(data_, analysis_->Tags, YmcaAnalyze::kTableName, test_.Created, *second, position)) return;
    // The memo shows the tag as it was stored; the buttons stay as the save left them.
    const QSignalBlocker blocker(TagInfoMemo);
    TagInfoMemo->setPlainText(Q(grid_cells::Cell(*TestDataStringGrid, TagColumn(), position + 1)));
}

void TYmcaAnalyzeForm::RemoveBitBtnClick() {
    const auto second = EditorSecond();
    if (!second) return;
    RemoveTagAt(data_, analysis_->Tags, *second, TagUpDown->value());
}

void TYmcaAnalyzeForm::AddSignalItemClick() {
    if (analysis_->Data.empty()) return;
    if (!RunAddSignalDialog(analysis_->Data.front().Second, YmcaAnalyze::kTableName, test_.Created)) return;
    analysis_->LoadSignals();
    ShowTest();
}

void TYmcaAnalyzeForm::DeleteSignalClick(int index) {
    std::vector<TestSignal>& signals = analysis_->Signals;
    if (index < 0 || static_cast<size_t>(index) >= signals.size()) return;
    if (!data_.DeleteSignal(signals[static_cast<size_t>(index)])) return;
    signals.erase(signals.begin() + index);
    ShowTest();
}

// ---- print and export ----

report::Report TYmcaAnalyzeForm::BuildReport() {
    const bool recorded = test_.Recorded != 0;
    report::Report report =
        ymca_report::BuildYmcaReport({test_, PersonCopy(), *analysis_, metricUnits_, Settings::Instance().GetReportType()});
    if (report::Page* first = FindReportPage(report, ymca_report::kFirstPage); first && recorded)
        if (report::ImageItem* chart = FindReportImage(*first, levels_report::kAnalyzeChart))
            chart->png = GrabChart(*AnalyzeChart, PictureSize(*chart));
    PutChartIntoReport(report);
    PutLogoIntoReport(report);
    return report;
}

void TYmcaAnalyzeForm::PrintReport() {
    bool printed = false;
    try {
        printed = PrintOnCurrentPrinter(BuildReport());
    } catch (const std::exception&) {
        printed = false;
    }
    if (!printed) UserPrompts::Instance().ShowMessage(TextCtrl::Instance().GetText("YmcaAnalyzeForm", "_NoPrinter"));
}

std::string TYmcaAnalyzeForm::ClipboardText() const {
    YmcaClipboardInput input;
    input.firstName = PersonCopy().FirstName;
    input.lastName = PersonCopy().LastName;
    input.dateOfTest = DateOfTestEdit->text().toStdString();
    input.passed3 = test_.Passed3;
    input.workload1 = test_.Workload1;
    input.workload2 = test_.Workload2;
    input.workload3 = test_.Workload3;
    input.rate1 = test_.Rate1;
    input.rate2 = test_.Rate2;
    input.rate3 = test_.Rate3;
    input.maxWorkload = analysis_->MaxWorkload;
    input.maxHeartRate = test_.MaxHeartRate;
    input.vo2lmin = VO2lminEdit->text().toStdString();
    input.vo2mlkgmin = VO2mlkgminEdit->text().toStdString();
    input.samples = analysis_->Data;
    for (size_t row = 1; row <= input.samples.size(); ++row) {
        input.cadenceCells.push_back(grid_cells::Cell(*TestDataStringGrid, 2, static_cast<int>(row)));
        input.tagCells.push_back(grid_cells::Cell(*TestDataStringGrid, TagColumn(), static_cast<int>(row)));
    }
    return BuildYmcaClipboardText(input);
}

bool TYmcaAnalyzeForm::CopyToClipboard() {
    QGuiApplication::clipboard()->setText(Q(ClipboardText()));
    return true;
}

// ---- opening ----

QWidget* OpenYmcaAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                          CIxoBDataManager& data) {
    const auto test = CopyStoredTest(data, TestKind::YMCA, ids.personId, ids.testId, &CIxoBDataManager::LoadYMCATestData);
    if (!test) return nullptr;
    return new TYmcaAnalyzeForm(*test, metricUnits, mainWindow, mainWindow ? mainWindow->Window() : nullptr, data);
}
