#include "exercise/protocols/ui/CustomAnalyzeForm.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <map>
#include <sstream>

#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "base/ui/ChartKit.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/OpenStoredTestWindow.h"
#include "exercise/protocols/CustomAnalysisDisplay.h"
#include "exercise/protocols/CustomAnalyze.h"
#include "exercise/protocols/CustomAnalyzeReport.h"
#include "exercise/protocols/CustomClipboardText.h"
#include "exercise/protocols/CustomRunRules.h"
#include "exercise/protocols/ui/PhaseGridDelegate.h"

namespace {

const StoredTestAnalyzeForm::Kind kCustom{
    .tableName = TestKindOf<CIxoCustom>::table,
    .testKind = TestKind::Custom,
    .powerFactor = 1,
    .birthDay = StoredTestAnalyzeForm::BirthDayDigits::NoLeadingZero,
    .dateOfTestFormat = "d.M.yyyy H:mm:ss",
    .borgRows = 1,
    .spareSampleRows = 0,
    .memoAfterSave = StoredTestAnalyzeForm::MemoAfterSave::StoredEvenAfterFailure,
    // The cool-down follows the protocol's end.
    .cooldown = StoredTestAnalyzeForm::Cooldown::AfterMainPhase,
    .maxHrLines = true,
    .enteredByHand = false,
    .opensOnAnalyzePage = true,
    .analyzeChartPicture = custom_report::kAnalyzeChart};

}  // namespace

TCustomAnalyzeForm::TCustomAnalyzeForm(const CIxoCustom& test, bool metricUnits, MainWindowAccess* mainWindow,
                                       QWidget* owner, CIxoBDataManager& data)
    : StoredTestAnalyzeForm(kCustom, metricUnits, mainWindow, owner, data), test_(test) {
    setObjectName("CustomAnalyzeForm");
    setWindowTitle("Custom Analyze");
    // The person's fields and the protocol as they are now: a reload of the
    // data manager's cache or an edited or deleted protocol never reaches
    // this window, and nothing here changes the cache.
    test_.Person = AdoptPerson(test.Person);
    if (test.Protocol) protocol_ = *test.Protocol;
    test_.Protocol = test.Protocol ? &protocol_ : nullptr;
    protocolTime_ = custom_display::ProtocolSeconds(protocol_.Steps);

    BuildAnalyzePage();
    analysis_ = std::make_unique<CustomAnalyze>(&test_, data);
    TranslateTexts();
    const TextCtrl& t = TextCtrl::Instance();
    grid_cells::SetCell(*ProtHeartRatesStringGrid, 0, 0, t.GetText("CustomAnalyzeForm", "_Time"));
    grid_cells::SetCell(*ProtHeartRatesStringGrid, 1, 0, t.GetText("CustomAnalyzeForm", "_HR"));
    grid_cells::SetCell(*TestDataStringGrid, 4, 0, t.GetText("CustomAnalyzeForm", "_Tag"));
    Start(test_, *analysis_, &test);
}

TCustomAnalyzeForm::~TCustomAnalyzeForm() = default;

