/*
 * Shows one stored incremental test and lets its maximal heart rate be changed. The constructor
 * copies the test with its person and protocol, builds the controls of this test kind, creates the
 * RampAnalyze calculation over the copy and hands both to the base window's Start. The overrides
 * then supply the texts, the Analyze page, the result note, the report and the clipboard text.
 * They read `test_` for the recorded values and `analysis_` for the calculated ones, so a change
 * to `test_` calls for a new `analysis_`.
 */
#include "exercise/protocols/ui/RampAnalyzeForm.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>
#include <cstdint>
#include <optional>

#include "base/FormatSettings.h"
#include "base/ui/ChartKit.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowSizing.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ui/ClassColors.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/OpenStoredTestWindow.h"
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

// Designated initializers must follow the order in which Kind declares its members, so a new
// setting goes in at its declared place.
const StoredTestAnalyzeForm::Kind kRamp{.tableName = TestKindOf<CIxoRamp>::table,
                                        .testKind = TestKind::Incremental,
                                        .powerFactor = 1,
                                        .birthDay = StoredTestAnalyzeForm::BirthDayDigits::TwoDigits,
                                        .dateOfTestFormat = "d.M.yyyy  H:mm:ss",
                                        .borgRows = 9,
                                        .spareSampleRows = 1,
                                        .memoAfterSave = StoredTestAnalyzeForm::MemoAfterSave::Typed,
                                        .cooldown = StoredTestAnalyzeForm::Cooldown::LastMinute,
                                        .maxHrLines = true,
                                        .enteredByHand = true,
                                        .opensOnAnalyzePage = false,
                                        .analyzeChartPicture = ramp_report::kAnalyzeChart};

}  // namespace

// `test_` starts as a plain copy whose Person and Protocol still point at the caller's objects;
// the body redirects both to the window's own copies before anything else uses them.
TRampAnalyzeForm::TRampAnalyzeForm(const CIxoRamp& test, bool metricUnits, MainWindowAccess* mainWindow,
                                   QWidget* owner, CIxoBDataManager& data)
    : StoredTestAnalyzeForm(kRamp, metricUnits, mainWindow, owner, data), test_(test) {
    setObjectName("RampAnalyzeForm");
    setWindowTitle("Incremental Analysis");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    OpenAtNeededSize(*this, {657, 428});
    // The cache's person and protocol are replaced by its reloads: the window
    // keeps their fields as they are now, under the same IDs.
    test_.Person = AdoptPerson(test.Person);
    // A test without a protocol leaves `test_.Protocol` null and `protocol_` at its defaults, so
    // code must check the pointer before it uses `protocol_`.
    if (test.Protocol) {
        protocol_ = *test.Protocol;
        test_.Protocol = &protocol_;
    }
    // The controls must exist before the pages are filled, since FillAnalyzePage and FillLevels
    // write straight into them. RampAnalyze is given the address of `test_`, so the person and
    // protocol pointers have to be in place by then.
    BuildControls();
    analysis_ = std::make_unique<RampAnalyze>(&test_, data);
    Start(test_, *analysis_, &test);
    TranslateTexts();
    // BuildControls left the button hidden and disabled; from here it works until the first update
    // that is stored.
    UpdateMaxHRButton->show();
    UpdateMaxHRButton->setEnabled(true);
    // A test entered by hand has no samples to draw either.
    if (SamplePagesRemoved()) AnalyzeChart->hide();
}

// Defined here, where RampAnalyze is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it. Members go in reverse order of declaration, so
// `analysis_` is destroyed before the `test_` it was given.
TRampAnalyzeForm::~TRampAnalyzeForm() = default;

void TRampAnalyzeForm::BuildControls() {
    // The field belongs to the base window; this kind lets the user type in it and reach it by
    // click or Tab.
    TestMaxHREdit->setReadOnly(false);
    TestMaxHREdit->setFocusPolicy(Qt::StrongFocus);
    UpdateMaxHRButton = new QPushButton("Update", TestSIGroupBox);
    UpdateMaxHRButton->setObjectName("UpdateMaxHRButton");
    UpdateMaxHRButton->setAutoDefault(false);
    UpdateMaxHRButton->hide();
    UpdateMaxHRButton->setEnabled(false);
    // indexOf gives -1 for a widget the grid does not hold. The button goes into column 2, in row
    // 1 if the grid holds TestMaxHREdit and in row 0 if it does not. With another kind of layout
    // it stays a child of the box without a cell.
    if (auto* grid = qobject_cast<QGridLayout*>(TestSIGroupBox->layout()))
        grid->addWidget(UpdateMaxHRButton, grid->indexOf(TestMaxHREdit) >= 0 ? 1 : 0, 2);

    TestParametersGroupBox = NamedGroup("TestParametersGroupBox", "Test Parameters", AnalyzeTabSheet);
    QWidget* box = TestParametersGroupBox;
    LevelLabel = NamedLabel("LevelLabel", "Last 3 Levels:", box);
    PowerLabel = NamedLabel("PowerLabel", "Power [w]", box);
    HeartRateLabel = NamedLabel("HeartRateLabel", "Heart Rate [bpm]", box);
    // The three labels show this placeholder until FillLevels has a time interval for their level.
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
    // Row 0 holds the headings, so level 1 goes to grid row 1 and level 3 to row 3.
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
    // Anchored at 0 with a step of 20, the ticks within 30 to 220 fall on 40, 60 and so on up to
    // 220.
    analyzeLeftAxis_->setTickAnchor(0);
    analyzeLeftAxis_->setTickInterval(20);
    analyzeLeftAxis_->setTitleText("Heart Rate (bpm)");
    // The chart takes ownership of the axes. They go in before the series, because a series can
    // only be attached to an axis its chart already holds.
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
    // The stretch of 1 gives the spare height of the page to the chart rather than to the level
    // table.
    AnalyzeMainLayout()->addWidget(AnalyzeChart, 1);

    connect(UpdateMaxHRButton, &QPushButton::clicked, this, Guarded([this] { UpdateMaxHRButtonClick(); }));
}

