/*
 * Fills a report with the results of a three-level test and lays out its first page from them.
 * Values pass through the report's named parameters: SetResultAndLevelParams writes them as
 * finished text, and AddLevelsFirstPage looks them up by name. The parameters, captions included,
 * therefore have to be set before the page is added. On the page a running y position is handed
 * from block to block, so each block starts where the one above it ended.
 */
#include "exercise/who_ymca/LevelsReport.h"

#include <algorithm>

#include "base/FormatSettings.h"
#include "config/TextCtrl.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/AnalyzeReport.h"
#include "exercise/frame/BaseAnalyze.h"
#include "exercise/frame/ResultGap.h"

namespace levels_report {
namespace {

constexpr double kLeft = analyze_report::kMarginMm;
// The width between the left and right margins; the result rows, the levels table and the chart
// all fit themselves to it.
constexpr double kWidth = report::Report::kA4WidthMm - 2 * analyze_report::kMarginMm;
constexpr double kRow = 6;

}  // namespace

// The exact comparison works for a missing value that has been set to 0, as WhoAnalyze's validity
// rule does; a negative marker would not count.
bool OutOfTable(const BaseAnalyze& analysis) { return analysis.VO2lmin == 0; }

void SetResultAndLevelParams(report::Report& report, int maxHeartRate, const BaseAnalyze& analysis,
                             const LevelValues& levels) {
    auto& p = report.Parameters();
    p["MaxHR"] = std::to_string(maxHeartRate);
    p["MaximalO2lmin"] = analyze_frame::FixedOrDash(analysis.VO2lmin);
    p["MaximalO2mlkgmin"] = analyze_frame::FixedOrDash(analysis.VO2mlkgmin);
    // The class rests on the uptake per kilogram, so a class text left in the analysis is not
    // printed without that uptake.
    p["Classification"] = analysis.VO2mlkgmin > 0 ? analysis.ClassText : analyze_frame::kNoValue;
    p[analyze_report::kResultNote] = ResultNote(analysis);
    p["WorkloadLevelOne"] = Format::Float(levels.workloads[0]);
    p["WorkloadLevelTwo"] = Format::Float(levels.workloads[1]);
    p["WorkloadLevelThree"] = Format::Float(levels.workloads[2]);
    p["HeartRateLevelOne"] = analyze_frame::HeartRateText(levels.heartRates[0]);
    p["HeartRateLevelTwo"] = analyze_frame::HeartRateText(levels.heartRates[1]);
    p["HeartRateLevelThree"] = analyze_frame::HeartRateText(levels.heartRates[2]);
}

report::Page& AddLevelsFirstPage(report::Report& report, const FirstPageLayout& layout) {
    report::Page& page = report.AddPage();
    page.name = layout.pageName;
    // From here on y is the top of the next free row, in millimetres.
    double y = analyze_report::AddPersonAndTestBlock(page, report) + 2;
    const auto value = [&](const std::string& name) { return report.Parameter(name); };

    constexpr double labelWidth = 85;
    for (const auto& [label, parameter] : layout.resultRows) {
        page.AddText({kLeft, y, labelWidth, kRow}, value(label), 10, true);
        page.AddText({kLeft + labelWidth, y, 6, kRow}, "=", 10, false, report::Align::Center);
        page.AddText({kLeft + labelWidth + 8, y, kWidth - labelWidth - 8, kRow}, value(parameter), 10);
        y += kRow;
    }
    // The note may take up space of its own, so the table continues from the y returned here.
    y = analyze_report::AddResultNote(page, report, y);

    y += 3;
    const double captionWidth = 55;
    // What the caption column leaves is shared equally by the three levels.
    const double levelWidth = (kWidth - captionWidth) / 3;
    // Leaves y alone, so that the three headings stand side by side; y moves on only after the
    // rule below them is drawn.
    const auto header = [&](const char* name, double x) {
        page.AddText({x, y, levelWidth, kRow}, value(name), 10, true, report::Align::Center);
    };
    header("FirstLevel", kLeft + captionWidth);
    header("SecondLevel", kLeft + captionWidth + levelWidth);
    header("ThirdLevel", kLeft + captionWidth + 2 * levelWidth);
    page.AddLine(kLeft, y + kRow, kLeft + kWidth, y + kRow, 0.3);
    y += kRow + 0.5;
    // Takes parameter names, not texts, and moves y down one row itself, so the order of the calls
    // is the order of the rows.
    const auto levelRow = [&](const std::string& caption, const char* one, const char* two, const char* three) {
        page.AddText({kLeft, y, captionWidth, kRow}, value(caption), 10, true);
        double x = kLeft + captionWidth;
        for (const char* name : {one, two, three}) {
            page.AddText({x, y, levelWidth, kRow}, value(name), 10, false, report::Align::Center);
            x += levelWidth;
        }
        y += kRow;
    };
    levelRow(layout.workloadCaption, "WorkloadLevelOne", "WorkloadLevelTwo", "WorkloadLevelThree");
    levelRow("HRText", "HeartRateLevelOne", "HeartRateLevelTwo", "HeartRateLevelThree");

    if (layout.withChart) {
        y += 4;
        // The chart is 0.55 times as high as it is wide, but gets lower when longer content above
        // leaves less room before the bottom margin.
        const double height = std::min(kWidth * 0.55, report::Report::kA4HeightMm - analyze_report::kMarginMm - y);
        // The picture starts empty and is found again by its name, which must stay the one the
        // window uses.
        page.AddImage({kLeft, y, kWidth, height}, {}).name = kAnalyzeChart;
    }
    return page;
}

}  // namespace levels_report
