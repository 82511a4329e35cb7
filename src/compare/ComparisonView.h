#pragma once
// What the comparison windows show, built without Qt: the grid's texts and
// column width, the statistics page, the chart's points and axes, the class
// ranges of the legend and where a click on a point scrolls the grid.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "compare/ComparisonModel.h"

namespace comparison_view {

constexpr int kMinimumWidth = 663;
constexpr int kColumnCount = 5;
constexpr std::array<int, kColumnCount> kColumnWidths = {46, 256, 123, 95, 124};

// The grid date "d.m.yyyy  h:nn:ss" (two blanks).
std::string GridDate(double date);
// Two decimals after rounding to 7 significant digits; "–" for a value that is not a number.
std::string ResultText(double value);
// "#,##0.00" with the process's separators; "–" for a value that is not a number.
std::string GroupedResultText(double value);

// The five cells of grid row `index` + 1.
std::array<std::string, kColumnCount> GridCells(const ComparisonModel& model, int index);
// The headers "_HeaderText0" to "4"; for PWC columns 3 and 4 read "_Watt" and "_WattKG".
std::array<std::string, kColumnCount> GridHeaders(CompareTestType type);

// The name of the compare type on the statistics page.
std::string TypeText(CompareTestType type);

struct StatisticsTexts {
    std::string testType, count, earliest, latest, average;
    std::string best, bestDate, bestNumber;
    std::string worst, worstDate, worstNumber;
};
StatisticsTexts StatisticsOf(const ComparisonModel& model);

// The three statistics captions that a PWC comparison relabels; empty otherwise.
struct PwcCaptions {
    std::string average, best, worst;
};
std::optional<PwcCaptions> PwcStatisticsCaptions(CompareTestType type);

struct ChartPoint {
    double x = 0;
    double y = 0;
    int chartClass = 0;  // 0 to 8
};
struct ChartData {
    std::vector<ChartPoint> points;     // rows with a value, at x = row number
    std::optional<ChartPoint> selected;  // the selected row's point
    std::optional<double> average;      // the average line
    double leftMaximum = 1;              // the left axis runs from 0
    double leftStep = 1;                 // its grid lines stand at whole multiples of this
    double bottomMinimum = 0.5;
    double bottomMaximum = 1.5;
};
// selectedRow is 1-based; it is kept within the rows.
ChartData BuildChart(const ComparisonModel& model, int selectedRow);

// The step of the value axis's grid lines from 0 to `maximum`: the smallest of
// 1, 2, 5, 10, 20, 50 … that draws at most five lines, so that each line's
// label, written without decimals, is the line's value.
double ValueAxisStep(double maximum);

// A selected row within 1..n (1 without rows).
int ClampRow(int row, int rowCount);
// The grid's top row after a click on the point of row `clickedRow`.
int TopRowAfterClick(int clickedRow, int topRow);

// Beside the classes, as the analyses say it: the translated note that no
// published norm for an age was used when some row's class comes from a
// stand-in norm row; empty otherwise and for PWC, which has no classes.
std::string NormNote(const ComparisonModel& model);

// The translated lines of the tests left out of some figure: one per reason
// for the tests of the selection that have no row (how many, and why in the
// words of their analysis), then one for the shown rows without a per-kg
// value. None when every test has a row and every row a per-kg value.
std::vector<std::string> LeftOutLines(const ComparisonModel& model);

// The Åstrand legend's ranges for the age and sex of the first row, in the
// order very poor .. excellent: " ( - L0)", " (L0 - L1)" .. " (L5 - )".
// Empty for other kinds and when the first row has no norm row.
std::vector<std::string> LegendRanges(const ComparisonModel& model);

}  // namespace comparison_view
