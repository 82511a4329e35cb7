/*
 * Lays out the printed analysis from the top down. The parameters go in first, because the rows
 * added afterwards refer to them by key. Each block returns the height at which the next one
 * starts, so the order of the calls is the order on paper.
 */
#include "exercise/manual/ManualAnalyzeReport.h"

#include "base/FormatSettings.h"
#include "config/TextCtrl.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/AnalyzeReport.h"
#include "exercise/frame/ResultNote.h"

namespace manual_report {
namespace {

constexpr double kChartHeightMm = 120;

void SetParams(report::Report& report, const Input& in) {
    const TextCtrl& t = TextCtrl::Instance();
    auto& p = report.Parameters();
    p["TimeOfTestText"] = t.GetText("BaseAnalyze", "TimeOfTestText");
    p["FinalHRText"] = t.GetText("BaseAnalyze", "FinalHRText");
    analyze_report::SetPersonAndTestParams(report, in.person, in.test, in.metric, "Manual");
    // Stands after SetPersonAndTestParams so that this caption is the one that remains.
    if (in.older) p["WeightText"] = in.metric ? "Weight [kg]:" : "Weight [lbs]:";
    p["TimeOfTest"] = Format::Fixed(in.analysis.TestLength, 2);
    p["FinalHR"] = in.finalHr;
    p[analyze_report::kResultNote] = ResultNote(in.analysis);
}

}  // namespace

report::Report BuildManualAnalyzeReport(const Input& in) {
    report::Report report("ManualAnalyze");
    analyze_frame::SetReportHeaderParams(report);
    SetParams(report, in);
    report::Page& first = report.AddPage();
    first.name = kFirstPage;
    double y = analyze_report::AddPersonAndTestBlock(first, report);
    y = analyze_report::AddParameterRow(first, report, "TimeOfTestText", "TimeOfTest", y);
    y = analyze_report::AddParameterRow(first, report, "FinalHRText", "FinalHR", y);
    y = analyze_report::AddResultNote(first, report, y);
    // The chart fills the page between two equal side margins.
    const double width = report::Report::kA4WidthMm - 2 * analyze_report::kMarginMm;
    // The picture starts empty; its name is how the window finds it to put the chart in.
    first.AddImage({analyze_report::kMarginMm, y + 4, width, kChartHeightMm}, {}).name = kAnalyzeChart;
    if (!in.older && in.reportType != 0) analyze_report::AddTestGraphPage(report);
    return report;
}

}  // namespace manual_report
