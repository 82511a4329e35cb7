/*
 * Lays out the printed report of an Astrand analysis. BuildAstrandReport first fills the report's
 * parameters, labels from the text table and values from the test and its analysis, then places
 * rows on the first page that refer to those parameters by name. Each row hands back the height at
 * which the next one starts, so the order of the calls is the order on paper.
 */
#include "exercise/astrand/AstrandReport.h"

#include "base/FormatSettings.h"
#include "config/TextCtrl.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/AnalyzeReport.h"
#include "exercise/frame/ResultNote.h"

namespace astrand_report {
namespace {

// The eight result lines: label parameter, value parameter.
constexpr std::pair<const char*, const char*> kResultRows[] = {
    {"TestWorkloadKpmText", "TestWorkload"},
    {"TimeOfTestText", "TimeOfTest"},
    {"AcceptedHRText", "AcceptedHR"},
    {"MaxHRText", "MaxHR"},
    {"VO2CorrelationText", "CorrelationFactor"},
    {"MaximalO2UptakeLMINText", "MaximalO2lmin"},
    {"MaximalO2UptakeMLKGMINText", "MaximalO2mlkgmin"},
    {"TestClassificationText", "TestClassification"},
};

// The keys must stay the same as the label names in kResultRows, because a row finds its text by
// that name alone.
void SetResultLabels(report::Report& report) {
    const TextCtrl& t = TextCtrl::Instance();
    auto& p = report.Parameters();
    p["TestWorkloadKpmText"] = t.GetText("BaseAnalyze", "TestWorkloadKpmText");
    p["TimeOfTestText"] = t.GetText("BaseAnalyze", "TimeOfTestText");
    p["AcceptedHRText"] = t.GetText("BaseAnalyze", "AcceptedHRText");
    p["MaxHRText"] = t.GetText("BaseAnalyze", "MaxHRText");
    p["VO2CorrelationText"] = t.GetText("BaseAnalyze", "VO2CorrelationText");
    p["MaximalO2UptakeLMINText"] = t.GetText("BaseAnalyze", "MaximalO2UptakeLMINText");
    p["MaximalO2UptakeMLKGMINText"] = t.GetText("BaseAnalyze", "MaximalO2UptakeMLKGMINText");
    p["TestClassificationText"] = t.GetText("BaseAnalyze", "TestClassificationText");
}

void SetValues(report::Report& report, const Input& in) {
    auto& p = report.Parameters();
    const CIxoAstrand& test = in.test;
    analyze_report::SetPersonAndTestParams(report, in.person, test, in.metric, "Åstrand");
    p["TestWorkload"] = std::to_string(test.Workload);
    // Only 0 prints MANUAL; any other Recorded value prints the test time with two decimals.
    p["TimeOfTest"] = test.Recorded != 0 ? Format::Fixed(in.analysis.TestTime, 2) : "MANUAL";
    p["AcceptedHR"] = analyze_frame::HeartRateText(test.AcceptedHr);
    p["MaxHR"] = std::to_string(test.MaxHeartRate);
    p["CorrelationFactor"] = in.analysis.FactorText();
    p["MaximalO2lmin"] = in.analysis.VO2lminText();
    p["MaximalO2mlkgmin"] = in.analysis.VO2mlkgminText();
    p["TestClassification"] = in.analysis.ClassText;
    p[analyze_report::kResultNote] = ResultNote(in.analysis);
}

}  // namespace

report::Report BuildAstrandReport(const Input& in) {
    const bool recorded = in.test.Recorded != 0;
    report::Report report(recorded ? "AstrandAnalyze" : "AstrandManualAnalyze");
    analyze_frame::SetReportHeaderParams(report);
    SetResultLabels(report);
    SetValues(report, in);

    report::Page& first = report.AddPage();
    first.name = kFirstPage;
    double y = analyze_report::AddPersonAndTestBlock(first, report) + 2;
    for (const auto& [label, value] : kResultRows) y = analyze_report::AddParameterRow(first, report, label, value, y);
    y = analyze_report::AddResultNote(first, report, y);
    if (recorded) {
        // The picture fills the page between its margins and is 0.55 times as high as it is wide:
        // 180 mm would give 99 mm. It starts 4 mm below the note.
        constexpr double width = report::Report::kA4WidthMm - 2 * analyze_report::kMarginMm;
        first.AddImage({analyze_report::kMarginMm, y + 4, width, width * 0.55}, {}).name = kAnalyzeChart;
    }
    // Stricter than the flag above: a Recorded value other than 0 or 1 gets the chart picture but
    // no test graph page.
    if (in.test.Recorded == 1 && in.reportType != 0) analyze_report::AddTestGraphPage(report);
    return report;
}

}  // namespace astrand_report
