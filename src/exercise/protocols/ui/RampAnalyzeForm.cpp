#include "exercise/protocols/ui/RampAnalyzeForm.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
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
#include <cstdint>
#include <optional>

#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "base/ui/ChartKit.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/QtText.h"
#include "base/ui/ReportPrinting.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowContext.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ui/ClassColors.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/frame/ui/OpenStoredTestWindow.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "exercise/protocols/RampAnalysisPages.h"
#include "exercise/protocols/RampAnalyze.h"
#include "exercise/protocols/RampAnalyzeReport.h"
#include "exercise/protocols/RampClipboardText.h"

namespace {

QLineEdit* LevelEdit(const char* name, QWidget* parent) {
    QLineEdit* edit = ReadOnlyEdit(name, parent);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

}  // namespace

TRampAnalyzeForm::TRampAnalyzeForm(const CIxoRamp& test, bool metricUnits, MainWindowAccess* mainWindow,
                                   QWidget* owner, CIxoBDataManager& data)
    : TBaseAnalyzeForm(mainWindow, owner), test_(test), data_(data), metricUnits_(metricUnits) {
    setObjectName("RampAnalyzeForm");
    setWindowTitle("Incremental Analysis");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(657, 428);
    // The cache's person and protocol are replaced by its reloads: the window
    // keeps their fields as they are now, under the same IDs.
    test_.Person = AdoptPerson(test.Person);
    if (test.Protocol) {
        protocol_ = *test.Protocol;
        test_.Protocol = &protocol_;
    }
    SetTagColumn(4);
    BuildControls();
    analysis_ = std::make_unique<RampAnalyze>(&test_, data_);
    UseAddSignalForm(data_);
    FillPages();
    TranslateTexts();
    UpdateMaxHRButton->show();
    UpdateMaxHRButton->setEnabled(true);
    RemoveSamplePages();
    data_.AddLastUsedTest(test, TestKind::Incremental);
}

TRampAnalyzeForm::~TRampAnalyzeForm() = default;

void TRampAnalyzeForm::BuildControls() {
    TestDataStringGrid->setToolTip("Right-Click to Add/Delete Signals");
    TestMaxHREdit->setReadOnly(false);
    TestMaxHREdit->setFocusPolicy(Qt::StrongFocus);
    UpdateMaxHRButton = new QPushButton("Update", TestSIGroupBox);
    UpdateMaxHRButton->setObjectName("UpdateMaxHRButton");
    UpdateMaxHRButton->setAutoDefault(false);
    UpdateMaxHRButton->hide();
    UpdateMaxHRButton->setEnabled(false);
    if (auto* grid = qobject_cast<QGridLayout*>(TestSIGroupBox->layout()))
        grid->addWidget(UpdateMaxHRButton, grid->indexOf(TestMaxHREdit) >= 0 ? 1 : 0, 2);

    TestParametersGroupBox = NamedGroup("TestParametersGroupBox", "Test Parameters", AnalyzeTabSheet);
    QWidget* box = TestParametersGroupBox;
    LevelLabel = NamedLabel("LevelLabel", "Last 3 Levels:", box);
    PowerLabel = NamedLabel("PowerLabel", "Power [w]", box);
    HeartRateLabel = NamedLabel("HeartRateLabel", "Heart Rate [bpm]", box);
    Level1Label = NamedLabel("Level1Label", " -  min", box);
    Level2Label = NamedLabel("Level2Label", " -  min", box);
    Level3Label = NamedLabel("Level3Label", " -  min", box);
    Power1Edit = LevelEdit("Power1Edit", box);
    Power2Edit = LevelEdit("Power2Edit", box);
    Power3Edit = LevelEdit("Power3Edit", box);
    HeartRate1Edit = LevelEdit("HeartRate1Edit", box);
    HeartRate2Edit = LevelEdit("HeartRate2Edit", box);
    HeartRate3Edit = LevelEdit("HeartRate3Edit", box);
    auto* levels = new QGridLayout(box);
    levels->addWidget(LevelLabel, 0, 0);
    levels->addWidget(PowerLabel, 0, 1, Qt::AlignCenter);
    levels->addWidget(HeartRateLabel, 0, 2, Qt::AlignCenter);
    QLabel* rowLabels[] = {Level1Label, Level2Label, Level3Label};
    QLineEdit* powers[] = {Power1Edit, Power2Edit, Power3Edit};
    QLineEdit* rates[] = {HeartRate1Edit, HeartRate2Edit, HeartRate3Edit};
    for (int row = 0; row < 3; ++row) {
        levels->addWidget(rowLabels[row], row + 1, 0);
        levels->addWidget(powers[row], row + 1, 1);
        levels->addWidget(rates[row], row + 1, 2);
    }
    // Its edits only show the levels; they are read-only rather than disabled, so they stay readable.
    AnalyzeMainLayout()->addWidget(TestParametersGroupBox);

    analyzeChart_ = new QChart;
    analyzeChart_->setBackgroundBrush(Qt::white);
    analyzeChart_->legend()->setAlignment(Qt::AlignBottom);
    analyzeChart_->setMargins(QMargins(2, 2, 2, 2));
    analyzeBottomAxis_ = new QValueAxis;
    analyzeBottomAxis_->setRange(0, ramp_pages::kAnalyzeChartPowerMax);
    analyzeBottomAxis_->setLabelFormat("%g");
    // Round ticks: the axes' own even division would label 77 or 172 bpm.
    analyzeBottomAxis_->setTickType(QValueAxis::TicksDynamic);
    analyzeBottomAxis_->setTickAnchor(0);
    analyzeBottomAxis_->setTickInterval(100);
    analyzeBottomAxis_->setTitleText("Power (watt)");
    analyzeLeftAxis_ = new QValueAxis;
    analyzeLeftAxis_->setRange(30, 220);
    analyzeLeftAxis_->setLabelFormat("%d");
    analyzeLeftAxis_->setTickType(QValueAxis::TicksDynamic);
    analyzeLeftAxis_->setTickAnchor(0);
    analyzeLeftAxis_->setTickInterval(20);
    analyzeLeftAxis_->setTitleText("Heart Rate (bpm)");
    analyzeChart_->addAxis(analyzeBottomAxis_, Qt::AlignBottom);
    analyzeChart_->addAxis(analyzeLeftAxis_, Qt::AlignLeft);
    HRLineSeries = chart_kit::MakeLineSeries("HRLineSeries", QColor(0x00, 0xFF, 0x00), Qt::SolidLine, 2);
    HRLineSeries->setName("Heart Rate Line");
    HRPointsSeries = new QScatterSeries;
    HRPointsSeries->setObjectName("HRPointsSeries");
    HRPointsSeries->setName("Measurement Points");
    HRPointsSeries->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    HRPointsSeries->setColor(Qt::blue);
    HRPointsSeries->setBorderColor(Qt::blue);
    HRPointsSeries->setMarkerSize(8);
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{HRLineSeries, HRPointsSeries})
        chart_kit::AddSeries(*analyzeChart_, series, analyzeBottomAxis_, analyzeLeftAxis_);
    AnalyzeChart = chart_kit::MakeChartView(analyzeChart_, AnalyzeTabSheet, "AnalyzeChart", {320, 200});
    AnalyzeMainLayout()->addWidget(AnalyzeChart, 1);

