/*
 * Turns a bout comparison into one tab-separated table: a heading line, then a line per compared
 * test. CompactText reads the comparison at the moment it is called and chooses between first-bout
 * and fatigue columns twice, once for the heading and again inside the loop over the rows. Text is
 * gathered as UTF-8 and recoded in one go at the end.
 */
#include "anaerobic/export/BoutCompDataExporter.h"

#include <functional>
#include <vector>

#include "anaerobic/analysis/ZorqNoValue.h"
#include "anaerobic/compare/BoutComparison.h"
#include "base/FormatSettings.h"
#include "base/TextEncoding.h"
#include "config/TextCtrl.h"

namespace {

// Cells joined by TAB, the row ended by LF.
void AppendCompExportRow(std::string& text, const std::vector<std::string>& cells) {
    // The last cell takes the line feed in place of a tab, so cells a, b, c become a TAB b TAB c
    // LF; an empty list would add nothing, not even the line end.
    for (size_t i = 0; i < cells.size(); ++i) text += cells[i] + (i + 1 < cells.size() ? '\t' : '\n');
}

// Gives an empty cell when the row lacks `part`, so a missing figure never shows as a number and
// later cells stay under their headings.
std::string CompExportFigure(const BoutComparisonData& row, BoutRowFill part, double value, int precision,
                             int decimals) {
    return row.Holds(part) ? Format::PrecisionNumber(value, precision, decimals) : std::string();
}

}  // namespace

std::string BoutCompDataExporter::CompactText() {
    const std::vector<BoutComparisonData> rows = comparison_->Rows();
    const TextCtrl& t = TextCtrl::Instance();
    // The first four texts carry their own separators in the language file.
    std::string text =
        t.GetText("BoutCompDataExporter", "_TestNumber") + t.GetText("BoutCompDataExporter", "_Subject") +
        t.GetText("BoutCompDataExporter", "_Date") + t.GetText("BoutCompDataExporter", "_TestDuration");
    // These headings must match, in number and order, the cells pushed in the loop below: six in
    // the single-bout layout, four otherwise, after the four shared ones.
    if (singleBout_) {
        AppendCompExportRow(
            text, {t.GetText("BoutCompDataExporter", "_BW"), t.GetText("BoutCompDataExporter", "_PP"),
                   t.GetText("BoutCompDataExporter", "_AP"), t.GetText("BoutCompDataExporter", "_MP"),
                   t.GetText("BoutCompDataExporter", "_PD"), t.GetText("BoutCompDataExporter", "_tPP")});
    } else {
        AppendCompExportRow(
            text, {t.GetText("BoutCompDataExporter", "_Wdec"), t.GetText("BoutCompDataExporter", "_PPdec"),
                   t.GetText("BoutCompDataExporter", "_FIw"), t.GetText("BoutCompDataExporter", "_FIpp")});
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const BoutComparisonData& row = rows[i];
        std::vector<std::string> cells = {
            std::to_string(i + 1), row.Holds(BoutRowFill::Name) ? row.Name : std::string(),
            row.Holds(BoutRowFill::Date) ? Format::DateTimeUnlessMidnight(row.Date) : std::string(),
            row.Holds(BoutRowFill::TestDuration) ? std::to_string(row.TestDuration) : std::string()};
        if (singleBout_) {
            cells.push_back(CompExportFigure(row, BoutRowFill::BrakeWeight, row.BrakeWeight, 4, 1));
            // LacksPerKg is asked before the row's parts, so these four cells show the no-value
            // text even when the first bout is absent too.
            for (const float figure :
                 {row.PeakPowerPerKg, row.MeanPowerPerKg, row.MinPowerPerKg, row.PowerDropPerKg})
                cells.push_back(row.LacksPerKg()
                                    ? kZorqNoValue
                                    : CompExportFigure(row, BoutRowFill::FirstBout, figure, 6, 2));
            cells.push_back(CompExportFigure(row, BoutRowFill::FirstBout, row.TimeToPeak, 5, 2));
        } else {
            for (const double figure :
                 {row.WorkDecrement, row.PeakPowerDecrement, row.WorkFatigueIndex, row.PeakPowerFatigueIndex})
                cells.push_back(CompExportFigure(row, BoutRowFill::Indices, figure, 6, 2));
        }
        AppendCompExportRow(text, cells);
    }
    return TextEncoding::Utf8ToCp1252(text);
}
