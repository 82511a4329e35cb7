#include "exercise/who_ymca/ui/WhoAnalyzeForm.h"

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
#include "exercise/frame/ui/ClassColors.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "exercise/who_ymca/LevelsReport.h"
#include "exercise/who_ymca/WhoAnalysisDisplay.h"
#include "exercise/who_ymca/WhoAnalyze.h"
#include "exercise/who_ymca/WhoClipboardText.h"
#include "exercise/who_ymca/WhoReport.h"
#include "exercise/who_ymca/ui/LevelsAnalyzePage.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QList<QPointF> Points(const std::vector<analyze_frame::ChartPoint>& points) {
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(points.size()));
    for (const auto& p : points) list.append(QPointF(p.x, p.y));
    return list;
}

// The main phase of the test ends with its third level.
constexpr int kMainPhaseEnd = 720;

}  // namespace

TWHOAnalyzeForm::TWHOAnalyzeForm(const CIxoWHO& test, bool metricUnits, MainWindowAccess* mainWindow,
                                 QWidget* owner, CIxoBDataManager& data)
    : TBaseAnalyzeForm(mainWindow, owner), test_(test), data_(data), metricUnits_(metricUnits) {
    setObjectName("WHOAnalyzeForm");
    setWindowTitle("WHO Analyze");
    resize(678, 398);
    BuildAnalyzePage();
    TranslateTexts();
    // FOLD: the window's own copy of the person and the group name.
    if (test.Person) {
        person_ = *test.Person;
        if (test.Person->Group) groupName_ = test.Person->Group->Name;
    }
    person_.Group = nullptr;
    test_.Person = &person_;
    SetTagColumn(4);
    analysis_ = std::make_unique<WhoAnalyze>(&test_, data_);
    FitToText();
    UseAddSignalForm(data_);
    ShowTest();
    setWindowTitle(Q(FormatText(TextCtrl::Instance().GetText("WHOAnalyzeForm", "Caption"),
                                {person_.FirstName, person_.LastName, DateOfTestEdit->text().toStdString()})));
    HideRecordingTabs();
    data_.AddLastUsedTest(test, TestKind::WHO);
}

TWHOAnalyzeForm::~TWHOAnalyzeForm() = default;

void TWHOAnalyzeForm::BuildAnalyzePage() {
    AnalyzePageControl->setCurrentWidget(AnalyzeTabSheet);
    TestDataStringGrid->setToolTip("Right-Click to Add/Delete Signals");
    int column = 0;
    for (int width : {53, 55, 78, 90, 93}) TestDataStringGrid->setColumnWidth(column++, width);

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
    AnalyzeSideLayout()->insertWidget(0, TestParametersGroupBox);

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

    connect(SaveBitBtn, &QPushButton::clicked, this, Guarded([this] { SaveBitBtnClick(); }));
    connect(RemoveBitBtn, &QPushButton::clicked, this, Guarded([this] { RemoveBitBtnClick(); }));
    connect(AddSignalItem, &QAction::triggered, this, Guarded([this] { AddSignalItemClick(); }));
}

void TWHOAnalyzeForm::TranslateTexts() {
    const TextCtrl& t = TextCtrl::Instance();
    for (const char* name : {"TestParametersGroupBox", "LevelLabel", "PowerLabel", "HeartRateLabel", "Level1Label",
                             "Level2Label", "Level3Label"})
        if (auto* control = findChild<QWidget*>(name)) TranslateControl("WHOAnalyzeForm", control);
    grid_cells::SetCell(*TestDataStringGrid, 3, 0, t.GetText("WHOAnalyzeForm", "_PowerWatt"));
    heartRateAxis_->setTitleText(Q(t.GetText("WHOAnalyzeForm", "_LeftAxisTitle")));
    powerAxis_->setTitleText(Q(t.GetText("WHOAnalyzeForm", "_BottomAxisTitle")));
    HRLineSeries->setName(Q(t.GetText("WHOAnalyzeForm", "_HRLineSeries")));
    HRPointsSeries->setName(Q(t.GetText("WHOAnalyzeForm", "_HRPointsSeries")));
}

// ---- filling ----

void TWHOAnalyzeForm::ShowTest() {
    FillPersonAndTest();
    FillBorgGrid();
    FillSampleGrid();
    FillTags();
    FillSignals();
    FillTestChart();
    FillLevelsAndResults();
    FillAnalyzeChart();
    FillCooldownDrop();
    DrawMaxHrLines(test_.MaxHeartRate);
    if (!analysis_->Data.empty()) TagUpDown->setMaximum(analysis_->Data.front().Second);
}