void TCustomAnalyzeForm::BuildAnalyzePage() {
    TestResultsGroupBox->hide();
    TestChartRightAxis()->setRange(0, 800);

    std::vector<QLineEdit*> edits;
    ProtParamsGroupBox = AddParameterBox("ProtParamsGroupBox", "Protocol Parameters",
                                         {{"TestLengthLabel", "Time of Test [min]:", "TestLenghtEdit"},
                                          {"FinalHRLabel", "Final Heart Rate [bpm]:", "FinalHREdit"},
                                          {"KcalLabel", "Kcal Burned:", "KcalEdit"}},
                                         edits);
    TestLenghtEdit = edits[0];
    FinalHREdit = edits[1];
    KcalEdit = edits[2];
    ShowResultNoteUnder(ProtParamsGroupBox);

    edits.clear();
    ProtocolInfoGroupBox = AddParameterBox("ProtocolInfoGroupBox", "Protocol Information",
                                           {{"ProtNameLabel", "Protocol Name:", "ProtNameEdit"},
                                            {"ProtCreatorLabel", "Creator:", "ProtCreatorEdit"},
                                            {"ProtocolTimeLabel", "Time of Protocol [min]:", "ProtocolTimeEdit"}},
                                           edits);
    ProtNameEdit = edits[0];
    ProtCreatorEdit = edits[1];
    ProtocolTimeEdit = edits[2];
    // Room for a protocol's name of 19 characters.
    for (QLineEdit* edit : {ProtNameEdit, ProtCreatorEdit})
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 20);
    // The information stands between the creator and the protocol's time.
    auto* info = static_cast<QGridLayout*>(ProtocolInfoGroupBox->layout());
    QWidget* timeLabel = info->itemAtPosition(2, 0)->widget();
    info->removeWidget(timeLabel);
    info->removeWidget(ProtocolTimeEdit);
    info->addWidget(timeLabel, 3, 0);
    info->addWidget(ProtocolTimeEdit, 3, 1);
    ProtMemo = new QPlainTextEdit(ProtocolInfoGroupBox);
    ProtMemo->setObjectName("ProtMemo");
    ProtMemo->setReadOnly(true);
    ProtMemo->setFocusPolicy(Qt::NoFocus);
    ProtMemo->setMinimumHeight(48);
    info->addWidget(NamedLabel("ProtnfoLabel", "Info:", ProtocolInfoGroupBox), 2, 0, Qt::AlignTop);
    info->addWidget(ProtMemo, 2, 1);

    HRGroupBox = NamedGroup("HRGroupBox", "Heart Rate After Phase", AnalyzeTabSheet);
    ProtHeartRatesStringGrid = new QTableWidget(0, 2, HRGroupBox);
    ProtHeartRatesStringGrid->setObjectName("ProtHeartRatesStringGrid");
    ProtHeartRatesStringGrid->verticalHeader()->hide();
    ProtHeartRatesStringGrid->setColumnWidth(0, 74);
    ProtHeartRatesStringGrid->setColumnWidth(1, 95);
    ProtHeartRatesStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ProtHeartRatesStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ProtHeartRatesStringGrid->setItemDelegate(new PhaseGridDelegate(ProtHeartRatesStringGrid));
    ProtHeartRatesStringGrid->setMinimumHeight(90);
    auto* phases = new QVBoxLayout(HRGroupBox);
    phases->addWidget(ProtHeartRatesStringGrid);
    AnalyzeSideLayout()->addWidget(HRGroupBox, 1);

    ProtProgGroupBox = NamedGroup("ProtProgGroupBox", "Protocol Progression", AnalyzeTabSheet);
    const chart_kit::TimeChart parts = chart_kit::MakeTimeChart();
    analyzeChart_ = parts.chart;
    analyzeBottomAxis_ = parts.bottom;
    analyzeLeftAxis_ = parts.left;
    analyzeRightAxis_ = parts.right;
    analyzeBottomAxis_->setTitleText("Time (min)");
    analyzeLeftAxis_->setRange(0, 220);
    analyzeLeftAxis_->setTitleText("Heart Rate (bpm)");
    analyzeRightAxis_->setTitleText("Workload");
    AnalyzeWorkloadSeries = chart_kit::MakeLineSeries("AnalyzeWorkloadSeries", Qt::blue, Qt::SolidLine, 2);
    AnalyzeWorkloadSeries->setName("Power / Force");
    HRSeries = chart_kit::MakeLineSeries("HRSeries", Qt::red, Qt::DotLine, 1);
    HRSeries->setName("Heart Rate");
    AverageHRSeries = chart_kit::MakeLineSeries("AverageHRSeries", Qt::red, Qt::SolidLine, 2);
    AverageHRSeries->setName("Average Heart Rate");
    for (QLineSeries* series : {AnalyzeWorkloadSeries, HRSeries, AverageHRSeries})
        parts.Add(series, series == AnalyzeWorkloadSeries);
    // The protocol's progression is shown whole; it has no zoom.
    AnalyzeChart =
        chart_kit::MakeChartView(analyzeChart_, ProtProgGroupBox, "AnalyzeChart", {440, 300}, false);
    auto* progression = new QVBoxLayout(ProtProgGroupBox);
    progression->addWidget(AnalyzeChart);
    AnalyzeMainLayout()->addWidget(ProtProgGroupBox);
    SetAnalyzeTimeRange(0);
}

