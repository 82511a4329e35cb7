/*
 * Builds the printable WHO report from the window's copies of test, person and analysis. All
 * captions and values are first stored as report parameters, and then the first page is laid out
 * from them by name, so new parameters belong before the layout call.
 */
#include "exercise/who_ymca/WhoReport.h"

#include "config/TextCtrl.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/AnalyzeReport.h"
#include "exercise/who_ymca/LevelsReport.h"

namespace who_report {

report::Report BuildWhoReport(const Input& in) {
    const bool recorded = in.test.Recorded != 0;
    report::Report report(recorded ? "WHOAnalyze" : "WHOManualAnalyze");
    analyze_frame::SetReportHeaderParams(report);
    analyze_report::SetLevelCaptionParams(report);
    // The unit caption is this test's own; the layout below refers to it by the same name.
    report.Parameters()["WorkloadWattText"] = TextCtrl::Instance().GetText("BaseAnalyze", "WorkloadWattText");
    analyze_report::SetPersonAndTestParams(report, in.person, in.test, in.metric, "WHO");
    // Powers and heart rates are both listed from level 1 to level 3, as their index decides the
    // table column.
    levels_report::SetResultAndLevelParams(
        report, in.test.MaxHeartRate, in.analysis,
        {{in.test.Power1, in.test.Power2, in.test.Power3}, {in.test.Rate1, in.test.Rate2, in.test.Rate3}});

    // Each pair names a caption parameter and its value parameter, and the pairs print from top to
    // bottom.
    levels_report::AddLevelsFirstPage(report, {recorded ? kFirstPage : kManualFirstPage,
                                               {{"MaxHRText", "MaxHR"},
                                                {"MaximalO2UptakeLMINText", "MaximalO2lmin"},
                                                {"MaximalO2UptakeMLKGMINText", "MaximalO2mlkgmin"},
                                                {"TestClassificationText", "Classification"}},
                                               "WorkloadWattText",
                                               recorded});
    if (in.test.Recorded == 1 && in.reportType != 0) analyze_report::AddTestGraphPage(report);
    return report;
}

}  // namespace who_report
