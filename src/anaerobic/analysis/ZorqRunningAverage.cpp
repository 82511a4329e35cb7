#include "anaerobic/analysis/ZorqRunningAverage.h"

#include <cmath>
#include <cstddef>

namespace zorq_analysis {

namespace {

// The cadence and power sums of the points in a window, kept as it slides.
struct RunningSums {
    // Double sums of single-precision values: what points leave of their
    // rounding as they leave the sums stays far below the floats' own.
    double cadence = 0, power = 0;

    void Add(const SeriesPoint& p, double sign) {
        cadence += sign * static_cast<float>(p.Cadence);
        power += sign * static_cast<float>(p.Power);
    }
};

}  // namespace

void AppendRunningAverage(const std::vector<SeriesPoint>& points, std::vector<SeriesPoint>& averaged) {
    if (points.empty()) return;
    const auto timeOf = [&points](size_t i) { return static_cast<float>(points[i].Time); };
    const float lastTime = timeOf(points.size() - 1);
    // The window [first, stop) holds the points from a point on to the last in
    // its second; as the points go on, both ends only move on.
    size_t first = 0, stop = 0;
    float lastEnd = 0;
    RunningSums sums;
    averaged.reserve(averaged.size() + points.size());
    const auto sumAnew = [&](size_t from) {
        first = stop = from;
        sums = {};
    };
    for (size_t i = 0; i < points.size(); ++i) {
        const float t = timeOf(i);
        if (!(t > 0)) continue;
        const float end = t + 1.0f;
        if (end > lastTime) return;
        // A second that ends before the last one's, which only falling times
        // give, or a window left behind is summed anew.
        if (end < lastEnd || stop <= i) sumAnew(i);
        for (; first < i; ++first) sums.Add(points[first], -1);
        for (; stop < points.size() && timeOf(stop) <= end; ++stop) sums.Add(points[stop], +1);
        lastEnd = end;
        if (!std::isfinite(sums.cadence) || !std::isfinite(sums.power)) {
            // A value that is no number spoils a running sum for good: this window alone.
            const size_t through = stop;
            sumAnew(i);
            for (; stop < through; ++stop) sums.Add(points[stop], +1);
        }
        // The point itself always counts: its time is at most t + 1.
        const float n = static_cast<float>(stop - first);
        averaged.push_back({(t + end) * 0.5f, static_cast<float>(sums.cadence) / n,
                            static_cast<float>(sums.power) / n});
    }
}

}  // namespace zorq_analysis
