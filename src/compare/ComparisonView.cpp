/*
 * Turns a ComparisonModel into the texts and figures that the comparison windows display, without
 * touching a widget. The functions keep no state of their own: they read the model's parallel
 * per-row vectors and take translated captions from the shared TextCtrl. Rows are 0-based in those
 * vectors but 1-based wherever the user sees or selects them, so conversions by one occur
 * throughout. BuildChart relies on ClampRow and ValueAxisStep, and CompareChart::Draw plots its
 * result.
 */
#include "compare/ComparisonView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "config/TextCtrl.h"
#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "exercise/frame/ResultGap.h"

namespace comparison_view {

namespace {

const std::string kNoValue = "\u2013";

double SevenSignificantDigits(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7g", value);
    return std::strtod(buf, nullptr);
}

}  // namespace

std::string GridDate(double date) { return Format::DateTimeWith(date, "d.M.yyyy  H:mm:ss"); }

std::string ResultText(double value) {
    if (!ComparisonModel::HasValue(value)) return kNoValue;
    return Format::Fixed(SevenSignificantDigits(value), 2);
}

// Unlike ResultText, formats the value directly, without first cutting it to seven digits, so the
// two can differ in the last decimals.
std::string GroupedResultText(double value) {
    return ComparisonModel::HasValue(value) ? Format::Grouped(value, 2) : kNoValue;
}

// The checked at() throws for an index outside any of the four vectors, so they must be equally
// long up to this row.
std::array<std::string, kColumnCount> GridCells(const ComparisonModel& model, int index) {
    const size_t i = static_cast<size_t>(index);
    return {std::to_string(index + 1), model.Names.at(i), GridDate(model.Dates.at(i)),
            ResultText(model.Results.at(i)), ResultText(model.RelativeResults.at(i))};
}

std::array<std::string, kColumnCount> GridHeaders(CompareTestType type) {
    const TextCtrl& t = TextCtrl::Instance();
    std::array<std::string, kColumnCount> headers = {
        t.GetText("CompareForm", "_HeaderText0"), t.GetText("CompareForm", "_HeaderText1"),
        t.GetText("CompareForm", "_HeaderText2"), t.GetText("CompareForm", "_HeaderText3"),
        t.GetText("CompareForm", "_HeaderText4")};
    if (type == CompareTestType::PWC) {
        headers[3] = t.GetText("CompareForm", "_Watt");
        headers[4] = t.GetText("CompareForm", "_WattKG");
    }
    return headers;
}

std::string TypeText(CompareTestType type) {
    switch (type) {
        case CompareTestType::Astrand: return "\u00C5strand";
        case CompareTestType::WHO: return "WHO";
        case CompareTestType::YMCA: return "YMCA";
        case CompareTestType::PWC: return "PWC";
        case CompareTestType::Incremental: return TextCtrl::Instance().GetText("CompareForm", "Incremental");
    }
    // Reached only when the value matches none of the enumerators above.
    return {};
}

StatisticsTexts StatisticsOf(const ComparisonModel& model) {
    const ComparisonStatistics s = model.Statistics();
    StatisticsTexts texts;
    texts.testType = TypeText(model.Type());
    texts.count = std::to_string(s.count);
    // Without tests only the type and the count are filled; every other text stays empty rather
    // than showing a dash.
    if (s.count == 0) return texts;
    texts.earliest = GridDate(s.earliest);
    texts.latest = GridDate(s.latest);
    texts.average = s.average ? ResultText(*s.average) : kNoValue;
    // Best and worst share this step. Without a row the value becomes a dash while date and number
    // stay empty.
    const auto fill = [&](const std::optional<int>& row, std::string& value, std::string& date, std::string& number) {
        if (!row) {
            value = kNoValue;
            return;
        }
        // The row is a 0-based index into the vectors; adding 1 gives the number in the grid's
        // first column.
        value = ResultText(model.RelativeResults[*row]);
        date = GridDate(model.Dates[*row]);
        number = std::to_string(*row + 1);
    };
    fill(s.best, texts.best, texts.bestDate, texts.bestNumber);
    fill(s.worst, texts.worst, texts.worstDate, texts.worstNumber);
    return texts;
}

std::optional<PwcCaptions> PwcStatisticsCaptions(CompareTestType type) {
    if (type != CompareTestType::PWC) return std::nullopt;
    const TextCtrl& t = TextCtrl::Instance();
    return PwcCaptions{t.GetText("CompareForm", "_CompAveragePWC"), t.GetText("CompareForm", "_CompBestPWC"),
                       t.GetText("CompareForm", "_CompWorstPWC")};
}

// The upper bound is raised to at least 1 because std::clamp is undefined when its bounds cross,
// as they would with 0 rows.
int ClampRow(int row, int rowCount) { return std::clamp(row, 1, std::max(rowCount, 1)); }

// Keeps the grid still while the clicked row is among the four from topRow on. With topRow 5, rows
// 5 to 8 change nothing, while 9 or 4 becomes the new top row.
int TopRowAfterClick(int clickedRow, int topRow) {
    return clickedRow > topRow + 3 || clickedRow < topRow ? clickedRow : topRow;
}

// Rows without a value leave a gap but keep their number. Results 30, none and 50 give points at x
// = 1 and 3, an average of 40, a left axis to 60 with step 20, and a bottom axis to 3.5.
ChartData BuildChart(const ComparisonModel& model, int selectedRow) {
    ChartData chart;
    const int n = model.RowCount();
    chart.bottomMaximum = n + 0.5;
    double largest = 0;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const double value = model.RelativeResults[i];
        if (!ComparisonModel::HasValue(value)) continue;
        // CompareChart rounds x back to the row number when a point is clicked, so x must stay the
        // 1-based row.
        chart.points.push_back({static_cast<double>(i + 1), value, model.ChartClass(i)});
        largest = chart.points.size() == 1 ? value : std::max(largest, value);
        sum += value;
    }
    if (!chart.points.empty()) chart.average = sum / static_cast<double>(chart.points.size());
    // A left axis needs a positive end even when every value is 0 (or none is a number).
    chart.leftMaximum = largest > 0 ? 1.2 * largest : 1;
    chart.leftStep = ValueAxisStep(chart.leftMaximum);
    if (n > 0) {
        const int row = ClampRow(selectedRow, n);
        const double value = model.RelativeResults[row - 1];
        // A selected row without a value leaves no selected point, though the row itself stays
        // valid.
        if (ComparisonModel::HasValue(value)) chart.selected = ChartPoint{static_cast<double>(row), value, 0};
    }
    return chart;
}

