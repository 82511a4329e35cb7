#pragma once
// Stored flywheel logs and the common option of the anaerobic analysis benchmarks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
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

// "--runs n" (5 without it); 0 after printing the usage when n is not positive.
inline int RunsOption(int argc, char* argv[]) {
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--runs") runs = std::atoi(argv[i + 1]);
    if (runs <= 0) std::fprintf(stderr, "usage: %s [--runs n]\n", argv[0]);
    return runs > 0 ? runs : 0;
}

}  // namespace zorq_bench
