/*
 * Turns compared rows into what the window shows, as plain functions that keep no state. The flag
 * that SingleBoutLayout returns picks between two sets of figures and has to be the same in
 * HeaderCells, GridCells, StatisticsLines and ChartPoints, or titles and figures no longer match.
 * Rows become points first; the mean and the axis ranges are then worked out from those points,
 * not from the rows. A figure that a row does not hold becomes an empty text or no point, so it
 * does not pass for a zero.
 */
#include "anaerobic/compare/BoutComparisonView.h"

#include <algorithm>

#include "anaerobic/analysis/ZorqNoValue.h"
#include "anaerobic/compare/BoutComparison.h"
#include "base/FileNameText.h"
#include "base/FormatSettings.h"
#include "config/TextCtrl.h"
#include "data/anaerobic/IxoTesvalZorqProtocol.h"

namespace bout_comparison_view {
namespace {

// An unfilled figure still has its default 0 in the row, so the fill level is asked first and
// decides between a number and an empty text.
std::string CompViewFigure(const BoutComparisonData& row, BoutRowFill part, double value, int precision,
                           int decimals) {
    return row.Holds(part) ? Format::PrecisionNumber(value, precision, decimals) : std::string();
}

// The scale is applied before the rounding: a time to peak of 5.25 s with scale 1000 is formatted
// from 5250. When no row has the metric, both ends are the empty row, HoldsMetric refuses it and
// only the " - " is left.
std::string RangeLine(const BoutComparison& comparison, BoutComparison::Metric metric, double scale,
                      int precision, int decimals) {
    const BoutComparisonData& start = comparison.RangeStart(metric);
    const BoutComparisonData& end = comparison.RangeEnd(metric);
    const auto text = [&](const BoutComparisonData& row) {
        return BoutComparison::HoldsMetric(row, metric)
                   ? Format::PrecisionNumber(BoutComparison::ValueOf(row, metric) * scale, precision,
                                             decimals)
                   : std::string();
    };
    return text(start) + " - " + text(end);
}

// The points must not be empty, since the search starts from the first one; the callers check
// that. Values of 8.5 and 10.25 with a margin of 1 give 7.5 to 11.25, and a single point still
// gives a range twice the margin wide.
ChartRange Padded(const std::vector<ChartPoint>& points, bool alongX, double margin) {
    ChartRange range{alongX ? points.front().x : points.front().y,
                     alongX ? points.front().x : points.front().y};
    for (const ChartPoint& p : points) {
        const double v = alongX ? p.x : p.y;
        range.min = std::min(range.min, v);
        range.max = std::max(range.max, v);
    }
    return {range.min - margin, range.max + margin};
}

}  // namespace

bool SingleBoutLayout(const CIxoTesvalZorqProtocol* protocol) {
    return !protocol || protocol->BrakeWeights.size() == 1;
}

std::array<std::string, kGridColumns> HeaderCells(bool singleBout) {
    const TextCtrl& t = TextCtrl::Instance();
    std::array<std::string, kGridColumns> cells = {t.GetText("BoutComparisonForm", "_TestNumber"),
                                                   t.GetText("BoutComparisonForm", "_Subject"),
                                                   t.GetText("BoutComparisonForm", "_Date"), "TD"};
    const char* const single[] = {"BW", "PP", "AP", "MP", "PD", "tPP"};
    const char* const multi[] = {"Wdec", "PPdec", "FIw", "FIpp"};
    // The first four headings are common to both layouts. The single layout fills columns 4 to 9,
    // the other only 4 to 7, so its last two headings stay empty. The order here must match the
    // one in GridCells.
    if (singleBout)
        std::copy(std::begin(single), std::end(single), cells.begin() + 4);
    else
        std::copy(std::begin(multi), std::end(multi), cells.begin() + 4);
    return cells;
}

// Each cell asks for its own part of the row, so a test that stopped early still shows its number
// and whatever was filled. One filled up to Indices has name, date and duration in the single
// layout, but blanks from column 4 on.
std::array<std::string, kGridColumns> GridCells(const BoutComparisonData& row, int index, bool singleBout) {
    std::array<std::string, kGridColumns> cells;
    cells[0] = std::to_string(index + 1);
    if (row.Holds(BoutRowFill::Name)) cells[1] = row.Name;
    if (row.Holds(BoutRowFill::Date)) cells[2] = Format::DateTimeWith(row.Date, "d.M.yyyy H:mm");
    if (row.Holds(BoutRowFill::TestDuration)) cells[3] = std::to_string(row.TestDuration);
    if (singleBout) {
        cells[4] = CompViewFigure(row, BoutRowFill::BrakeWeight, row.BrakeWeight, 4, 1);
        const float figures[] = {row.PeakPowerPerKg, row.MeanPowerPerKg, row.MinPowerPerKg,
                                 row.PowerDropPerKg};
        // Two kinds of absence are kept apart: kZorqNoValue stands where the first bout is known
        // but the body weight is not, a blank where the first bout was never filled in.
        for (int i = 0; i < 4; ++i)
            cells[5 + i] = row.LacksPerKg() ? kZorqNoValue
                                            : CompViewFigure(row, BoutRowFill::FirstBout, figures[i], 6, 2);
        // Held in seconds but shown in whole milliseconds, as the range line and the chart do. It
        // needs no body weight, so it appears even where the four figures before it cannot.
        cells[9] = CompViewFigure(row, BoutRowFill::FirstBout, row.TimeToPeak * 1000.0, 5, 0);
    } else {
        const double figures[] = {row.WorkDecrement, row.PeakPowerDecrement, row.WorkFatigueIndex,
                                  row.PeakPowerFatigueIndex};
        for (int i = 0; i < 4; ++i)
            cells[4 + i] = CompViewFigure(row, BoutRowFill::Indices, figures[i], 6, 2);
    }
    return cells;
}

// The order is fixed by the window, which puts line i beside the range title i of the same layout.
std::array<std::string, 5> StatisticsLines(const BoutComparison& comparison, bool singleBout) {
    using M = BoutComparison::Metric;
    if (singleBout)
        return {RangeLine(comparison, M::PeakPowerPerKg, 1, 6, 2),
                RangeLine(comparison, M::MeanPowerPerKg, 1, 6, 2),
                RangeLine(comparison, M::MinPowerPerKg, 1, 6, 2),
                RangeLine(comparison, M::PowerDropPerKg, 1, 6, 2),
                RangeLine(comparison, M::TimeToPeak, 1000, 5, 0)};
    // The fifth entry only keeps the array at five; the window hides that line in this layout.
    return {RangeLine(comparison, M::WorkDecrement, 1, 6, 2),
            RangeLine(comparison, M::PeakPowerDecrement, 1, 6, 2),
            RangeLine(comparison, M::WorkFatigueIndex, 1, 6, 2),
            RangeLine(comparison, M::PeakPowerFatigueIndex, 1, 6, 2),
            Format::PrecisionNumber(0, 5, 0) + " - " + Format::PrecisionNumber(0, 5, 0)};
}

std::array<std::vector<ChartPoint>, kSeriesCount> ChartPoints(const std::vector<BoutComparisonData>& rows,
                                                              bool singleBout) {
    std::array<std::vector<ChartPoint>, kSeriesCount> points;
    for (size_t i = 0; i < rows.size(); ++i) {
        const BoutComparisonData& row = rows[i];
        // The position in the list gives x, not the count of points so far, so a skipped row
        // leaves a gap: if the second of three rows has no figures, the points stand at 1 and 3
        // and still agree with the grid's numbering.
        const double x = static_cast<double>(i + 1);
        if (singleBout) {
            if (!row.Holds(BoutRowFill::FirstBout)) continue;
            // The four per-kg series grow together and so keep equal lengths, which AllChartRanges
            // relies on. Time to peak may have more points than they do.
            if (row.HasBodyWeight) {
                points[kFirst].push_back({x, row.PeakPowerPerKg});
                points[kSecond].push_back({x, row.MeanPowerPerKg});
                points[kThird].push_back({x, row.MinPowerPerKg});
                points[kFourth].push_back({x, row.PowerDropPerKg});
            }
            points[kTimeToPeak].push_back({x, row.TimeToPeak * 1000.0});
        } else {
            if (!row.Holds(BoutRowFill::Indices)) continue;
            points[kFirst].push_back({x, row.WorkDecrement});
            points[kSecond].push_back({x, row.PeakPowerDecrement});
            points[kThird].push_back({x, row.WorkFatigueIndex});
            points[kFourth].push_back({x, row.PeakPowerFatigueIndex});
        }
    }
    return points;
}

std::optional<double> MeanOf(const std::vector<ChartPoint>& points) {
    // Without points there is no mean, and the division by zero is avoided. Skipped rows do not
    // count: 8, 10 and 12 give 10, however many rows lacked the figure.
    if (points.empty()) return std::nullopt;
    double sum = 0;
    for (const ChartPoint& p : points) sum += p.y;
    return sum / static_cast<double>(points.size());
}

std::optional<ChartRanges> SingleChartRanges(const std::vector<ChartPoint>& points) {
    if (points.empty()) return std::nullopt;
    return ChartRanges{Padded(points, true, 0.2), Padded(points, false, 1)};
}

std::optional<ChartRanges> AllChartRanges(const std::array<std::vector<ChartPoint>, kSeriesCount>& points) {
    // One check covers all four series, because ChartPoints adds to them together; Padded may then
    // read the first point of each.
    if (points[kFirst].empty()) return std::nullopt;
    const ChartRange fourth = Padded(points[kFourth], false, 1);
    // With a first series up to 11, a third down to 5 and a fourth from 4 to 6, y runs from 3 to
    // 12.
    return ChartRanges{Padded(points[kFirst], true, 0.2),
                       {std::min(fourth.min, Padded(points[kThird], false, 1).min),
                        std::max(fourth.max, Padded(points[kFirst], false, 1).max)}};
}

// The index counts from 0, the top row from 1. With row 1 on top, index 4 is grid row 5 and
// nothing moves, while index 6 is grid row 7 and becomes the top row itself. Going back to one of
// the first three rows from further down returns to the very top.
int TopRowAfterSelecting(int index, int topRow) {
    const int gridRow = index + 1;
    if (gridRow >= topRow && gridRow <= topRow + 4) return topRow;
    return index < 3 ? 1 : index + 1;
}

std::string DefaultExportName(const CIxoTesvalZorqProtocol* protocol) {
    const TextCtrl& t = TextCtrl::Instance();
    return t.GetText("BoutComparisonForm", "_DefaultFile") + " - " +
           FileNameSafe(protocol ? protocol->Name : t.GetText("BoutComparisonForm", "_Anaerobic"));
}

}  // namespace bout_comparison_view