    connect(SaveBitBtn, &QPushButton::clicked, this, Guarded([this] { SaveBitBtnClick(); }));
    connect(RemoveBitBtn, &QPushButton::clicked, this, Guarded([this] { RemoveBitBtnClick(); }));
    connect(AddSignalItem, &QAction::triggered, this, Guarded([this] { AddSignalItemClick(); }));
    connect(UpdateMaxHRButton, &QPushButton::clicked, this, Guarded([this] { UpdateMaxHRButtonClick(); }));
}

void TRampAnalyzeForm::TranslateTexts() {
    const TextCtrl& t = TextCtrl::Instance();
    setWindowTitle(ToQString(
        FormatText(t.GetText("RampAnalyzeForm", "Caption"),
                   {PersonCopy().FirstName, PersonCopy().LastName, DateOfTestEdit->text().toStdString()})));
    grid_cells::SetCell(*TestDataStringGrid, 3, 0, t.GetText("RampAnalyzeForm", "_BottomAxisTitle"));
    grid_cells::SetCell(*TestDataStringGrid, 4, 0, t.GetText("RampAnalyzeForm", "_Tag"));
    analyzeLeftAxis_->setTitleText(ToQString(t.GetText("RampAnalyzeForm", "_LeftAxisTitle")));
    analyzeBottomAxis_->setTitleText(ToQString(t.GetText("RampAnalyzeForm", "_BottomAxisTitle")));
    HRLineSeries->setName(ToQString(t.GetText("RampAnalyzeForm", "_HRLineSeriesTitle")));
    HRPointsSeries->setName(ToQString(t.GetText("RampAnalyzeForm", "_HRPointsSeriesTitle")));
    for (QWidget* control : std::initializer_list<QWidget*>{UpdateMaxHRButton, TestParametersGroupBox, LevelLabel,
                                                            PowerLabel, HeartRateLabel})
        TranslateControl("RampAnalyzeForm", control);
    FitToText();
}

