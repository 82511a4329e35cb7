/*
 * Shows a stored manual test in the older look, filling in what the shared analysis window leaves
 * open. The constructor hands the base its chart look, sets the grid and the mode's headers, and
 * then calls Start. The workload axis passes through two stages: the mode first gives its maximum,
 * then drawing the curve replaces the whole range with one computed from the stored workloads.
 * Texts come from a numbered table rather than the language file, and the report is the shared one
 * with its input marked as older.
 */
#include "exercise/manual/ui/ManualAnalyzeForm.h"

#include <QLineEdit>
#include <QLineSeries>
#include <QTableWidget>
#include <QValueAxis>

#include "base/ChartPoint.h"
#include "base/ui/ChartKit.h"
#include "base/ui/QtText.h"
#include "config/Settings.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/OpenStoredTestWindow.h"

TManualAnalyzeForm::TManualAnalyzeForm(const CIxoManual& test, bool metricUnits, MainWindowAccess* mainWindow,
                                       QWidget* owner, CIxoBDataManager& data)
    : ManualAnalysisWindow({.rpmCurve = false,
                            .workloadSeriesName = "Power / Force",
                            .heartRateStyle = Qt::DotLine,
                            .heartRateSeriesName = "Heart Rate",
                            .averageShown = true,
                            .buttonColouredBackground = true,
                            .timeAxisTitle = "Time (min)"},
                           test, metricUnits, mainWindow, owner, data) {
    setObjectName("ManualAnalyzeForm");
    setWindowTitle(objectName());
    int column = 0;
    // Widths go to the columns in order from 0, so 60 is the first column and 89 the sixth.
    for (int width : {60, 53, 70, 81, 113, 89}) TestDataStringGrid->setColumnWidth(column++, width);
    TestChartRightAxis()->setMax(800);
    TestChartRightAxis()->setTickType(QValueAxis::TicksFixed);
    grid_cells::SetCell(*TestDataStringGrid, 3, 0, manual_pages::OldText(9020));
    grid_cells::SetCell(*TestDataStringGrid, TagColumn(), 0, manual_pages::OldText(9083));
    // Called here and not in the base constructor, where a virtual call would not yet reach this
    // class's overrides.
    SetModeHeadersAndAxis();
    Start(Test(), *analysis_, nullptr);
    FitToText();
}

std::string TManualAnalyzeForm::Text(KindText text) const {
    switch (text) {
        case KindText::Caption: return {};  // Caption() builds the whole caption
        case KindText::WeightMetric: return manual_pages::OldText(9055);
        case KindText::TestWeightMetric: return manual_pages::OldText(9056);
        case KindText::WeightPounds: return manual_pages::OldText(9057);
        case KindText::TestWeightPounds: return manual_pages::OldText(9058);
        case KindText::TestType: return manual_pages::OldText(9195);
        // The window shows the protocol's figures, no oxygen uptake.
        case KindText::OutOfTable: return {};
        case KindText::NoPrinter: return manual_pages::OldText(5001);
    }
    return {};
}

std::string TManualAnalyzeForm::Caption() const {
    return manual_pages::OldCaption(PersonCopy().FirstName, PersonCopy().LastName,
                                    DateOfTestEdit->text().toStdString());
}

void TManualAnalyzeForm::SetModeHeadersAndAxis() {
    // A mode without a header leaves the fourth column and the axis as they are. The maximum below
    // is dereferenced unchecked, so a mode given a header must have a maximum too.
    const auto header = manual_pages::OldColumn4Header(Test().Mode);
    if (!header) return;
    grid_cells::SetCell(*TestDataStringGrid, 4, 0, *header);
    workloadAxis_.maximum =
        *manual_pages::WorkloadAxisMaximum(Test().Mode, Settings::Instance().GetFlywheelMax());
}

// The set workload as stairs over the axis its values give.
double TManualAnalyzeForm::DrawWorkloadCurve() {
    const std::vector<std::int32_t> workloads = analysis_->WorkloadInfo;
    workloadAxis_ = manual_pages::OldWorkloadAxis(workloads, Test().Mode);
    if (const auto title = manual_pages::OldSeriesTitle(Test().Mode))
        AnalyzeWorkloadSeries->setName(ToQString(*title));
    analyzeRightAxis_->setTitleText(AnalyzeWorkloadSeries->name());
    // Mode 2 stores tenths: a stored 25 is drawn as 2.5, while other modes are drawn unscaled. The
    // axis above is computed from the unscaled values together with the mode.
    const double scale = Test().Mode == 2 ? 0.1 : 1;
    std::vector<ChartPoint> curve;
    for (size_t i = 0; i < workloads.size(); ++i)
        curve.push_back({static_cast<double>(i), static_cast<float>(workloads[i] * scale)});
    // Keeps one point per stored value for callers of WorkloadCurve, whereas the drawn series gets
    // the stairs made from the same points.
    workloadCurve_.clear();
    for (const ChartPoint& point : curve) workloadCurve_.emplace_back(point.x, point.y);
    AnalyzeWorkloadSeries->replace(chart_kit::Stairs(curve));
    // Without a curve maximum the axis stays at the range computed above.
    ShowWorkloadAxis(std::nullopt);
    // The index serves as the second, so 180 values reach second 179.
    return curve.empty() ? 0 : curve.back().x;
}

std::string TManualAnalyzeForm::ClipboardHead(const std::string& dateOfTest) const {
    return manual_pages::OldClipboardHead(PersonCopy().FirstName, PersonCopy().LastName, dateOfTest);
}

report::Report TManualAnalyzeForm::BuildKindReport() const {
    manual_report::Input input = ReportInput();
    input.older = true;
    return manual_report::BuildManualAnalyzeReport(input);
}

QWidget* OpenOlderManualAnalysis(const TestIds& ids, bool metricUnits, MainWindowAccess* mainWindow,
                                 CIxoBDataManager& data) {
    return OpenStoredTestWindow<TManualAnalyzeForm>(ids, metricUnits, mainWindow, data,
                                                    &CIxoBDataManager::LoadManualTestData);
}
