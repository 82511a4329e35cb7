/*
 * Adapts the shared manual analysis window to one stored test: it supplies the texts, the mode's
 * headers, the workload curve and the report, and leaves the rest to the base class. The
 * constructor sets headers and axis before Start works on the test, then translates and finally
 * fits the window to its texts. SetModeHeadersAndAxis and DrawWorkloadCurve share workloadAxis_,
 * whose limits change unit once in mode 2. OpenManualAnalysis is the way in from a test's ids.
 */
#include "exercise/manual/ui/NewManualAnalyzeForm.h"

#include <QCategoryAxis>
#include <QGroupBox>
#include <QLineSeries>
#include <QTableWidget>
#include <QValueAxis>
#include <algorithm>

#include "base/TextFormat.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/OpenStoredTestWindow.h"

namespace {

// The search starts at 0, so an empty curve gives 0 and the result is never negative.
double LargestY(const QList<QPointF>& points) {
    double largest = 0;
    for (const QPointF& p : points) largest = std::max(largest, p.y());
    return largest;
}

}  // namespace

TNewManualAnalyzeForm::TNewManualAnalyzeForm(const CIxoManual& test, bool metricUnits,
                                             MainWindowAccess* mainWindow, QWidget* owner,
                                             CIxoBDataManager& data)
    : ManualAnalysisWindow(
          {.rpmCurve = true,
           .workloadSeriesName = "Power",
           .heartRateStyle = Qt::SolidLine,
           .heartRateSeriesName = "HeartRate",
           .averageShown = false,
           .buttonColouredBackground = false,
           .timeAxisTitle = ToQString(TextCtrl::Instance().GetText("NewManualAnalyzeForm", "_Time"))},
          test, metricUnits, mainWindow, owner, data) {
    setObjectName("NewManualAnalyzeForm");
    setWindowTitle(objectName());
    // This window offers no signal menu.
    TestDataStringGrid->setContextMenuPolicy(Qt::NoContextMenu);
    TestDataStringGrid->setToolTip({});
    // Sets the axis maximum in the mode's stored unit. It must not run again after
    // DrawWorkloadCurve has converted the axis, because axisInLitres_ would then keep the new
    // maximum from being converted.
    SetModeHeadersAndAxis();
    Start(Test(), *analysis_, &test);
    TranslateTexts();
    // Comes last because the fit depends on the translated texts.
    FitToText();
}

void TNewManualAnalyzeForm::TranslateTexts() {
    const TextCtrl& t = TextCtrl::Instance();
    for (QWidget* control : std::initializer_list<QWidget*>{
             ProtPramsGroupBox, findChild<QWidget*>("DistanceLabel"), findChild<QWidget*>("FinalHRLabel"),
             findChild<QWidget*>("KcalLabel"), findChild<QWidget*>("TestLenghtLabel"), ProtProgGroupBox})
        if (control) TranslateControl("NewManualAnalyzeForm", control);
    AnalyzeWorkloadSeries->setName(
        ToQString(t.GetText("NewManualAnalyzeForm", "_AnalyzeWorkloadSeriesTitle")));
    AverageHRSeries->setName(ToQString(t.GetText("NewManualAnalyzeForm", "_AverageHRSeriesTitle")));
    HRSeries->setName(ToQString(t.GetText("NewManualAnalyzeForm", "_HRSeriesTitle")));
    analyzeBottomAxis_->setTitleText(ToQString(t.GetText("NewManualAnalyzeForm", "_BottomAxisTitle")));
    analyzeLeftAxis_->setTitleText(ToQString(t.GetText("NewManualAnalyzeForm", "_LeftAxisTitle")));
    // SetCell takes the column before the row; row 0 holds the headers.
    grid_cells::SetCell(*TestDataStringGrid, 3, 0, t.GetText("NewManualAnalyzeForm", "_PowerW"));
    grid_cells::SetCell(*TestDataStringGrid, TagColumn(), 0, t.GetText("NewManualAnalyzeForm", "_Tag"));
}

