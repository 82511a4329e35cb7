/*
 * Builds the table's texts once, in the constructor, and answers later queries from them. Each
 * bout's numbers are collected in column order, written as cells and folded into running extremes,
 * which are formatted after the last bout. The column number ties the parts together: the formats,
 * the per-kilogram list and BoutValues must all agree on it.
 */
#include "anaerobic/analysis/ZorqResultTable.h"

#include <algorithm>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqNoValue.h"
#include "base/FormatSettings.h"
#include "data/anaerobic/IxoTesvalZorqTest.h"

namespace {

// The two arguments FormatColumn hands to Format::PrecisionNumber for a column.
struct ColumnFormat {
    int precision;
    int decimals;
};

// Column 0 is the bout number, written as an integer.
constexpr std::array<ColumnFormat, ZorqResultTable::kColumns> kColumnFormats = {{
    {7, 0}, {7, 2}, {7, 2}, {7, 2}, {7, 0}, {7, 2}, {7, 2}, {7, 2}, {7, 3}, {7, 2},
    {7, 2}, {7, 2}, {7, 3}, {7, 2}, {6, 2}, {6, 2}, {7, 0}, {7, 2}, {7, 0},
}};

// Peak, mean, minimum power, power drop and its rate, each per kilogram.
constexpr std::array<int, 5> kPerKgColumns = {3, 6, 8, 10, 12};

bool IsPerKgColumn(int column) {
    return std::find(kPerKgColumns.begin(), kPerKgColumns.end(), column) != kPerKgColumns.end();
}

// The position in the returned array is the column number, so a value moved here needs its format
// and per-kilogram entry moved too. Element 0 only fills the place of the bout number. Times are
// turned from seconds into milliseconds, and w must not be zero.
std::array<double, ZorqResultTable::kColumns> BoutValues(const CIxoTesvalZorqBoutAnalysis& bout, double w) {
    const double peak = static_cast<double>(bout.GetPeakPower());
    const double mean = static_cast<double>(bout.GetMeanPower());
    const double minimum = static_cast<double>(bout.GetMinPower());
    const double drop = static_cast<double>(bout.GetPowerDrop());
    const double dropRate = static_cast<double>(bout.GetPowerDropRate());
    return {0,
            bout.GetBout()->GetBrakeWeight(),
            peak,
            peak / w,
            static_cast<double>(bout.GetTimeAtPeakPower() * 1000),
            mean,
            mean / w,
            minimum,
            minimum / w,
            drop,
            drop / w,
            dropRate,
            dropRate / w,
            static_cast<double>(bout.GetPowerDropPercent()),
            static_cast<double>(bout.GetMaxSpeed()),
            static_cast<double>(bout.GetPowerAtMaxSpeed()),
            static_cast<double>(bout.GetTimeAtMaxSpeed() * 1000),
            static_cast<double>(bout.GetDecline()),
            static_cast<double>(bout.GetWork())};
}

}  // namespace

// Cells and extremes both go through here, which lets MarkOf compare them as texts. The column is
// not checked and must be 0 to 18.
std::string ZorqResultTable::FormatColumn(int column, double value) {
    const ColumnFormat f = kColumnFormats[static_cast<size_t>(column)];
    return Format::PrecisionNumber(value, f.precision, f.decimals);
}

ZorqResultTable::ZorqResultTable(const CIxoTesvalZorqAnalysis& analysis, double testWeightGrams) {
    const bool perKg = testWeightGrams != 0;
    // 72500 g becomes 72.5 kg. Without a weight the divisor 1 keeps the per-kilogram numbers
    // finite, but they are never shown.
    const double w = perKg ? testWeightGrams * 0.001 : 1.0;
    // Columns that hold a value in an analysed row.
    const auto shown = [perKg](int c) { return perKg || !IsPerKgColumn(c); };
    std::array<double, kColumns> low{}, high{};
    bool anyAnalysed = false;
    for (int b = 0; b < analysis.BoutAnalysisCount(); ++b) {
        const CIxoTesvalZorqBoutAnalysis& bout = analysis.GetBoutAnalysis(b);
        Row row;
        // Number and brake weight are written before the try, so a bout without results still has
        // them.
        row.cells[0] = std::to_string(b + 1);
        row.cells[1] = FormatColumn(1, bout.GetBout()->GetBrakeWeight());
        try {
            // When a getter throws EAnalysisNotDone the assignment does not take place and the
            // values stay zero; other exceptions leave the constructor.
            row.values = BoutValues(bout, w);
            row.analysed = true;
        } catch (const EAnalysisNotDone&) {
            row.analysed = false;
        }
        if (row.analysed) {
            for (int c = 1; c < kColumns; ++c)
                row.cells[c] = shown(c) ? FormatColumn(c, row.values[c]) : kZorqNoValue;
            for (int c = 1; c < kColumns; ++c) {
                // The first analysed bout sets both extremes; starting from the initial zeros
                // would make 0 the lowest of a column of positive values.
                low[c] = anyAnalysed ? std::min(low[c], row.values[c]) : row.values[c];
                high[c] = anyAnalysed ? std::max(high[c], row.values[c]) : row.values[c];
            }
            anyAnalysed = true;
        }
        rows_.push_back(std::move(row));
    }
    if (!anyAnalysed) return;
    for (int c = 1; c < kColumns; ++c) {
        // Leaves the extreme texts of such a column empty, which MarkOf reads as having no marks.
        if (!shown(c)) continue;
        highest_[c] = FormatColumn(c, high[c]);
        lowest_[c] = FormatColumn(c, low[c]);
    }
}

// The size test counts all bouts, analysed or not, and row must be a valid index. Bouts whose
// texts equal the extreme all get the mark, even if their unrounded values differ.
ZorqResultTable::Mark ZorqResultTable::MarkOf(int row, int column) const {
    if (rows_.size() < 2 || column < 1 || column >= kColumns || !rows_[row].analysed) return Mark::None;
    const std::string& text = rows_[row].cells[column];
    if (highest_[column].empty()) return Mark::None;
    // Tested first, so a column whose analysed bouts all read the same is marked Highest
    // throughout.
    if (text == highest_[column]) return Mark::Highest;
    if (text == lowest_[column]) return Mark::Lowest;
    return Mark::None;
}