void TCustomAnalyzeForm::TranslateTexts() {
    const TextCtrl& t = TextCtrl::Instance();
    for (const char* name : {"ProtParamsGroupBox", "TestLengthLabel", "FinalHRLabel", "KcalLabel", "HRGroupBox",
                             "ProtocolInfoGroupBox", "ProtNameLabel", "ProtCreatorLabel", "ProtocolTimeLabel",
                             "ProtnfoLabel", "ProtProgGroupBox"})
        if (auto* control = findChild<QWidget*>(name)) TranslateControl("CustomAnalyzeForm", control);
    analyzeLeftAxis_->setTitleText(ToQString(t.GetText("CustomAnalyzeForm", "_LeftAxisTitle")));
    analyzeBottomAxis_->setTitleText(ToQString(t.GetText("CustomAnalyzeForm", "_BottomAxisTitle")));
    HRSeries->setName(ToQString(t.GetText("CustomAnalyzeForm", "_HRSeriesTitle")));
    AnalyzeWorkloadSeries->setName(ToQString(t.GetText("CustomAnalyzeForm", "_WorkloadSeriesTitle")));
    AverageHRSeries->setName(ToQString(t.GetText("CustomAnalyzeForm", "_AvHRSeriesTitle")));
}

// ---- filling ----

std::string TCustomAnalyzeForm::Text(KindText text) const {
    const TextCtrl& t = TextCtrl::Instance();
    switch (text) {
        case KindText::Caption: return t.GetText("CustomAnalyzeForm", "Caption");
        case KindText::WeightMetric: return t.GetText("CustomAnalyzeForm", "_WeightKg");
        case KindText::TestWeightMetric: return t.GetText("CustomAnalyzeForm", "_WeightInTestKg");
        case KindText::WeightPounds: return t.GetText("CustomAnalyzeForm", "_WeightLbs");
        case KindText::TestWeightPounds: return t.GetText("CustomAnalyzeForm", "_WeightInTestLbs");
        case KindText::TestType: return t.GetText("CustomAnalyzeForm", "_Custom");
        // The window shows the protocol's figures, no oxygen uptake.
        case KindText::OutOfTable: return {};
        case KindText::NoPrinter: return t.GetText("CustomAnalyzeForm", "_PrinterNotFound");
    }
    return {};
}

// The caption names the protocol first.
std::string TCustomAnalyzeForm::Caption() const {
    return FormatText(Text(KindText::Caption), {protocol_.Name, PersonCopy().FirstName, PersonCopy().LastName,
                                                DateOfTestEdit->text().toStdString()});
}

// The test chart runs to the newest sample, 0 without samples.
std::optional<double> TCustomAnalyzeForm::TestChartEnd() const { return analysis_->TestSeconds; }

// A test without samples still takes a signal; its length is then 0.
std::optional<int> TCustomAnalyzeForm::SignalTestSeconds() const {
    return static_cast<int>(analysis_->TestSeconds);
}

void TCustomAnalyzeForm::FillAnalyzePage() {
    FillProtocolProgression();
    FillProtocolFields();
}

std::optional<int> TCustomAnalyzeForm::HeartRateAt(int second) const {
    if (const TestParams::TestData* sample = analyze_frame::SampleOfSecond(analysis_->Data, second))
        return sample->HeartRate;
    return std::nullopt;
}

void TCustomAnalyzeForm::AddTagPoint(int second, const std::string& info) {
    AddTagPointOnCurve(second, custom_display::TagMarkText(analysis_->Tags, second).value_or(info),
                       analysis_->Data);
}

void TCustomAnalyzeForm::FillProtocolProgression() {
    const TextCtrl& t = TextCtrl::Instance();
    const ProtocolSteps& steps = protocol_.Steps;
    if (!steps.empty()) {
        const AxisRange range = CustomRunWorkloadAxis(steps, protocol_.Mode);
        // One level only leaves no range to draw in: one unit more each way.
        analyzeRightAxis_->setLabelFormat(protocol_.Mode == 2 ? "%.1f" : "%d");
        if (range.minimum == range.maximum)
            analyzeRightAxis_->setRange(range.minimum - 1, range.maximum + 1);
        else
            analyzeRightAxis_->setRange(range.minimum, range.maximum);
    }
    std::string title;
    switch (protocol_.Mode) {
        case 1: title = t.GetText("CustomAnalyzeForm", "_BrakeForce"); break;
        case 2: title = t.GetText("CustomAnalyzeForm", "_OxygenUptakeLMIN"); break;
        case 3: title = t.GetText("CustomAnalyzeForm", "_OxygenUptakeMLKGMIN"); break;
        default: title = t.GetText("CustomAnalyzeForm", "_WorkloadWatt"); break;
    }
    AnalyzeWorkloadSeries->setName(ToQString(title));
    analyzeRightAxis_->setTitleText(ToQString(title));

    QList<QPointF> stairs;
    for (const auto& [x, y] : custom_display::ProtocolStairs(steps, protocol_.Mode)) stairs.append(QPointF(x, y));
    AnalyzeWorkloadSeries->replace(stairs);

    const auto rows = custom_display::PhaseRows(steps, [this](int second) { return HeartRateAt(second); });
    ProtHeartRatesStringGrid->clearContents();
    grid_cells::SetRowCount(*ProtHeartRatesStringGrid, 1 + static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        grid_cells::SetCell(*ProtHeartRatesStringGrid, 0, static_cast<int>(i) + 1, rows[i].endSecond);
        grid_cells::SetCell(*ProtHeartRatesStringGrid, 1, static_cast<int>(i) + 1, rows[i].heartRate);
    }

    HRSeries->replace(HeartRateSeries->points());
    AverageHRSeries->replace(chart_kit::ChartPoints(analyze_frame::AverageHeartRatePoints(analysis_->Data)));
    SetAnalyzeTimeRange(std::max<double>(analysis_->TestSeconds, protocolTime_));

    ProtocolTimeEdit->setText(ToQString(custom_display::MinutesDotSecondsText(protocolTime_)));
}

