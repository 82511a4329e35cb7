#include "exercise/protocols/ProtocolBuilderRules.h"

#include <algorithm>
#include <charconv>

#include "exercise/protocols/CustomRunRules.h"

namespace {

double ChartLevel(std::uint32_t level, int mode) { return mode == 2 ? level / 10.0 : level; }

}  // namespace

std::vector<std::array<std::string, 3>> ProtocolTableRows(const ProtocolSteps& steps,
                                                          const std::string& finishText) {
    std::vector<std::array<std::string, 3>> rows;
    std::uint64_t start = 0;
    for (const auto& [duration, level] : steps) {
        rows.push_back({FormatSeconds(start), FormatSeconds(duration), std::to_string(level)});
        start += duration;
    }
    rows.push_back({FormatSeconds(start), "", finishText});
    return rows;
}

std::vector<std::pair<double, double>> ProtocolChartPoints(const ProtocolSteps& steps, int mode) {
    std::vector<std::pair<double, double>> points;
    double start = 0;
    for (const auto& [duration, level] : steps) {
        points.emplace_back(start, ChartLevel(level, mode));
        start += duration;
    }
    if (!steps.empty()) points.emplace_back(start, ChartLevel(steps.back().second, mode));
    return points;
}

AxisRange EmptyProtocolAxis(int mode) {
    switch (mode) {
        case 1: return {0, 80};
        case 2: return {0, 21};
        case 3: return {0, 410};
        default: return {0, 1410};
    }
}

std::optional<AxisRange> ProtocolAxis(const ProtocolSteps& steps, int mode) {
    if (steps.empty()) return std::nullopt;
    AxisRange range = CustomRunWorkloadAxis(steps, mode);
    if (mode == 2) range = {range.minimum - 1, range.maximum + 1};
    if (!(range.minimum < range.maximum)) return std::nullopt;
    return range;
}

std::string ProtocolMinuteLabel(const std::string& tickText) {
    std::string digits;
    for (char c : tickText)
        if (c != ',' && c != '.' && c != ' ') digits += c;
    long long seconds = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return {};
    return std::to_string(seconds / 60);
}

BuilderButtons BuilderButtonStates(int stepCount, int firstSelectedRow, int selectedRows) {
    BuilderButtons buttons;
    if (stepCount == 0) return buttons;
    buttons.clear = true;
    if (firstSelectedRow < 0 || firstSelectedRow >= stepCount) return buttons;
    buttons.remove = true;
    buttons.insert = buttons.edit = selectedRows == 1;
    return buttons;
}

ProtocolSteps StepsOfRows(const ProtocolSteps& steps, int firstRow, int lastRow) {
    ProtocolSteps out;
    for (int row = std::max(firstRow, 0); row <= lastRow && row < static_cast<int>(steps.size()); ++row)
        out.push_back(steps[row]);
    return out;
}

int ModeItemOfMode(int mode) {
    for (int item = 0; item < 4; ++item)
        if (kModeOfModeItem[item] == mode) return item;
    return 0;
}
