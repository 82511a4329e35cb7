#include "exercise/protocols/CustomAnalyzeReport.h"

#include "base/FormatSettings.h"
#include "config/TextCtrl.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/AnalyzeReport.h"
#include "exercise/frame/ResultNote.h"

namespace custom_report {

report::Report BuildCustomReport(const Input& in) {
    report::Report report("CustomAnalyze");
    analyze_frame::SetReportHeaderParams(report);
    const TextCtrl& t = TextCtrl::Instance();
    auto& p = report.Parameters();
    p["TimeOfTestText"] = t.GetText("BaseAnalyze", "TimeOfTestText");
    p["FinalHRText"] = t.GetText("BaseAnalyze", "FinalHRText");
    analyze_report::SetPersonAndTestParams(report, in.person, in.test, in.metric, in.protocolName);
    p["TimeOfTest"] = Format::Fixed(in.analysis.TestTime, 2);
    p["FinalHR"] = in.finalHeartRate;
    p[analyze_report::kResultNote] = ResultNote(in.analysis);

    report::Page& first = report.AddPage();
    first.name = kFirstPage;
    double y = analyze_report::AddPersonAndTestBlock(first, report);
    y = analyze_report::AddParameterRow(first, report, "TimeOfTestText", "TimeOfTest", y + 2);
    y = analyze_report::AddParameterRow(first, report, "FinalHRText", "FinalHR", y);
    y = analyze_report::AddResultNote(first, report, y);
    const double width = report::Report::kA4WidthMm - 2 * analyze_report::kMarginMm;
    first.AddImage({analyze_report::kMarginMm, y + 4, width, width * 0.7}, {}).name = kAnalyzeChart;
    // A test entered by hand has no recording to draw over time.
    if (in.test.Recorded == 1 && in.reportType != 0) analyze_report::AddTestGraphPage(report);
    return report;
}

}  // namespace custom_report
