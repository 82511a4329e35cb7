#pragma once
// How late a beat comes: the percentiles the tick benchmarks print, and their
// floor, a thread sleeping with clock_nanosleep(TIMER_ABSTIME) to the same due times.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

using LatenessClock = std::chrono::steady_clock;

struct Lateness {
    double p50, p99, max;  // ms
};

inline Lateness Summary(std::vector<double> ms) {
    if (ms.empty()) return {0, 0, 0};
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
    return {at(0.5), at(0.99), ms.back()};
}

inline double MsLate(LatenessClock::time_point due) {
    return std::chrono::duration<double, std::milli>(LatenessClock::now() - due).count();
}

// Sleeps to each absolute due time and notes how late it woke.
inline std::vector<double> SleepingThread(LatenessClock::time_point start, std::chrono::milliseconds interval,
                                          int ticks) {
    std::vector<double> late;
    for (int k = 1; k <= ticks; ++k) {
        const LatenessClock::time_point due = start + k * interval;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(due.time_since_epoch()).count();
        const timespec at{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
        }
        late.push_back(MsLate(due));
    }
    return late;
}

}  // namespace bench
