#include "anaerobic/analysis/ZorqRevolutionWindows.h"

#include <algorithm>
#include <cmath>

namespace zorq_analysis {

int32_t RevolutionHalfWidth(int32_t magnets) { return (magnets == 1 ? 2 : magnets) / 2; }

int32_t CrankHalfWidth(int32_t magnets) { return 2 * (magnets == 1 ? 2 : magnets); }

RevolutionPoints ComputeRevolutionPoints(const PulseLists& lists, int32_t halfWidth) {
    RevolutionPoints r;
    const int64_t size = static_cast<int64_t>(lists.Mids.size());
    // A pulse that ended the pass has no power entries: windows stop before it.
    const int64_t powered = static_cast<int64_t>(lists.TotalPower.size());
    const int64_t width = 2 * static_cast<int64_t>(halfWidth);
    if (halfWidth < 1 || width > std::min(size, powered)) return r;
    r.Points.reserve(static_cast<size_t>(powered));
    // The window's sums slide: position hi enters, lo - 1 leaves.
    double cadence = 0, power = 0;
    const auto take = [&](int64_t k, double sign) {
        cadence += sign * lists.Cadence[static_cast<size_t>(k)];
        power += sign * lists.TotalPower[static_cast<size_t>(k)];
    };
    for (int64_t k = 0; k < width - 1; ++k) take(k, 1);
    for (int64_t hi = width - 1; hi < std::min(size, powered); ++hi) {
        take(hi, 1);
        if (hi >= width) take(hi - width, -1);
        const int64_t lo = hi - width + 1, before = lo - 1, i = hi - halfWidth;
        if (before < 0 || !(lists.Mids[static_cast<size_t>(lo)] > 0) ||
            lists.Cadence[static_cast<size_t>(before)] == 0 || lists.Cadence[static_cast<size_t>(hi)] == 0)
            continue;
        if (!std::isfinite(cadence + power)) {
            // A value that is no number spoils a running sum for good: this window alone.
            cadence = power = 0;
            for (int64_t k = lo; k <= hi; ++k) take(k, 1);
        }
        const double w = static_cast<double>(width);
        r.Points.push_back({lists.Mids[static_cast<size_t>(i)], cadence / w, power / w});
    }
    return r;
}

}  // namespace zorq_analysis