// Header cells, axis titles and legend names are not widgets, so each gets its text by its own
// key, while TranslateControl handles the widgets. Level1Label to Level3Label are left out because
// FillLevels writes the time intervals into them.
void TRampAnalyzeForm::TranslateTexts() {
    const TextCtrl& t = TextCtrl::Instance();
    grid_cells::SetCell(*TestDataStringGrid, 3, 0, t.GetText("RampAnalyzeForm", "_BottomAxisTitle"));
    grid_cells::SetCell(*TestDataStringGrid, 4, 0, t.GetText("RampAnalyzeForm", "_Tag"));
    analyzeLeftAxis_->setTitleText(ToQString(t.GetText("RampAnalyzeForm", "_LeftAxisTitle")));
    analyzeBottomAxis_->setTitleText(ToQString(t.GetText("RampAnalyzeForm", "_BottomAxisTitle")));
    HRLineSeries->setName(ToQString(t.GetText("RampAnalyzeForm", "_HRLineSeriesTitle")));
    HRPointsSeries->setName(ToQString(t.GetText("RampAnalyzeForm", "_HRPointsSeriesTitle")));
    for (QWidget* control : std::initializer_list<QWidget*>{UpdateMaxHRButton, TestParametersGroupBox, LevelLabel,
                                                            PowerLabel, HeartRateLabel})
        TranslateControl("RampAnalyzeForm", control);
    // The fitting comes last, when the translated texts have their final length.
    FitToText();
}

// ---- filling ----

std::string TRampAnalyzeForm::Text(KindText text) const {
    const TextCtrl& t = TextCtrl::Instance();
    switch (text) {
        case KindText::Caption: return t.GetText("RampAnalyzeForm", "Caption");
        case KindText::WeightMetric: return t.GetText("RampAnalyzeForm", "_WeightKg");
        case KindText::TestWeightMetric: return t.GetText("RampAnalyzeForm", "_WeightTestKg");
        case KindText::WeightPounds: return t.GetText("RampAnalyzeForm", "_WeightLbs");
        case KindText::TestWeightPounds: return t.GetText("RampAnalyzeForm", "_WeightTestLbs");
        case KindText::TestType: return t.GetText("RampAnalyzeForm", "_Incremental");
        // A class the table cannot give shows in red (FillAnalyzePage).
        case KindText::OutOfTable: return {};
        case KindText::NoPrinter: return t.GetText("RampAnalyzeForm", "_NoPrinter");
    }
    // Reached only for a value that is no enumerator. The switch has no default label, so a
    // compiler can warn when a new KindText is not handled.
    return {};
}

void TRampAnalyzeForm::FillAnalyzePage() {
    ClassifyEdit->setText(ToQString(analysis_->ClassText));
    // The class number is an index into ClassColors. A number outside the table, such as -1, gives
    // red, and the cast to size_t is made only after negative numbers are ruled out.
    const int classNumber = analysis_->ClassNumber;
    SetClassColour(classNumber >= 0 && classNumber < static_cast<int>(ClassColors.size())
                       ? ClassColors[static_cast<size_t>(classNumber)]
                       : QColor(Qt::red));
    FillLevels();
    if (test_.HasAllStages()) DrawAnalyzeChart();
}

// The first reason that applies wins: a gap that leaves no Wmax, then a stage left out of the
// calculation, and only then the base window's note. The report and the clipboard text both take
// their note from here, so they agree.
std::string TRampAnalyzeForm::ResultNote() const {
    const bool recorded = test_.Recorded != 0;
    if (analysis_->Gap != IncrementalGap::None)
        return ramp_pages::NoWmaxReason(analysis_->Gap, analysis_->Lacking, recorded);
    if (analysis_->LeftOutStage)
        return ramp_pages::StageLeftOutNote(*analysis_->LeftOutStage, analysis_->Lacking, recorded);
    return StoredTestAnalyzeForm::ResultNote();
}

// Both series are emptied first, so drawing again after a new maximal heart rate replaces the
// points instead of adding to them. If there is no content to draw, the method returns with the
// chart empty and its power axis at the full range.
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