void TRampAnalyzeForm::RemoveSamplePages() {
    if (test_.Recorded != 0) return;
    // The pages leave the window; their controls stay, unseen, because the
    // base's tag editor and font handling address them.
    for (QWidget* page : {TestDataTabSheet, TestGraphTabSheet}) {
        const int index = AnalyzePageControl->indexOf(page);
        if (index >= 0) AnalyzePageControl->removeTab(index);
        page->hide();
    }
    samplePagesRemoved_ = true;
    AnalyzePageControl->setCurrentWidget(AnalyzeTabSheet);
    AnalyzeChart->hide();
}

// ---- filling ----

void TRampAnalyzeForm::FillPages() {
    FillPersonAndTest();
    if (!samplePagesRemoved_) {
        FillBorgRows(test_.BorgOn, analysis_->BorgScale, 9);
        // One empty row stays below the last sample.
        FillSampleRows(test_.Data, 1.0, 1);
        FillTags();
        FillSignalColumns(analysis_->Signals, 5, [this](int index) { DeleteSignalsItemClick(index); });
        DrawTestChart();
    }
    FillLevels();
    if (test_.HasAllStages()) DrawAnalyzeChart();
    FillCooldownDrop();
    if (samplePagesRemoved_) return;
    DrawMaxHrLines(test_.MaxHeartRate);
    if (!test_.Data.empty()) TagUpDown->setMaximum(test_.Data.front().Second);
}

std::string TRampAnalyzeForm::DateOfTestText() const {
    return Format::DateTimeWith(test_.Created, "d.M.yyyy  H:mm:ss");
}

void TRampAnalyzeForm::FillPersonAndTest() {
    const TextCtrl& t = TextCtrl::Instance();
    ShowPersonFields(BirthDayDigits::TwoDigits);
    if (metricUnits_)
        ShowBodyFields(true, t.GetText("RampAnalyzeForm", "_WeightKg"),
                       t.GetText("RampAnalyzeForm", "_WeightTestKg"), test_.PersonWeight);
    else
        ShowBodyFields(false, t.GetText("RampAnalyzeForm", "_WeightLbs"),
                       t.GetText("RampAnalyzeForm", "_WeightTestLbs"), test_.PersonWeight);
    TestTypeEdit->setText(ToQString(t.GetText("RampAnalyzeForm", "_Incremental")));
    DateOfTestEdit->setText(ToQString(DateOfTestText()));
    SupervisorEdit->setText(ToQString(test_.Supervisor));
    ClassifyEdit->setText(ToQString(analysis_->ClassText));
    const int classNumber = analysis_->ClassNumber;
    SetClassColour(classNumber >= 0 && classNumber < static_cast<int>(ClassColors.size())
                       ? ClassColors[static_cast<size_t>(classNumber)]
                       : QColor(Qt::red));
    AdditionalInfoMemo->setPlainText(ToQString(test_.AdditionalInfo));
    TestMaxHREdit->setText(QString::number(test_.MaxHeartRate));
}

