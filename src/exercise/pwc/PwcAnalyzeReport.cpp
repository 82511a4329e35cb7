/*
 * Builds the printable PWC report in two steps: SetParams stores captions and formatted values
 * under names, then AddRows lays out the first page by looking those names up. The parameters
 * therefore have to be filled before a row is placed. The vertical position is handed on from
 * block to block, so a longer person block or a result note pushes down what follows.
 */
#include "exercise/pwc/PwcAnalyzeReport.h"

#include <algorithm>

#include "base/FormatSettings.h"
#include "config/TextCtrl.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/AnalyzeReport.h"
#include "exercise/frame/ResultGap.h"

namespace pwc_report {
namespace {

constexpr double kMmPerInch = 25.4;

// Positions are thought out in inches while the page takes millimetres: 0.2 becomes 5.08.
double In(double inches) { return inches * kMmPerInch; }

void SetParams(report::Report& report, const Input& in) {
    const TextCtrl& t = TextCtrl::Instance();
    auto& p = report.Parameters();
    p["InitialWorkloadWattText"] = t.GetText("BaseAnalyze", "InitialWorkloadWattText");
    p["WorkloadIncreaseText"] = t.GetText("BaseAnalyze", "WorkloadIncreaseText");
    p["HRLimitText"] = t.GetText("BaseAnalyze", "HRLimitText");
    p["TimePeriodText"] = t.GetText("BaseAnalyze", "TimePeriodText");
    p["ResultsText"] = t.GetText("BaseAnalyze", "ResultsText");
    p["PWC100WattText"] = t.GetText("BaseAnalyze", "PWC100WattText");
    p["PWC100kgText"] = t.GetText("BaseAnalyze", "PWC100kgText");

    analyze_report::SetPersonAndTestParams(report, in.person, in.test, in.metric, "PWC");
    p["InitialWorkload"] = Format::Float(in.test.StartWatt);
    p["WorkloadIncrease"] = Format::Float(in.test.IncreaseWatt);
    p["HRLimit"] = Format::Float(in.test.HRLimit);
    p["TimePeriod"] = std::to_string(in.test.TimePeriod);
    // No value prints a dash, and the note says why.
    p["ResultsWatt"] = in.analysis.HasPWC ? Format::Float(in.analysis.PWC) : analyze_frame::kNoValue;
    p["ResultsWattKg"] = in.analysis.HasPWCKg ? Format::Float(in.analysis.PWCKg) : analyze_frame::kNoValue;
    p[analyze_report::kResultNote] = ResultNote(in.analysis);
}

// Label, "=" and value, as the rows of the parameters and results stand.
void AddRows(report::Page& page, const report::Report& report, double top) {
    const double rowHeight = In(0.2);
    // Both label layouts end where the "=" starts, 0.6 + 1.9 and 0.7 + 1.8 being 2.5 inches; a
    // changed left edge needs its width changed too.
    auto row = [&](double y, const char* label, const char* value, double labelLeft = 0.6,
                   double labelWidth = 1.9) {
        page.AddText({In(labelLeft), y, In(labelWidth), rowHeight}, report.Parameter(label), 10, true);
        // A null value makes the row a plain heading, as for ResultsText.
        if (!value) return;
        page.AddText({In(2.5), y, In(0.2), rowHeight}, "=");
        page.AddText({In(2.7), y, In(2.2), rowHeight}, report.Parameter(value));
    };
    row(top, "InitialWorkloadWattText", "InitialWorkload");
    row(top + In(0.2), "WorkloadIncreaseText", "WorkloadIncrease");
    row(top + In(0.4), "HRLimitText", "HRLimit");
    row(top + In(0.6), "TimePeriodText", "TimePeriod");
    row(top + In(0.9), "ResultsText", nullptr);
    row(top + In(1.1), "PWC100WattText", "ResultsWatt", 0.7, 1.8);
    row(top + In(1.3), "PWC100kgText", "ResultsWattKg", 0.7, 1.8);
    const double chartTop = analyze_report::AddResultNote(page, report, top + In(1.5));
    // A note moves the chart down; it keeps to the page.
    const double chartHeight = std::min(In(5.05), report::Report::kA4HeightMm - chartTop);
    // The full height of 5.05 inches is 128.27 mm, so on a 297 mm page the chart starts to shrink
    // once its top lies below 168.73 mm. The image is added empty and found again by its name.
    page.AddImage({In(0.3), chartTop, In(7.7), chartHeight}, {}).name = kAnalyzeChart;
}

}  // namespace

report::Report BuildPwcReport(const Input& in) {
    report::Report report("PWCAnalyze");
    analyze_frame::SetReportHeaderParams(report);
    SetParams(report, in);
    report::Page& first = report.AddPage();
    first.name = kFirstPage;
    // The rows start at least 4.8 inches (121.92 mm) down, which keeps their place steady when the
    // person block is short.
    AddRows(first, report, std::max(analyze_report::AddPersonAndTestBlock(first, report), In(4.8)));
    if (in.reportType != 0) analyze_report::AddTestGraphPage(report);
    return report;
}

}  // namespace pwc_report
