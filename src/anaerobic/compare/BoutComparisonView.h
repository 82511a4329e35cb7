#pragma once
// What the bout comparison window shows, without Qt: its layout, grid
// texts, statistics lines, chart points and axis ranges, the scroll rule of
// a selected row and the export's default name. Rows without a figure show
// no text and no point.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "anaerobic/compare/BoutComparisonData.h"
#include "base/ChartPoint.h"
#include "base/ChartRange.h"

class BoutComparison;
class CIxoTesvalZorqProtocol;

namespace bout_comparison_view {

inline constexpr int kGridColumns = 10;
// The designed column widths; column 1 gains a scroll bar's width while every row shows.
inline constexpr std::array<int, kGridColumns> kColumnWidths = {38, 155, 91, 36, 38, 41, 42, 44, 38, 37};
inline constexpr int kScrollBarWidth = 17;

// No protocol, or one of exactly one brake weight: the first bout's figures;
// otherwise (an empty list too) the fatigue indices.
bool SingleBoutLayout(const CIxoTesvalZorqProtocol* protocol);

std::array<std::string, kGridColumns> HeaderCells(bool singleBout);
// Grid row of `row`, numbered `index` + 1.
std::array<std::string, kGridColumns> GridCells(const BoutComparisonData& row, int index, bool singleBout);

// The five range lines ("start - end"); the fifth of the multi-bout layout is "0 - 0".
std::array<std::string, 5> StatisticsLines(const BoutComparison& comparison, bool singleBout);

// The point series in chart order: PP, AP, MP, PD (or the four indices) and
// time to peak in ms (none in the multi-bout layout); x is the row number.
enum Series { kFirst, kSecond, kThird, kFourth, kTimeToPeak, kSeriesCount };
std::array<std::vector<ChartPoint>, kSeriesCount> ChartPoints(const std::vector<BoutComparisonData>& rows,
                                                              bool singleBout);
// The level of a series' mean line.
std::optional<double> MeanOf(const std::vector<ChartPoint>& points);

struct ChartRanges {
    ChartRange x;
    ChartRange y;
};
// A single chart: x 0.2 beyond its points, y 1 beyond them.
std::optional<ChartRanges> SingleChartRanges(const std::vector<ChartPoint>& points);
// The chart of all four: x as the first's, y from the fourth's and third's
// lowest to the fourth's and first's highest, 1 beyond.
std::optional<ChartRanges> AllChartRanges(const std::array<std::vector<ChartPoint>, kSeriesCount>& points);

// The grid's top row after data row `index` was selected while `topRow`
// was at the top: kept while the row shows within four rows below it.
int TopRowAfterSelecting(int index, int topRow);

// "_DefaultFile - " and the protocol's name, or the "_Anaerobic" text.
std::string DefaultExportName(const CIxoTesvalZorqProtocol* protocol);

}  // namespace bout_comparison_view
