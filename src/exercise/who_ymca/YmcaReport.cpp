/*
 * Fills a report's parameters and then adds its pages. Whether the test was recorded selects the
 * report name, the first page and the chart options, so one flag is worked out at the start and
 * used throughout.
 */
#include "exercise/who_ymca/YmcaReport.h"

#include "config/TextCtrl.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/AnalyzeReport.h"
#include "exercise/who_ymca/LevelsReport.h"

namespace ymca_report {

report::Report BuildYmcaReport(const Input& in) {
    const bool recorded = in.test.Recorded != 0;
    report::Report report(recorded ? "YmcaAnalyze" : "YmcaManualAnalyze");
    analyze_frame::SetReportHeaderParams(report);
    analyze_report::SetLevelCaptionParams(report);
    // AddLevelsFirstPage gets this parameter by name below, so both spellings must match.
    report.Parameters()["WorkloadKpmText"] = TextCtrl::Instance().GetText("BaseAnalyze", "WorkloadKpmText");
    analyze_report::SetPersonAndTestParams(report, in.person, in.test, in.metric, "YMCA");
    // Workloads and heart rates are parallel lists, stage 1 first. The third entries are handed
    // over even when stage 3 was not reached; LevelsPassed carries the count of 2 or 3.
    levels_report::SetResultAndLevelParams(report, in.test.MaxHeartRate, in.analysis,
                                           {{in.test.Workload1, in.test.Workload2, in.test.Workload3},
                                            {in.test.Rate1, in.test.Rate2, in.test.Rate3}});
    report.Parameters()["LevelsPassed"] = std::to_string(in.test.Passed3 ? 3 : 2);

    // Each pair names a caption parameter and then its value parameter.
    levels_report::AddLevelsFirstPage(report, {recorded ? kFirstPage : kManualFirstPage,
                                               {{"MaxHRText", "MaxHR"},
                                                {"MaximalO2UptakeLMINText", "MaximalO2lmin"},
                                                {"MaximalO2UptakeMLKGMINText", "MaximalO2mlkgmin"},
                                                {"TestClassificationText", "Classification"},
                                                {"NumberOfLevels", "LevelsPassed"}},
                                               "WorkloadKpmText",
                                               recorded});
    // The graph page needs Recorded to be exactly 1, while the layout above takes any non-zero
    // value.
    if (in.test.Recorded == 1 && in.reportType != 0) analyze_report::AddTestGraphPage(report);
    return report;
}

}  // namespace ymca_report