double ValueAxisStep(double maximum) {
    constexpr int kMostLines = 5;
    // Infinity or NaN would never satisfy the line count below, and the loop has no other exit.
    if (!std::isfinite(maximum)) return 1;
    for (double decade = 1;; decade *= 10)
        for (const double factor : {1.0, 2.0, 5.0}) {
            // For a maximum of 60, step 10 would draw 7 lines, while step 20 draws 4 (0, 20, 40,
            // 60) and is taken.
            const double step = factor * decade;
            // Counted as the chart draws them: 0 and every multiple of the step up to the maximum.
            if (std::floor(maximum / step) + 1 <= kMostLines) return step;
        }
}

std::string NormNote(const ComparisonModel& model) {
    if (model.IsPwc() || !model.AnyClassFromStandInRow()) return {};
    return TextCtrl::Instance().GetText("Classify", "_NoPublishedNorm");
}

std::vector<std::string> LeftOutLines(const ComparisonModel& model) {
    std::vector<std::string> lines;
    const TextCtrl& t = TextCtrl::Instance();
    const std::string notShown = t.GetText("BaseCompare", "_TestsNotShown");
    for (const LeftOutTests& tests : model.LeftOut())
        lines.push_back(FormatText(notShown, {tests.count, tests.reason}));
    // A shown row without a per-kg value counts for the absolute figures only;
    // its relative result is missing for want of a body weight, as its analysis says.
    const auto withoutPerKg = std::count_if(model.RelativeResults.begin(), model.RelativeResults.end(),
                                            [](double value) { return !ComparisonModel::HasValue(value); });
    // These tests do have a row, so they are not among those counted by LeftOut() above.
    if (withoutPerKg > 0)
        lines.push_back(FormatText(t.GetText("BaseCompare", "_TestsWithoutPerKgValue"),
                                   {static_cast<int>(withoutPerKg), ResultGapText(ResultGap::NoBodyWeight)}));
    return lines;
}

std::vector<std::string> LegendRanges(const ComparisonModel& model) {
    if (!model.IsAstrand() || model.RowCount() == 0) return {};
    std::array<std::string, 6> limits;
    for (int k = 0; k < 6; ++k) {
        const float limit = static_cast<float>(model.GetClassLimit(0, k));
        // A first limit of 0 marks a missing norm row; the empty result leaves the legend captions
        // without ranges.
        if (k == 0 && limit == 0) return {};
        limits[k] = Format::Float(limit);
    }
    // Six limits make seven ranges, open at both ends. CompareChart assigns them by position to
    // classes 1 to 7, so their order and number matter.
    std::vector<std::string> ranges = {" ( - " + limits[0] + ")"};
    for (int k = 0; k < 5; ++k) ranges.push_back(" (" + limits[k] + " - " + limits[k + 1] + ")");
    ranges.push_back(" (" + limits[5] + " - )");
    return ranges;
}

}  // namespace comparison_view