void TRampAnalyzeForm::AddTagPoint(int second, const std::string& info) {
    if (const TestParams::TestData* sample = analyze_frame::SampleOfSecond(analysis_->Data, second))
        TagSeries->Add(second, sample->HeartRate, ToQString(info));
}

void TRampAnalyzeForm::FillTags() {
    TagSeries->Clear();
    const int rows = grid_cells::RowCount(*TestDataStringGrid);
    for (const TestTag& tag : analysis_->Tags) {
        const int row = tag.Seconds + 1;
        if (row >= 1 && row < rows) grid_cells::SetCell(*TestDataStringGrid, TagColumn(), row, tag.Info);
        AddTagPoint(tag.Seconds, tag.Info);
    }
    SetSelectedTagCell(grid_cells::Cell(*TestDataStringGrid, TagColumn(), 1), 0);
}

void TRampAnalyzeForm::DrawTestChart() {
    if (test_.Recorded == 0) return;
    for (QLineSeries* series : {RpmSeries, HeartRateSeries, PowerSeries}) series->clear();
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
    const auto span = analyze_frame::HasCooldown(test_.AdditionalInfo) ? analyze_frame::CooldownSpan(samples)
                                                                         : std::nullopt;
    if (span)
        SetCooldownArea(span->from, span->to, TestChartLeftAxis()->max());
    else
        ClearCooldownArea();
}

void TRampAnalyzeForm::DrawAnalyzeChart() {
    HRPointsSeries->clear();
    HRLineSeries->clear();
    analyzeBottomAxis_->setMax(ramp_pages::kAnalyzeChartPowerMax);
    const auto content = ramp_pages::AnalyzeChart(test_, analysis_->Wmax);
    if (!content) return;
    for (const auto& point : content->points) HRPointsSeries->append(point.x, point.y);
    for (const auto& point : content->line) HRLineSeries->append(point.x, point.y);
}

std::string TRampAnalyzeForm::SecondsToText(int seconds) { return ramp_pages::SecondsToText(seconds); }

std::string TRampAnalyzeForm::TestChartAxisLabel(double value) const {
    return analyze_frame::TestChartAxisLabel(value);
}

void TRampAnalyzeForm::FillLevels() {
    Power1Edit->setText(ToQString(Format::Float(test_.Power1)));
    Power2Edit->setText(ToQString(Format::Float(test_.Power2)));
    Power3Edit->setText(ToQString(Format::Float(test_.Power3)));
    HeartRate1Edit->setText(QString::number(test_.Rate1));
    HeartRate2Edit->setText(QString::number(test_.Rate2));
    HeartRate3Edit->setText(QString::number(test_.Rate3));
    VO2lminEdit->setText(ToQString(Format::Fixed(analysis_->VO2lmin, 2)));
    VO2mlkgminEdit->setText(ToQString(Format::Fixed(analysis_->VO2mlkgmin, 2)));
    const auto intervals =
        ramp_pages::LevelIntervals(test_.Protocol, test_.Power1, test_.Power2, test_.Power3);
    QLabel* labels[] = {Level1Label, Level2Label, Level3Label};
    for (size_t level = 0; level < intervals.size(); ++level)
        if (intervals[level]) labels[level]->setText(ToQString(*intervals[level]));
}

void TRampAnalyzeForm::FillCooldownDrop() {
    // Less than a minute of samples has no start of the last minute to measure from.
    const auto drop = analyze_frame::HasCooldown(test_.AdditionalInfo) ? analyze_frame::CooldownDrop(analysis_->Data)
                                                                        : std::nullopt;
    CooldownDropLabel->setVisible(drop.has_value());
    HRDropEdit->setVisible(drop.has_value());
    if (drop) HRDropEdit->setText(QString::number(*drop));
}

// ---- editing ----

void TRampAnalyzeForm::SaveBitBtnClick() {
    const int s = TagUpDown->value();
    // A second past the last row has nowhere to show its tag.
    if (s + 1 >= grid_cells::RowCount(*TestDataStringGrid)) return;
    SaveTagAt(data_, analysis_->Tags, TestKindOf<CIxoRamp>::table, test_.Created, s, s);
}

