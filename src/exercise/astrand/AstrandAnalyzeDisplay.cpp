/*
 * Works out figures for the Åstrand charts from stored samples: the cool-down's heart-rate drop
 * and time span, group averages and minute labels for the axes. The functions keep no state.
 */
#include "exercise/astrand/AstrandAnalyzeDisplay.h"

#include <algorithm>
#include <cmath>

namespace astrand_display {

bool HasCooldown(const std::string& additionalInfo) {
    return additionalInfo.find("Cool Down on.") != std::string::npos;
}

std::optional<int> CooldownDrop(const std::vector<TestParams::TestData>& newestFirst) {
    // Fewer samples than a minute would put k beyond the list.
    if (newestFirst.size() < 60) return std::nullopt;
    // 150 samples give k = 30, so the drop is the heart rate 30 samples before the newest minus
    // the newest; at exactly 120, k is 0 and so is the drop.
    const size_t k = newestFirst.size() % 60;
    return newestFirst[k].HeartRate - newestFirst[0].HeartRate;
}

std::optional<Span> CooldownSpan(const std::vector<TestParams::TestData>& newestFirst) {
    if (newestFirst.empty()) return std::nullopt;
    double last = newestFirst[0].Second;
    for (const TestParams::TestData& sample : newestFirst) last = std::max(last, static_cast<double>(sample.Second));
    // A last second of 390 gives k = 30 and the span 360 to 390.
    const int k = static_cast<int>(std::trunc(last)) % 60;
    return Span{last - k, last};
}

std::vector<Point> GroupAverages(const std::vector<Point>& points, int period) {
    std::vector<Point> averages;
    if (period <= 0) return averages;
    const size_t size = static_cast<size_t>(period);
    // Groups do not overlap and an incomplete last one is dropped: 12 points with period 5 give
    // two averages.
    for (size_t start = 0; start + size <= points.size(); start += size) {
        double sum = 0;
        for (size_t i = start; i < start + size; ++i) sum += points[i].y;
        averages.push_back({(points[start].x + points[start + size - 1].x) / 2, sum / period});
    }
    return averages;
}

std::string AnalyzeChartAxisLabel(double seconds) {
    return std::to_string(static_cast<long long>(std::trunc(seconds)) / 60);
}

std::string TestChartAxisLabel(double seconds) {
    // Labels whole minutes only: 120 gives "2", while 90 and 120.5 give an empty text.
    if (seconds != std::trunc(seconds)) return "";
    const long long s = static_cast<long long>(seconds);
    return s % 60 == 0 ? std::to_string(s / 60) : "";
}

}  // namespace astrand_display
