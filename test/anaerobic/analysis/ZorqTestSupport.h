#pragma once
// Stored flywheel logs for the analysis tests, the seconds of a table, and a
// guard for the flywheel inertia the analysis reads.
#include <cstdint>
#include <vector>

#include "anaerobic/analysis/ZorqSeries.h"
#include "config/Settings.h"

namespace zorq_test {

constexpr int32_t kTicksPerSecond = 57600;
constexpr double kOneMagnet = 0.2692;
constexpr double kSixMagnets = 0.0449;

// A formatted log: two run-up pulses, the last on the start, the marker and
// start stamp, then a pulse every `interval` ticks for `seconds` and a second
// beyond that, so the analysis meets a midpoint past the bout's end.
inline std::vector<int32_t> ConstantLog(int32_t interval, int32_t seconds, int32_t start = 5'000'000) {
    std::vector<int32_t> log = {start - interval, start, -1, start};
    for (int64_t t = interval; t <= int64_t{seconds + 1} * kTicksPerSecond; t += interval)
        log.push_back(static_cast<int32_t>(start + t));
    return log;
}

inline std::vector<int> Seconds(const SecondTable& table) {
    std::vector<int> seconds;
    for (const auto& entry : table) seconds.push_back(entry.first);
    return seconds;
}

// Restores the process-wide flywheel inertia that a test changes.
class InertiaGuard {
public:
    InertiaGuard() : saved_(FlywheelInertia) {}
    ~InertiaGuard() { FlywheelInertia = saved_; }
    InertiaGuard(const InertiaGuard&) = delete;
    InertiaGuard& operator=(const InertiaGuard&) = delete;

private:
    float saved_;
};

}  // namespace zorq_test
