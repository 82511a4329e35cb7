#include "anaerobic/analysis/ZorqRunningAverage.h"

#include <cstddef>

namespace zorq_analysis {

void AppendRunningAverage(const std::vector<SeriesPoint>& points, std::vector<SeriesPoint>& averaged) {
    if (points.empty()) return;
    const float lastTime = static_cast<float>(points.back().Time);
    for (size_t i = 0; i < points.size(); ++i) {
        const float t = static_cast<float>(points[i].Time);
        if (!(t > 0)) continue;
        const float end = t + 1.0f;
        if (end > lastTime) return;
        float cadence = 0, power = 0;
        int count = 0;
        for (size_t j = i; j < points.size() && static_cast<float>(points[j].Time) <= end; ++j) {
            cadence += static_cast<float>(points[j].Cadence);
            power += static_cast<float>(points[j].Power);
            ++count;
        }
        // The point itself always counts: its time is at most t + 1.
        const float n = static_cast<float>(count);
        averaged.push_back({(t + end) * 0.5f, cadence / n, power / n});
    }
}

}  // namespace zorq_analysis
