/*
 * Presents a stored WHO test on top of TLevelsAnalyzeForm: level values, the chart of heart rate
 * over power, a report and a clipboard text. OpenWhoAnalysis loads a copy of the test and
 * constructs the window from it. The constructor creates the widgets, translates them, sets up
 * test_ and analysis_, and passes both to Start. Everything filled or exported afterwards is read
 * from these two members, so they must be complete before Start runs.
 */
#include "exercise/who_ymca/ui/WhoAnalyzeForm.h"

#include <QChartView>
#include <QGroupBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/FormatSettings.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowContext.h"
#include "exercise/frame/StoredTestCopy.h"
#include "exercise/frame/ui/ChartLines.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/who_ymca/WhoAnalysisDisplay.h"
#include "exercise/who_ymca/WhoAnalyze.h"
#include "exercise/who_ymca/WhoClipboardText.h"
#include "exercise/who_ymca/WhoReport.h"
#include "exercise/who_ymca/ui/LevelsAnalyzePage.h"

namespace {

// Reads the bytes as UTF-8, so texts passed through it have to be in that encoding.
QString WhoText(const std::string& text) { return QString::fromStdString(text); }

// Initialized by position, so the values must stay in step with the order of the fields in Kind.
const TLevelsAnalyzeForm::Kind kWho{WhoAnalyze::kTableName, TestKind::WHO, "WHO", 1, false};

}  // namespace

// The widgets must exist before TranslateTexts, which uses the axis and series pointers unchecked,
// and the person must be adopted before the analysis receives test_.
TWHOAnalyzeForm::TWHOAnalyzeForm(const CIxoWHO& test, bool metricUnits, MainWindowAccess* mainWindow,
                                 QWidget* owner, CIxoBDataManager& data)
    : TLevelsAnalyzeForm(kWho, metricUnits, mainWindow, owner, data), test_(test) {
    setObjectName("WHOAnalyzeForm");
    setWindowTitle("WHO Analyze");
    BuildAnalyzePage();
    TranslateTexts();
    test_.Person = AdoptPerson(test.Person);
    // Built on the member test_ and not on the parameter, so the analysis does not depend on how
    // long the caller keeps its object.
    analysis_ = std::make_unique<WhoAnalyze>(&test_, data);
    Start(test_, *analysis_, test);
}

// Placed where WhoAnalyze is a complete type, which deleting analysis_ requires.
TWHOAnalyzeForm::~TWHOAnalyzeForm() = default;

void TWHOAnalyzeForm::BuildAnalyzePage() {
    // The captions state the level times as plain text. The third ends at 12 minutes, the 720 s
    // that MainPhaseEnd returns, so a change to one calls for a change to the other.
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
    // Array index 0 belongs to level 1, so the edits are numbered one higher than their index.
    Power1Edit = box.workloadEdits[0];
    Power2Edit = box.workloadEdits[1];
    Power3Edit = box.workloadEdits[2];
    HeartRate1Edit = box.heartRateEdits[0];
    HeartRate2Edit = box.heartRateEdits[1];
    HeartRate3Edit = box.heartRateEdits[2];
    AnalyzeSideLayout()->insertWidget(0, TestParametersGroupBox);

    // The trailing false is verticalDrawn: the vertical series exists and receives points but
    // stays invisible. The power axis starts at 0, and the other limits come from who_display.
    const levels_page::Chart chart = levels_page::BuildChart(
        AnalyzeTabSheet, {0, who_display::kPowerAxisMax, who_display::kHeartRateAxisMin,
                          who_display::kHeartRateAxisMax, "HRPointsSeries", Qt::blue, false});
    AnalyzeChart = chart.view;
    HRLineSeries = chart.hrLine;
    HRPointsSeries = chart.points;
    VerticalSeries = chart.vertical;
    powerAxis_ = chart.workloadAxis;
    heartRateAxis_ = chart.heartRateAxis;
    // Initial titles only; TranslateTexts overwrites both with the translated ones.
    powerAxis_->setTitleText("Power (watt)");
    heartRateAxis_->setTitleText("Heart Rate (bpm)");
    AnalyzeMainLayout()->addWidget(AnalyzeChart);
}

