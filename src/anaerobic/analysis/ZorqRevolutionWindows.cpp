#include "anaerobic/analysis/ZorqRevolutionWindows.h"

namespace zorq_analysis {

int32_t RevolutionHalfWidth(int32_t magnets) { return (magnets == 1 ? 2 : magnets) / 2; }

int32_t CrankHalfWidth(int32_t magnets) { return 2 * (magnets == 1 ? 2 : magnets); }

RevolutionPoints ComputeRevolutionPoints(const PulseLists& lists, int32_t halfWidth) {
    RevolutionPoints r;
    const int64_t size = static_cast<int64_t>(lists.Mids.size());
    // A pulse that ended the pass has no power entries: windows stop before it.
    const int64_t powered = static_cast<int64_t>(lists.TotalPower.size());
    const int64_t width = 2 * static_cast<int64_t>(halfWidth);
    for (int64_t i = 0; i < size; ++i) {
        const int64_t before = i - halfWidth, lo = before + 1, hi = i + halfWidth;
        if (before < 0 || hi >= size || hi >= powered) continue;
        if (!(lists.Mids[lo] > 0) || lists.Cadence[before] == 0 || lists.Cadence[hi] == 0) continue;
        double cadence = 0, brake = 0, flywheel = 0;
        for (int64_t k = lo; k <= hi; ++k) {
            cadence += lists.Cadence[k];
            brake += lists.BrakePower[k];
            flywheel += lists.FlywheelPower[k];
        }
        const double meanCadence = cadence / static_cast<double>(width);
        r.Points.push_back({lists.Mids[i], meanCadence,
                            brake / static_cast<double>(width) + flywheel / static_cast<double>(width)});
    }
    return r;
}

}  // namespace zorq_analysis