void TCustomAnalyzeForm::SetAnalyzeTimeRange(double maximum) {
    chart_kit::SetMinuteAxis(*analyzeChart_, *analyzeBottomAxis_, maximum, analyze_frame::TestChartAxisLabel);
}

QStringList TCustomAnalyzeForm::AnalyzeChartLabels() const { return analyzeBottomAxis_->categoriesLabels(); }

void TCustomAnalyzeForm::FillProtocolFields() {
    TestLenghtEdit->setText(ToQString(Format::Fixed(analysis_->TestTime, 2)));
    FinalHREdit->setText(ToQString(analyze_frame::HeartRateText(analysis_->FinalHR.value_or(0))));
    KcalEdit->setText(QString::number(test_.KCal));
    ProtNameEdit->setText(ToQString(protocol_.Name));
    ProtCreatorEdit->setText(ToQString(protocol_.Creator));
    ProtMemo->setPlainText(ToQString(protocol_.AdditionalInfo));
}

// ---- print and export ----

report::Report TCustomAnalyzeForm::BuildKindReport() const {
    return custom_report::BuildCustomReport({test_, PersonCopy(), *analysis_, protocol_.Name,
                                             FinalHREdit->text().toStdString(), MetricUnits(),
                                             Settings::Instance().GetReportType()});
}

std::string TCustomAnalyzeForm::ClipboardText() const {
    const TextCtrl& t = TextCtrl::Instance();
    CustomClipboardHead head;
    head.lineTexts = {t.GetText("CustomAnalyzeForm", "_ClipboardLine0"), t.GetText("CustomAnalyzeForm", "_ClipboardLine1"),
                      t.GetText("CustomAnalyzeForm", "_ClipboardLine2"), t.GetText("CustomAnalyzeForm", "_ClipboardLine3"),
                      t.GetText("CustomAnalyzeForm", "_ClipboardLine4"), t.GetText("CustomAnalyzeForm", "_ClipboardLine5")};
    head.firstName = PersonCopy().FirstName;
    head.lastName = PersonCopy().LastName;
    head.dateOfTest = DateOfTestEdit->text().toStdString();
    head.protocolName = ProtNameEdit->text().toStdString();
    std::istringstream memo(ProtMemo->toPlainText().toStdString());
    for (std::string line; std::getline(memo, line);) head.protocolInfoLines.push_back(line);
    // The tags as the grid shows them, each in the row of its sample's second.
    std::map<std::int32_t, std::string> tags;
    const std::vector<std::string> tagCells = SampleColumnTexts(TagColumn());
    const std::vector<TestParams::TestData>& samples = analysis_->Data;
    for (size_t row = 0; row < tagCells.size(); ++row)
        tags[samples[samples.size() - 1 - row].Second] = tagCells[row];
    return CustomClipboardText(head, analysis_->Data, [&tags](std::int32_t second) {
        const auto found = tags.find(second);
        return found != tags.end() ? found->second : std::string();
    });
}

// ---- opening ----

QWidget* OpenCustomAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                            CIxoBDataManager& data) {
    return OpenStoredTestWindow<TCustomAnalyzeForm>(ids, metricUnits, mainWindow, data,
                                                    &CIxoBDataManager::LoadCustomTestData);
}