void TRampAnalyzeForm::RemoveBitBtnClick() {
    const int s = TagUpDown->value();
    RemoveTagAt(data_, analysis_->Tags, s, s);
}

void TRampAnalyzeForm::AddSignalItemClick() {
    // The dialog's length comes from the single-precision minutes.
    const int testSeconds = static_cast<int>(static_cast<double>(analysis_->TestLength) * 60);
    if (!RunAddSignalDialog(testSeconds, TestKindOf<CIxoRamp>::table, test_.Created)) return;
    analysis_->LoadSignals();
    FillPages();
}

void TRampAnalyzeForm::DeleteSignalsItemClick(int index) {
    if (!DeleteSignalAt(data_, analysis_->Signals, index)) return;
    DropSignalSeries(index);
    FillPages();
}

void TRampAnalyzeForm::UpdateMaxHRButtonClick() {
    const auto typed = Format::ParseInt(TestMaxHREdit->text().trimmed().toStdString());
    const int maxHeartRate = typed && *typed >= INT32_MIN && *typed <= INT32_MAX ? static_cast<int>(*typed) : 200;
    // The store gets the person as the data manager holds it now.
    CIxoRamp stored = test_;
    if (CIxoPerson* person = data_.FindPersonById(PersonCopy().ID)) stored.Person = person;
    stored.SetMaxHeartRate(maxHeartRate);
    if (!data_.UpdateRampTest(&stored)) return;
    test_.SetMaxHeartRate(maxHeartRate);
    analysis_.reset();
    analysis_ = std::make_unique<RampAnalyze>(&test_, data_);
    FillPages();
    UpdateMaxHRButton->setEnabled(false);
}

// ---- print and export ----

report::Report TRampAnalyzeForm::BuildReport() {
    ramp_report::Input input{test_, PersonCopy()};
    if (test_.Protocol) input.protocolName = protocol_.Name;
    input.vo2lmin = analysis_->VO2lmin;
    input.vo2mlkgmin = analysis_->VO2mlkgmin;
    input.classText = analysis_->ClassText;
    input.metric = metricUnits_;
    input.reportType = Settings::Instance().GetReportType();
    report::Report report = ramp_report::BuildRampReport(input);
    PutChartsIntoReport(report, ramp_report::kFirstPage, ramp_report::kAnalyzeChart, *AnalyzeChart);
    return report;
}

void TRampAnalyzeForm::PrintReport() {
    if (!PrintBuiltReport([this] { return BuildReport(); })) UserPrompts::Instance().ShowMessage(TextCtrl::Instance().GetText("RampAnalyzeForm", "_NoPrinter"));
}

bool TRampAnalyzeForm::CopyToClipboard() {
    RampClipboardInput input;
    input.firstName = PersonCopy().FirstName;
    input.lastName = PersonCopy().LastName;
    input.dateOfTest = DateOfTestEdit->text().toStdString();
    input.levelLabels = {Level1Label->text().toStdString(), Level2Label->text().toStdString(),
                         Level3Label->text().toStdString()};
    input.powers = {test_.Power1, test_.Power2, test_.Power3};
    input.rates = {test_.Rate1, test_.Rate2, test_.Rate3};
    input.maxHeartRate = test_.MaxHeartRate;
    input.vo2lmin = VO2lminEdit->text().toStdString();
    input.vo2mlkgmin = VO2mlkgminEdit->text().toStdString();
    input.samples = analysis_->Data;
    for (int row = 1; row <= static_cast<int>(input.samples.size()); ++row)
        input.gridRows.push_back({grid_cells::Cell(*TestDataStringGrid, 2, row),
                                  grid_cells::Cell(*TestDataStringGrid, TagColumn(), row)});
    QGuiApplication::clipboard()->setText(ToQString(BuildRampClipboardText(input)));
    return true;
}

// ---- opening ----

QWidget* OpenRampAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                          CIxoBDataManager& data) {
    return OpenStoredTestWindow<TRampAnalyzeForm>(ids, metricUnits, mainWindow, data,
                                                  &CIxoBDataManager::LoadRampTestData);
}