void TWHOAnalyzeForm::FillPersonAndTest() {
    const TextCtrl& t = TextCtrl::Instance();
    // FOLD: the person fields from the copy.
    FirstNameEdit->setText(Q(person_.FirstName));
    LastNameEdit->setText(Q(person_.LastName));
    GroupNameEdit->setText(Q(groupName_));
    SexRadioGroup->SetItemIndex(person_.Sex == "M" ? 0 : 1);
    DayEdit->setText(Q(Format::DateTimeWith(person_.DateOfBirth, "d")));
    MonthEdit->setText(Q(Format::DateTimeWith(person_.DateOfBirth, "M")));
    YearEdit->setText(Q(Format::DateTimeWith(person_.DateOfBirth, "yyyy")));
    if (metricUnits_) {
        WeightLabel->setText(Q(t.GetText("WHOAnalyzeForm", "_WeightSI")));
        TestWeightLabel->setText(Q(t.GetText("WHOAnalyzeForm", "_WeightTestSI")));
        HeightEdit->setText(QString::number(person_.Height));
    } else {
        TestWeightLabel->setText(Q(t.GetText("WHOAnalyzeForm", "_WeightTestUS")));
        WeightLabel->setText(Q(t.GetText("WHOAnalyzeForm", "_WeightUS")));
        HeightEdit->setText(Q(analyze_frame::FeetAndInchesText(person_.Height)));
    }
    WeightEdit->setText(QString::number(analyze_frame::ShownPersonWeight(person_.Weight, metricUnits_)));
    TestWeightEdit->setText(QString::number(analyze_frame::ShownTestWeight(test_.PersonWeight, metricUnits_)));
    TestTypeEdit->setText("WHO");
    DateOfTestEdit->setText(Q(Format::DateTimeWith(test_.Created, "d.M.yyyy H:mm:ss")));
    SupervisorEdit->setText(Q(test_.Supervisor));
    AdditionalInfoMemo->setPlainText(Q(test_.AdditionalInfo));
    TestMaxHREdit->setText(QString::number(test_.MaxHeartRate));
}

void TWHOAnalyzeForm::FillBorgGrid() {
    // FOLD: the Borg grid.
    BorgStringGrid->clearContents();
    grid_cells::SetRowCount(*BorgStringGrid, 9);
    BorgsIndexGroupBox->setVisible(test_.BorgOn);
    if (!test_.BorgOn) return;
    int row = 1;
    for (const int32_t rating : analysis_->BorgScale) {
        grid_cells::SetRowCount(*BorgStringGrid, grid_cells::RowCount(*BorgStringGrid) + 1);
        grid_cells::SetCell(*BorgStringGrid, 0, row, std::to_string(row));
        grid_cells::SetCell(*BorgStringGrid, 1, row, std::to_string(rating));
        ++row;
    }
}

void TWHOAnalyzeForm::FillSampleGrid() {
    // FOLD: the sample grid oldest first.
    QTableWidget& grid = *TestDataStringGrid;
    const QSignalBlocker blocker(&grid);
    grid.clearContents();
    const std::vector<TestParams::TestData>& samples = analysis_->Data;
    grid_cells::SetRowCount(grid, 2 + static_cast<int>(samples.size()));
    int row = 1;
    for (auto sample = samples.rbegin(); sample != samples.rend(); ++sample, ++row) {
        grid_cells::SetCell(grid, 0, row, std::to_string(static_cast<uint32_t>(sample->Second)));
        grid_cells::SetCell(grid, 1, row, std::to_string(static_cast<uint32_t>(sample->HeartRate)));
        grid_cells::SetCell(grid, 2, row, std::to_string(static_cast<uint32_t>(sample->Rpm)));
        grid_cells::SetCell(grid, 3, row, std::to_string(static_cast<uint32_t>(sample->Power)));
    }
}

void TWHOAnalyzeForm::AddTagPoint(int second, const std::string& info) {
    // FOLD: the sample of a second.
    for (const TestParams::TestData& sample : analysis_->Data)
        if (sample.Second == second) {
            TagSeries->Add(second, sample.HeartRate, Q(info));
            return;
        }
}

void TWHOAnalyzeForm::FillTags() {
    TagSeries->Clear();
    const std::vector<TestParams::TestData>& samples = analysis_->Data;
    for (const TestTag& tag : analysis_->Tags) {
        // FOLD: the grid row of a second.
        for (size_t i = 0; i < samples.size(); ++i)
            if (samples[i].Second == tag.Seconds) {
                grid_cells::SetCell(*TestDataStringGrid, TagColumn(), static_cast<int>(samples.size() - i), tag.Info);
                AddTagPoint(tag.Seconds, tag.Info);
                break;
            }
    }
    SetSelectedTagCell(grid_cells::Cell(*TestDataStringGrid, TagColumn(), 1), 0);
}

void TWHOAnalyzeForm::FillSignals() {
    FillSignalColumns(analysis_->Signals, 5, [this](int index) { DeleteSignalClick(index); });
}

void TWHOAnalyzeForm::FillTestChart() {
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
        power.append(QPointF(x, sample->Power));
    }
    RpmSeries->replace(rpm);
    HeartRateSeries->replace(heartRate);
    PowerSeries->replace(power);
    // FOLD: the cool-down band from the end of the main phase.
}

