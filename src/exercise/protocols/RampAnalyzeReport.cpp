/*
 * Lays out the printed incremental analysis in two passes. SetLabels and SetValues first store
 * each text as a named report parameter; the page helpers then look the texts up by name and place
 * them. Those names are the only link between the two passes, so a renamed parameter must change
 * on both sides. On the first page a running y in millimetres goes from block to block, each
 * helper returning where the next one may start.
 */
#include "exercise/protocols/RampAnalyzeReport.h"

#include "config/TextCtrl.h"
#include "base/FormatSettings.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/AnalyzeReport.h"

namespace ramp_report {
namespace {

using analyze_report::kMarginMm;
// The printable width between the two margins; the result rows and the level table both fill it
// exactly.
constexpr double kWidthMm = report::Report::kA4WidthMm - 2 * kMarginMm;
constexpr double kRowMm = 6;

// The four result lines: label parameter, value parameter.
constexpr std::pair<const char*, const char*> kResultRows[] = {
    {"MaxHRText", "MaxHR"},
    {"MaximalO2UptakeLMINText", "MaximalO2lmin"},
    {"MaximalO2UptakeMLKGMINText", "MaximalO2mlkgmin"},
    {"TestClassificationText", "Classification"},
};

void SetLabels(report::Report& report) {
    analyze_report::SetLevelCaptionParams(report);
    report.Parameters()["WorkloadWattText"] = TextCtrl::Instance().GetText("BaseAnalyze", "WorkloadWattText");
}

// Has to run before any page helper, because these read the parameters while they add their texts.
void SetValues(report::Report& report, const Input& in) {
    const CIxoRamp& test = in.test;
    std::string testType = TextCtrl::Instance().GetText("BaseAnalyze", "Incremental");
    // A test without a protocol prints the bare test type, without the dash.
    if (in.protocolName) testType += " - " + *in.protocolName;
    analyze_report::SetPersonAndTestParams(report, in.person, test, in.metric, testType);
    auto& p = report.Parameters();
    p["MaxHR"] = std::to_string(test.MaxHeartRate);
    p["MaximalO2lmin"] = analyze_frame::FixedOrDash(in.vo2lmin);
    p["MaximalO2mlkgmin"] = analyze_frame::FixedOrDash(in.vo2mlkgmin);
    p["Classification"] = in.classText;
    // Stored under the shared name because AddResultNote is called with the report alone and gets
    // no text from here.
    p[analyze_report::kResultNote] = in.resultNote;
    p["WorkloadLevelOne"] = Format::Float(test.Power1);
    p["WorkloadLevelTwo"] = Format::Float(test.Power2);
    p["WorkloadLevelThree"] = Format::Float(test.Power3);
    p["HeartRateLevelOne"] = analyze_frame::HeartRateText(test.Rate1);
    p["HeartRateLevelTwo"] = analyze_frame::HeartRateText(test.Rate2);
    p["HeartRateLevelThree"] = analyze_frame::HeartRateText(test.Rate3);
}

// Places each row as an 80 mm bold label, a 6 mm equals sign and the value in the remaining width.
// Four rows of 6 mm return y + 24.
double AddResultRows(report::Page& page, const report::Report& report, double y) {
    constexpr double labelMm = 80;
    for (const auto& [label, value] : kResultRows) {
        page.AddText({kMarginMm, y, labelMm, kRowMm}, report.Parameter(label), 10, true);
        page.AddText({kMarginMm + labelMm, y, 6, kRowMm}, "=", 10, false, report::Align::Center);
        page.AddText({kMarginMm + labelMm + 6, y, kWidthMm - labelMm - 6, kRowMm}, report.Parameter(value), 10);
        y += kRowMm;
    }
    return y;
}

// Heads across the top, one row for the workloads and one for the heart rates.
double AddLevelTable(report::Page& page, const report::Report& report, double y) {
    constexpr double headMm = 60;
    // The three level columns share equally what the caption column leaves, so the table ends at
    // the right margin.
    constexpr double columnMm = (kWidthMm - headMm) / 3;
    // Parameter names, not texts. Column 0 holds the row captions and row 0 the column heads; the
    // loops below rely on both for the bold type.
    const char* const rows[3][4] = {
        {"NumberOfLevels", "FirstLevel", "SecondLevel", "ThirdLevel"},
        {"WorkloadWattText", "WorkloadLevelOne", "WorkloadLevelTwo", "WorkloadLevelThree"},
        {"HRText", "HeartRateLevelOne", "HeartRateLevelTwo", "HeartRateLevelThree"},
    };
    for (int r = 0; r < 3; ++r) {
        page.AddText({kMarginMm, y, headMm, kRowMm}, report.Parameter(rows[r][0]), 10, true);
        for (int c = 1; c < 4; ++c)
            page.AddText({kMarginMm + headMm + (c - 1) * columnMm, y, columnMm, kRowMm}, report.Parameter(rows[r][c]),
                         10, r == 0, report::Align::Center);
        y += kRowMm;
        // y has already moved down one row, so the line lies between the heads and the workloads.
        if (r == 0) page.AddLine(kMarginMm, y, kMarginMm + kWidthMm, y);
    }
    return y;
}

}  // namespace

// Parameters come first and pages second. The input is only read during the call, so the test and
// the person it refers to need to live no longer than that.
report::Report BuildRampReport(const Input& in) {
    report::Report report(kReportName);
    report.SetFontFamily("Arial");
    analyze_frame::SetReportHeaderParams(report);
    SetLabels(report);
    SetValues(report, in);

    report::Page& first = report.AddPage();
    first.name = kFirstPage;
    double y = analyze_report::AddPersonAndTestBlock(first, report) + 2;
    // The inner call is evaluated first: the result rows are placed, and the y they return is
    // where the note begins.
    y = analyze_report::AddResultNote(first, report, AddResultRows(first, report, y)) + 4;
    y = AddLevelTable(first, report, y) + 4;
    // The name is set on the item just added, so that the picture can be found again on the page.
    first.AddImage({kMarginMm, y, kAnalyzeChartWidthMm, kAnalyzeChartHeightMm}, in.analyzeChartPng).name =
        kAnalyzeChart;

    // A test entered by hand has no samples to draw.
    if (in.test.Recorded == 1 && in.reportType != 0) {
        // The shared helper builds this page; the chart only replaces the bytes of a picture
        // already on it, and nothing happens if no picture of that name is there.
        report::Page& graph = analyze_report::AddTestGraphPage(report);
        if (!in.testChartPng.empty())
            if (report::ImageItem* picture = graph.FindImage(analyze_report::kTestGraphBitmap))
                picture->png = in.testChartPng;
    }
    return report;
}

}  // namespace ramp_report
