/*
 * Turns protocol steps and tags into plain texts and points, with no state and no window involved.
 * Step lengths are added up to find where phases end, and the corner points of the protocol become
 * a stepped line. Tag texts are broken into lines and shortened for the chart.
 */
#include "exercise/protocols/CustomAnalysisDisplay.h"

#include <algorithm>

#include "base/FormatSettings.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/protocols/CustomAnalyze.h"

namespace custom_display {

int ProtocolSeconds(const ProtocolSteps& steps) {
    long long total = 0;
    for (const auto& step : steps) total += step.first;
    return static_cast<int>(total);
}

std::string MinutesDotSecondsText(int seconds) {
    return Format::Fixed(CustomAnalyze::MinutesDotSeconds(static_cast<std::uint32_t>(seconds)), 2);
}

std::vector<PhaseRow> PhaseRows(const ProtocolSteps& steps,
                                const std::function<std::optional<int>(int second)>& heartRateAt) {
    std::vector<PhaseRow> rows;
    rows.reserve(steps.size());
    int end = 0;
    for (const auto& step : steps) {
        end += static_cast<int>(step.first);
        // An empty heartRateAt is allowed and gives "-" in each row. Steps of 60 and 120 s ask for
        // seconds 60 and 180.
        const std::optional<int> heartRate = heartRateAt ? heartRateAt(end) : std::nullopt;
        rows.push_back({std::to_string(end), heartRate ? analyze_frame::HeartRateText(*heartRate) : std::string("-")});
    }
    return rows;
}

std::vector<std::pair<double, double>> ProtocolStairs(const ProtocolSteps& steps, int mode) {
    const auto corners = ProtocolChartPoints(steps, mode);
    std::vector<std::pair<double, double>> stairs;
    stairs.reserve(corners.size() * 2);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The extra point holds the old level up to the new time: corners (0, 50) and (60, 100)
        // become (0, 50), (60, 50), (60, 100).
        if (i > 0) stairs.emplace_back(corners[i].first, corners[i - 1].second);
        stairs.push_back(corners[i]);
    }
    return stairs;
}

std::optional<std::string> TagMarkText(const std::vector<TestTag>& tags, double x) {
    if (tags.empty()) return std::nullopt;
    const auto found = std::find_if(tags.begin(), tags.end(),
                                    [x](const TestTag& tag) { return static_cast<double>(tag.Seconds) == x; });
    std::string mark = (found != tags.end() ? *found : tags.front()).Info;
    // A chart mark breaks its lines at "\n".
    std::replace(mark.begin(), mark.end(), ' ', '\n');
    constexpr int kLongest = 30;
    int characters = 0;
    for (std::size_t i = 0; i < mark.size(); ++i) {
        // A UTF-8 character starts at every byte that does not continue one.
        if ((static_cast<unsigned char>(mark[i]) & 0xC0) == 0x80) continue;
        // The cut happens at the first byte of the 31st character, so a text of exactly 30 stays
        // whole.
        if (characters++ == kLongest) return mark.substr(0, i) + "...";
    }
    return mark;
}

}  // namespace custom_display