void TWHOAnalyzeForm::TranslateTexts() {
    const TextCtrl& t = TextCtrl::Instance();
    // A name that matches no child widget is skipped without notice, so these names must agree
    // with the ones used when the box was built.
    for (const char* name : {"TestParametersGroupBox", "LevelLabel", "PowerLabel", "HeartRateLabel", "Level1Label",
                             "Level2Label", "Level3Label"})
        if (auto* control = findChild<QWidget*>(name)) TranslateControl("WHOAnalyzeForm", control);
    grid_cells::SetCell(*TestDataStringGrid, 3, 0, t.GetText("WHOAnalyzeForm", "_PowerWatt"));
    heartRateAxis_->setTitleText(WhoText(t.GetText("WHOAnalyzeForm", "_LeftAxisTitle")));
    powerAxis_->setTitleText(WhoText(t.GetText("WHOAnalyzeForm", "_BottomAxisTitle")));
    HRLineSeries->setName(WhoText(t.GetText("WHOAnalyzeForm", "_HRLineSeries")));
    HRPointsSeries->setName(WhoText(t.GetText("WHOAnalyzeForm", "_HRPointsSeries")));
}

// Texts are looked up on each call and not cached, so they follow the translation table's present
// content. A value without a case yields an empty string.
std::string TWHOAnalyzeForm::Text(KindText text) const {
    const TextCtrl& t = TextCtrl::Instance();
    switch (text) {
        case KindText::Caption: return t.GetText("WHOAnalyzeForm", "Caption");
        case KindText::WeightMetric: return t.GetText("WHOAnalyzeForm", "_WeightSI");
        case KindText::TestWeightMetric: return t.GetText("WHOAnalyzeForm", "_WeightTestSI");
        case KindText::WeightPounds: return t.GetText("WHOAnalyzeForm", "_WeightUS");
        case KindText::TestWeightPounds: return t.GetText("WHOAnalyzeForm", "_WeightTestUS");
        case KindText::OutOfTable: return t.GetText("WHOAnalyzeForm", "_OutOfTable");
        case KindText::NoPrinter: return t.GetText("WHOAnalyzeForm", "_NoPrinter");
    }
    return {};
}

// The main phase ends with the third level.
int TWHOAnalyzeForm::MainPhaseEnd() const { return 720; }

// Powers are formatted as floating-point values, heart rates as plain numbers, so a stored rate of
// 0 appears as "0".
void TWHOAnalyzeForm::FillLevels() {
    Power1Edit->setText(WhoText(Format::Float(test_.Power1)));
    Power2Edit->setText(WhoText(Format::Float(test_.Power2)));
    Power3Edit->setText(WhoText(Format::Float(test_.Power3)));
    HeartRate1Edit->setText(QString::number(test_.Rate1));
    HeartRate2Edit->setText(QString::number(test_.Rate2));
    HeartRate3Edit->setText(QString::number(test_.Rate3));
}

// Recomputes all three series from the stored test and the calculated maximum workload, using the
// heart rate axis's present minimum.
void TWHOAnalyzeForm::FillAnalyzeChart() {
    const who_display::AnalyzeChart chart =
        who_display::ComputeAnalyzeChart(test_, test_.MaxHeartRate, analysis_->MaxWorkload, heartRateAxis_->min());
    powerAxis_->setMax(who_display::kPowerAxisMax);
    // Each series has its points exchanged as a whole, which keeps repeated fills from adding to
    // the old ones.
    HRPointsSeries->replace(ChartPoints(chart.points));
    HRLineSeries->replace(ChartPoints(chart.line));
    VerticalSeries->replace(ChartPoints(chart.vertical));
}

// Hands over the window's own test, person and analysis together with its unit choice; only the
// report type is looked up in the settings at the time of the call.
report::Report TWHOAnalyzeForm::BuildKindReport() const {
    return who_report::BuildWhoReport(
        {test_, PersonCopy(), *analysis_, MetricUnits(), Settings::Instance().GetReportType()});
}

std::string TWHOAnalyzeForm::ClipboardText() const {
    WhoClipboardInput input;
    // Fills the part that is not specific to WHO; the powers and rates below are then copied
    // unformatted, which leaves their formatting to BuildWhoClipboardText.
    FillClipboardCommon(input, analysis_->MaxWorkload);
    input.power1 = test_.Power1;
    input.power2 = test_.Power2;
    input.power3 = test_.Power3;
    input.rate1 = test_.Rate1;
    input.rate2 = test_.Rate2;
    input.rate3 = test_.Rate3;
    return BuildWhoClipboardText(input);
}

// ---- opening ----

QWidget* OpenWhoAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow, CIxoBDataManager& data) {
    // Works on a copy of the stored test; an unknown test ends here with null, before a window is
    // created.
    const auto test = CopyStoredTest(data, TestKind::WHO, ids.personId, ids.testId, &CIxoBDataManager::LoadWHOTestData);
    if (!test) return nullptr;
    // The constructor copies the test again into the window, so the local copy may end with this
    // function. Without a main window the new window has no owner.
    return new TWHOAnalyzeForm(*test, metricUnits, mainWindow, mainWindow ? mainWindow->Window() : nullptr, data);
}
