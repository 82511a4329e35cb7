#pragma once
// Stored flywheel logs the anaerobic analysis benchmarks time, and the tests
// that hold the analysis to its earlier results run over.
#include <cstdint>
#include <vector>

namespace zorq_bench {

constexpr int32_t kTicksPerSecond = 57600;

// A formatted log of `seconds` and one more, a pulse every `interval` ticks;
// a little unsteady, as legs are: the interval drifts by a few ticks.
inline std::vector<int32_t> BoutLog(int32_t seconds, int32_t interval) {
    const int32_t start = 1'000'000;
    std::vector<int32_t> log = {start - 2 * interval, start - interval, -1, start};
    const int64_t end = int64_t{seconds + 1} * kTicksPerSecond;
    int64_t t = 0;
    for (int64_t k = 0; (t += interval + k % 7 - 3) <= end; ++k)
        log.push_back(static_cast<int32_t>(start + t));
    return log;
}

}  // namespace zorq_bench
