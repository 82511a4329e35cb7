/*
 * Lays out the printed comparison: texts first, then the head and two explanation lines, then a
 * table that can run over several pages. Build stores the language texts as report parameters and
 * reads them back for the explanations and column captions, so the layout is decided mostly by
 * which texts were stored. RowFields turns each compared test into ten strings, of which the
 * multi-bout layout uses the first nine.
 */
#include "anaerobic/export/BoutComparisonReport.h"

#include "anaerobic/analysis/ZorqNoValue.h"
#include "anaerobic/export/ZorqBoutReport.h"
#include "base/FormatSettings.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"

namespace bout_comparison_report {
namespace {

using report::Align;
using report::MmRect;
using report::Page;
using report::Report;

// Positions are in millimetres worked out from inches. The table starts 50.8 mm down and may run
// to 279.4 mm, which gives it 228.6 mm on the first page; continued at 12.7 mm, it has 266.7 mm on
// later ones.
constexpr double kCompInch = 25.4;
constexpr double kCompTableTop = 2.0 * kCompInch;
constexpr double kCompPageBottom = 11.0 * kCompInch;
constexpr double kCompContinueTop = 0.5 * kCompInch;
constexpr report::Rgb kCompRowBlue = 0xD2EBFF;

// A part the row does not hold prints as an empty cell, not as zero.
std::string CompReportFigure(const BoutComparisonData& row, BoutRowFill part, double value, int decimals) {
    return row.Holds(part) ? Format::PrecisionNumber(value, 7, decimals) : std::string();
}

void SetCompReportTexts(Report& report, bool singleBout) {
    const TextCtrl& t = TextCtrl::Instance();
    auto& p = report.Parameters();
    p["Caption"] = t.GetText("BoutComparisonAnalyzeReport", "Caption");
    p["ExplanationOneText"] = t.GetText("BoutComparisonAnalyzeReport", "ExplanationOneText");
    p["ExplanationTwoText"] = t.GetText("BoutComparisonAnalyzeReport", "ExplanationTwoText");
    p["TestNumberText"] = t.GetText("BoutComparisonAnalyzeReport", "TestNumberText");
    p["TestSubjectText"] = t.GetText("BoutComparisonAnalyzeReport", "TestSubjectText");
    p["DateText"] = t.GetText("BoutComparisonAnalyzeReport", "DateText");
    p["BWText"] = t.GetText("BoutComparisonAnalyzeReport", "BWText");
    p["TDText"] = t.GetText("BoutComparisonAnalyzeReport", "TDText");
    p["PPText"] = t.GetText("BoutComparisonAnalyzeReport", "PPText");
    p["APText"] = t.GetText("BoutComparisonAnalyzeReport", "APText");
    p["MPText"] = t.GetText("BoutComparisonAnalyzeReport", "MPText");
    p["PDText"] = t.GetText("BoutComparisonAnalyzeReport", "PDText");
    p["Company"] = t.GetText("BoutComparisonAnalyzeReport", "_Company") + Settings::Instance().GetUserName();
    p["Telephone"] = t.GetText("BoutComparisonAnalyzeReport", "_tel") + Settings::Instance().GetUserPhone();
    // The multi-bout layout reuses the parameter names of the power columns for the fatigue
    // captions, so Build needs no second column list. Returning here leaves the time-to-peak
    // caption unset and the weight unit off the explanation.
    if (!singleBout) {
        p["ExplanationOneText"] = t.GetText("BoutComparisonAnalyzeReport", "_ExplanationOneAltered");
        p["ExplanationTwoText"] = t.GetText("BoutComparisonAnalyzeReport", "_ExplanationTwoAltered");
        p["HideTime"] = "True";
        p["PPText"] = t.GetText("BoutComparisonAnalyzeReport", "_Wdec");
        p["APText"] = t.GetText("BoutComparisonAnalyzeReport", "_PPDec");
        p["MPText"] = t.GetText("BoutComparisonAnalyzeReport", "_FIw");
        p["PDText"] = t.GetText("BoutComparisonAnalyzeReport", "_FIpp");
        return;
    }
    p["tPPText"] = t.GetText("BoutComparisonAnalyzeReport", "tPPText");
    // Appends to the text stored above, so it has to come after ExplanationTwoText is set.
    p["ExplanationTwoText"] += Settings::Instance().GetSIUnits() ? "[W/kg]" : "[W/lb]";
}

}  // namespace

// The order of the fields is that of the columns in Build: a field moved here must move there too.
// Fields start empty, and a part the row does not hold leaves its own field so, without shifting
// the others.
std::array<std::string, 10> RowFields(const BoutComparisonData& row, int index, bool singleBout) {
    std::array<std::string, 10> fields;
    fields[0] = std::to_string(index + 1);
    if (row.Holds(BoutRowFill::Name)) fields[1] = row.Name;
    if (row.Holds(BoutRowFill::Date)) fields[2] = Format::DateTimeWith(row.Date, "d.M.yyyy H:mm");
    fields[3] = CompReportFigure(row, BoutRowFill::BrakeWeight, row.BrakeWeight, 1);
    fields[4] = CompReportFigure(row, BoutRowFill::TestDuration, row.TestDuration, 1);
    if (singleBout) {
        const float figures[] = {row.PeakPowerPerKg, row.MeanPowerPerKg, row.MinPowerPerKg,
                                 row.PowerDropPerKg};
        // The four figures of either layout land in fields 5 to 8. A row without per-kilogram
        // values gets the no-value text there, whether or not it holds a first bout.
        for (int i = 0; i < 4; ++i)
            fields[5 + i] = row.LacksPerKg() ? kZorqNoValue
                                             : CompReportFigure(row, BoutRowFill::FirstBout, figures[i], 2);
        // Printed a thousand times larger than stored, so 2.5 is formatted as 2500; the exported
        // table writes the same figure unscaled. In the other layout this field stays empty.
        fields[9] = CompReportFigure(row, BoutRowFill::FirstBout, row.TimeToPeak * 1000.0, 2);
    } else {
        const double figures[] = {row.WorkDecrement, row.PeakPowerDecrement, row.WorkFatigueIndex,
                                  row.PeakPowerFatigueIndex};
        for (int i = 0; i < 4; ++i)
            fields[5 + i] = CompReportFigure(row, BoutRowFill::Indices, figures[i], 2);
    }
    return fields;
}

report::Report Build(const Input& input) {
    Report report("BoutComparisonAnalyzeReport");
    report.SetFontFamily("Arial");
    // Must run before anything below asks for a parameter, since explanations and captions are
    // read from the report itself.
    SetCompReportTexts(report, input.singleBout);
    Page& first = report.AddPage();
    zorq_report::AddReportHead(first, report, input.logoPng, input.printedAt);
    first.AddText({0.5 * kCompInch, 1.35 * kCompInch, 7.3 * kCompInch, 0.2 * kCompInch},
                  report.Parameter("ExplanationOneText"), 9);
    first.AddText({0.5 * kCompInch, 1.6 * kCompInch, 7.3 * kCompInch, 0.2 * kCompInch},
                  report.Parameter("ExplanationTwoText"), 9);

    // Caption and width (inches) of each column; the subject and date take the room left.
    const struct {
        const char* caption;
        double width;
    } kColumns[] = {{"TestNumberText", 0.5}, {"TestSubjectText", 1.9}, {"DateText", 1.3}, {"BWText", 0.55},
                    {"TDText", 0.55},        {"PPText", 0.6},          {"APText", 0.6},   {"MPText", 0.6},
                    {"PDText", 0.6},         {"tPPText", 0.6}};
    // Time to peak is the last entry of kColumns, so leaving it out only takes a smaller count; a
    // column added after it would be the one dropped instead.
    const int columnCount = input.singleBout ? 10 : 9;
    report::RepeatingTable table;
    double left = 0.3 * kCompInch;
    // Each column starts where the one before it ended. The ten widths add up to 7.8 inches, so
    // from 0.3 inch the table ends at 8.1 inches, or 205.74 mm, within the 210 mm of A4; nine
    // columns end at 7.5 inches.
    for (int c = 0; c < columnCount; ++c) {
        table.columns.push_back({left, kColumns[c].width * kCompInch, c == 1 ? Align::Left : Align::Center,
                                 report.Parameter(kColumns[c].caption)});
        left += kColumns[c].width * kCompInch;
    }
    const double tableWidth = left - 0.3 * kCompInch;
    table.headerHeightMm = 0.45 * kCompInch;
    table.rowHeightMm = 0.2 * kCompInch;
    table.pointSize = 8;
    table.headerWraps = true;
    table.pageBottomMm = kCompPageBottom;
    table.continueTopMm = kCompContinueTop;
    // The width is captured by value, so the callback does not depend on this function's locals.
    // Even row numbers get the blue band, starting with row 0, and odd ones white.
    table.rowFill = [tableWidth](Page& page, int row, const MmRect& band) {
        page.AddRect({0.3 * kCompInch, band.y, tableWidth, band.height}, true,
                     row % 2 == 0 ? kCompRowBlue : 0xFFFFFF);
    };
    std::vector<std::vector<std::string>> rows;
    // `input.rows` is null by default and is dereferenced here, so the caller must set it; an
    // empty vector is fine and gives a table without rows.
    for (size_t i = 0; i < input.rows->size(); ++i) {
        const auto fields = RowFields((*input.rows)[i], static_cast<int>(i), input.singleBout);
        // Cut to the column count, so that each row has exactly one cell per column.
        rows.emplace_back(fields.begin(), fields.begin() + columnCount);
    }
    report::AddRepeatingTable(report, kCompTableTop, table, rows);
    return report;
}

}  // namespace bout_comparison_report