// Edits, labels and intervals are matched by position: `intervals[0]` belongs to Level1Label.
// There must be no more intervals than the three labels.
void TRampAnalyzeForm::FillLevels() {
    Power1Edit->setText(ToQString(Format::Float(test_.Power1)));
    Power2Edit->setText(ToQString(Format::Float(test_.Power2)));
    Power3Edit->setText(ToQString(Format::Float(test_.Power3)));
    HeartRate1Edit->setText(ToQString(analyze_frame::HeartRateText(test_.Rate1)));
    HeartRate2Edit->setText(ToQString(analyze_frame::HeartRateText(test_.Rate2)));
    HeartRate3Edit->setText(ToQString(analyze_frame::HeartRateText(test_.Rate3)));
    VO2lminEdit->setText(ToQString(analyze_frame::FixedOrDash(analysis_->VO2lmin)));
    VO2mlkgminEdit->setText(ToQString(analyze_frame::FixedOrDash(analysis_->VO2mlkgmin)));
    const auto intervals =
        ramp_pages::LevelIntervals(test_.Protocol, test_.Power1, test_.Power2, test_.Power3);
    QLabel* labels[] = {Level1Label, Level2Label, Level3Label};
    // A level without an interval keeps the text its label already has.
    for (size_t level = 0; level < intervals.size(); ++level)
        if (intervals[level]) labels[level]->setText(ToQString(*intervals[level]));
}

// ---- editing ----

// The dialog's length comes from the single-precision minutes.
std::optional<int> TRampAnalyzeForm::SignalTestSeconds() const {
    // The minutes are widened to double before the multiplication, and the cast drops the
    // fraction: 12.5 minutes give 750 seconds, and 10.33 minutes give 619, not 620.
    return static_cast<int>(static_cast<double>(analysis_->TestLength) * 60);
}

// The store is written first. If that fails, the method returns with `test_`, the analysis and the
// enabled button as they were, so the user can try again.
void TRampAnalyzeForm::UpdateMaxHRButtonClick() {
    const auto typed = Format::ParseInt(TestMaxHREdit->text().trimmed().toStdString());
    // Spaces around the number are trimmed, so " 185 " gives 185. The range is checked before the
    // cast to int, and a number that does not fit in 32 bits becomes 200, just like a text that is
    // no number.
    const int maxHeartRate = typed && *typed >= INT32_MIN && *typed <= INT32_MAX ? static_cast<int>(*typed) : 200;
    // The store gets the person as the data manager holds it now.
    CIxoRamp stored = test_;
    // Only the copy passed to the store gets the data manager's person; `test_` keeps the window's
    // own. When the person is not found, the copy goes out with the window's person.
    if (CIxoPerson* person = DataManager().FindPersonById(PersonCopy().ID)) stored.Person = person;
    stored.SetMaxHeartRate(maxHeartRate);
    if (!DataManager().UpdateRampTest(&stored)) return;
    test_.SetMaxHeartRate(maxHeartRate);
    // The base window was given the old calculation, so SetCalculator must hand it the new one
    // before ShowTest fills the pages again.
    analysis_.reset();
    analysis_ = std::make_unique<RampAnalyze>(&test_, DataManager());
    SetCalculator(*analysis_);
    ShowTest();
    UpdateMaxHRButton->setEnabled(false);
}

// ---- print and export ----

report::Report TRampAnalyzeForm::BuildKindReport() const {
    ramp_report::Input input{test_, PersonCopy()};
    // The name is read from `protocol_` only if the test has a protocol; otherwise the report
    // input keeps its default name.
    if (test_.Protocol) input.protocolName = protocol_.Name;
    input.vo2lmin = analysis_->VO2lmin;
    input.vo2mlkgmin = analysis_->VO2mlkgmin;
    input.classText = analysis_->ClassText;
    input.resultNote = ResultNote();
    input.metric = MetricUnits();
    input.reportType = Settings::Instance().GetReportType();
    return ramp_report::BuildRampReport(input);
}

// The date, the level labels and the oxygen uptake are taken as the window shows them, with its
// language and rounding, while the powers and heart rates come as numbers from the record.
std::string TRampAnalyzeForm::ClipboardText() const {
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
    input.resultNote = ResultNote();
    input.samples = analysis_->Data;
    // Row 0 of the grid is the heading, so the first sample is in row 1 and the loop runs up to
    // and including the number of samples. Each pair holds the cell of column 2 and the tag as the
    // grid shows it now.
    for (int row = 1; row <= static_cast<int>(input.samples.size()); ++row)
        input.gridRows.push_back({grid_cells::Cell(*TestDataStringGrid, 2, row),
                                  grid_cells::Cell(*TestDataStringGrid, TagColumn(), row)});
    return BuildRampClipboardText(input);
}

// ---- opening ----

QWidget* OpenRampAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                          CIxoBDataManager& data) {
    // The template does the work shared by the stored-test windows; the member function pointer
    // tells it which loader fetches this kind of test.
    return OpenStoredTestWindow<TRampAnalyzeForm>(ids, metricUnits, mainWindow, data,
                                                  &CIxoBDataManager::LoadRampTestData);
}