std::string TNewManualAnalyzeForm::Text(KindText text) const {
    const TextCtrl& t = TextCtrl::Instance();
    switch (text) {
        case KindText::Caption: return t.GetText("NewManualAnalyzeForm", "Caption");
        case KindText::WeightMetric: return t.GetText("NewManualAnalyzeForm", "_WeightKg");
        case KindText::TestWeightMetric: return t.GetText("NewManualAnalyzeForm", "_WeightTestKg");
        case KindText::WeightPounds: return t.GetText("NewManualAnalyzeForm", "_WeighLbs");
        case KindText::TestWeightPounds: return t.GetText("NewManualAnalyzeForm", "_WeightTestLbs");
        case KindText::TestType: return t.GetText("NewManualAnalyzeForm", "_Manual");
        // The window shows the protocol's figures, no oxygen uptake.
        case KindText::OutOfTable: return {};
        case KindText::NoPrinter: return t.GetText("NewManualAnalyzeForm", "_NoPrinter");
    }
    // Reached only by a value outside the cases above, which gives an empty text.
    return {};
}

void TNewManualAnalyzeForm::SetModeHeadersAndAxis() {
    const auto texts = manual_pages::NewWindowModeTexts(Test().Mode);
    // A mode without texts leaves the header, axis title and maximum as they were.
    if (!texts) return;
    grid_cells::SetCell(*TestDataStringGrid, 4, 0, texts->column4Header);
    // The result is used without a check, so WorkloadAxisMaximum has to know every mode for which
    // NewWindowModeTexts has texts.
    workloadAxis_.maximum =
        *manual_pages::WorkloadAxisMaximum(Test().Mode, Settings::Instance().GetFlywheelMax());
    analyzeRightAxis_->setTitleText(ToQString(texts->axisTitle));
}

// The test's own rpm and workload, on an axis that scales itself: the curve never leaves it.
double TNewManualAnalyzeForm::DrawWorkloadCurve() {
    if (const auto texts = manual_pages::NewWindowModeTexts(Test().Mode)) {
        AnalyzeWorkloadSeries->setName(ToQString(texts->seriesTitle));
        // The constructor's maximum is in tenths of l/min; once converted it stays.
        if (Test().Mode == 2 && !axisInLitres_) {
            // Both limits are scaled together and the flag is set at once, so drawing again does
            // not shrink them further: a maximum of 60 becomes 6 and stays 6.
            workloadAxis_.minimum *= 0.1;
            workloadAxis_.maximum *= 0.1;
            axisInLitres_ = true;
        }
    }
    // The axis takes its title from the series, so this must follow the renaming above. In a mode
    // without texts the series keeps its earlier name, and the axis shows that.
    analyzeRightAxis_->setTitleText(AnalyzeWorkloadSeries->name());
    // The points are copied from the test's own curves, which must be filled before this runs.
    // replace() swaps the whole content, so drawing again adds no duplicates.
    AnalyzeRpmSeries->replace(RpmSeries->points());
    AnalyzeWorkloadSeries->replace(PowerSeries->points());
    HRSeries->setColor(Qt::red);
    // The highest workload is handed over so that the axis can reach beyond the mode's usual
    // maximum if the test did.
    ShowWorkloadAxis(LargestY(PowerSeries->points()));
    return 0;
}

std::string TNewManualAnalyzeForm::ClipboardHead(const std::string& dateOfTest) const {
    // The text's placeholders are filled in this order: first name, last name, date.
    return FormatText(TextCtrl::Instance().GetText("NewManualAnalyzeForm", "_ClipboardLine"),
                      {PersonCopy().FirstName, PersonCopy().LastName, dateOfTest});
}

report::Report TNewManualAnalyzeForm::BuildKindReport() const {
    return manual_report::BuildManualAnalyzeReport(ReportInput());
}

QWidget* OpenManualAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                            CIxoBDataManager& data) {
    // The loader passed here decides which kind of stored test is fetched for the window.
    return OpenStoredTestWindow<TNewManualAnalyzeForm>(ids, metricUnits, mainWindow, data,
                                                       &CIxoBDataManager::LoadManualTestData);
}