void TWHOAnalyzeForm::FillLevelsAndResults() {
    Power1Edit->setText(Q(Format::Float(test_.Power1)));
    Power2Edit->setText(Q(Format::Float(test_.Power2)));
    Power3Edit->setText(Q(Format::Float(test_.Power3)));
    HeartRate1Edit->setText(QString::number(test_.Rate1));
    HeartRate2Edit->setText(QString::number(test_.Rate2));
    HeartRate3Edit->setText(QString::number(test_.Rate3));
    if (analysis_->VO2lmin == 0) {
        ClassifyEdit->setText(Q(TextCtrl::Instance().GetText("WHOAnalyzeForm", "_OutOfTable")));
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

void TWHOAnalyzeForm::FillAnalyzeChart() {
    const who_display::AnalyzeChart chart =
        who_display::ComputeAnalyzeChart(test_, test_.MaxHeartRate, analysis_->MaxWorkload, heartRateAxis_->min());
    powerAxis_->setMax(who_display::kPowerAxisMax);
    HRPointsSeries->replace(Points(chart.points));
    HRLineSeries->replace(Points(chart.line));
    VerticalSeries->replace(Points(chart.vertical));
}

void TWHOAnalyzeForm::FillCooldownDrop() {
    CooldownDropLabel->hide();
    HRDropEdit->hide();
    HRDropEdit->clear();
    // FOLD: the drop over the cool-down from the end of the main phase.
    (void)kMainPhaseEnd;
}

void TWHOAnalyzeForm::HideRecordingTabs() {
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

std::string TWHOAnalyzeForm::TestChartAxisLabel(double value) const {
    return who_display::TimeAxisLabel(Format::Float(value));
}

// ---- editing ----

std::optional<int> TWHOAnalyzeForm::EditorSecond() const {
    const std::vector<TestParams::TestData>& samples = analysis_->Data;
    const int row = TagUpDown->value() + 1;
    if (row < 1 || row > static_cast<int>(samples.size())) return std::nullopt;
    return samples[samples.size() - static_cast<size_t>(row)].Second;
}

void TWHOAnalyzeForm::SaveBitBtnClick() {
    const auto second = EditorSecond();
    if (!second) return;
    SaveTagAt(data_, analysis_->Tags, WhoAnalyze::kTableName, test_.Created, *second, TagUpDown->value());
}

void TWHOAnalyzeForm::RemoveBitBtnClick() {
    const auto second = EditorSecond();
    if (!second) return;
    RemoveTagAt(data_, analysis_->Tags, *second, TagUpDown->value());
}

void TWHOAnalyzeForm::AddSignalItemClick() {
    if (analysis_->Data.empty()) return;
    if (!RunAddSignalDialog(analysis_->Data.front().Second, WhoAnalyze::kTableName, test_.Created)) return;
    analysis_->LoadSignals();
    ShowTest();
}

void TWHOAnalyzeForm::DeleteSignalClick(int index) {
    std::vector<TestSignal>& signals = analysis_->Signals;
    if (index < 0 || static_cast<size_t>(index) >= signals.size()) return;
    if (!data_.DeleteSignal(signals[static_cast<size_t>(index)])) return;
    signals.erase(signals.begin() + index);
    ShowTest();
}

// ---- print and export ----

report::Report TWHOAnalyzeForm::BuildReport() {
    report::Report report =
        who_report::BuildWhoReport({test_, person_, *analysis_, metricUnits_, Settings::Instance().GetReportType()});
    if (report::Page* first = FindReportPage(report, who_report::kFirstPage))
        if (report::ImageItem* chart = FindReportImage(*first, levels_report::kAnalyzeChart))
            chart->png = GrabChart(*AnalyzeChart, PictureSize(*chart));
    PutChartIntoReport(report);
    PutLogoIntoReport(report);
    return report;
}

void TWHOAnalyzeForm::PrintReport() {
    bool printed = false;
    try {
        printed = PrintOnCurrentPrinter(BuildReport());
    } catch (const std::exception&) {
        printed = false;
    }
    if (!printed) UserPrompts::Instance().ShowMessage(TextCtrl::Instance().GetText("WHOAnalyzeForm", "_NoPrinter"));
}

std::string TWHOAnalyzeForm::ClipboardText() const {
    WhoClipboardInput input;
    input.firstName = person_.FirstName;
    input.lastName = person_.LastName;
    input.dateOfTest = DateOfTestEdit->text().toStdString();
    input.power1 = test_.Power1;
    input.power2 = test_.Power2;
    input.power3 = test_.Power3;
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
    return BuildWhoClipboardText(input);
}

bool TWHOAnalyzeForm::CopyToClipboard() {
    QGuiApplication::clipboard()->setText(Q(ClipboardText()));
    return true;
}

// ---- opening ----

QWidget* OpenWhoAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow, CIxoBDataManager& data) {
    // FOLD: the stored test copied with its samples.
    auto* stored = static_cast<CIxoWHO*>(data.FindTest(TestKind::WHO, ids.personId, ids.testId));
    if (!stored) return nullptr;
    CIxoWHO test = *stored;
    if (test.Data.empty()) data.LoadWHOTestData(test);
    return new TWHOAnalyzeForm(test, metricUnits, mainWindow, mainWindow ? mainWindow->Window() : nullptr, data);
}
