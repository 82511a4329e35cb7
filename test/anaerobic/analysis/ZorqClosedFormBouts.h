#pragma once
// Bouts whose pedal cadence follows a formula: the flywheel stamps such a bout
// would log, and the work and power that the formula itself gives, to hold the
// analysis against.
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "anaerobic/analysis/ZorqTestSupport.h"

namespace zorq_test {

struct CadenceProfile {
    const char* what;
    std::function<double(double)> rpm;          // pedal rpm at t s after the start
    std::function<double(double)> revolutions;  // pedal revolutions from the start to t
};

inline CadenceProfile SteadyCadence(double rpm) {
    return {"steady", [rpm](double) { return rpm; }, [rpm](double t) { return rpm * t / 60; }};
}

// From `from` rpm at the start down to `to` at `seconds`, evenly.
inline CadenceProfile EvenSlowing(double from, double to, double seconds) {
    const double a = (from - to) / seconds;
    return {"slowing evenly", [=](double t) { return from - a * t; },
            [=](double t) { return (from * t - a * t * t / 2) / 60; }};
}

// From `from` rpm up to `peak` at 5 s along a parabola that flattens there,
// then evenly down to `end` at `seconds`.
inline CadenceProfile Sprint(double from, double peak, double end, double seconds) {
    constexpr double kPeakAt = 5;
    const double rise = peak - from, fade = (peak - end) / (seconds - kPeakAt);
    const auto up = [=](double t) { return (from * t + rise * (t * t / kPeakAt - t * t * t / 75)) / 60; };
    // Below 20 rpm the rider holds the pedals turning with the weight already down.
    return {from >= 20 ? "sprint from a flying start" : "sprint from a standstill",
            [=](double t) {
                if (t <= kPeakAt) return from + rise * (1 - (1 - t / kPeakAt) * (1 - t / kPeakAt));
                return peak - fade * (t - kPeakAt);
            },
            [=](double t) {
                if (t <= kPeakAt) return up(t);
                const double u = t - kPeakAt;
                return up(kPeakAt) + (peak * u - fade * u * u / 2) / 60;
            }};
}

// The stored log: run-up pulses at the starting cadence (a single one 4 s
// before the start at 0 rpm), the marker and the start stamp a third
// of an interval after the last of them, then every pulse to a second past
// `seconds`.
inline std::vector<int32_t> ClosedFormLog(const CadenceProfile& bout, int32_t magnets, double seconds) {
    constexpr int32_t start = 5'000'000;
    constexpr double phase = 1.0 / 3;  // of an interval, from the last run-up pulse to the start
    const auto pulsesBy = [&](double t) { return bout.revolutions(t) * 52 / 14 * magnets; };
    const auto stamp = [&](double t) {
        return static_cast<int32_t>(start + std::lround(t * kTicksPerSecond));
    };
    std::vector<int32_t> log;
    const double runUp = bout.rpm(0) * 52 / 14 * magnets / 60;  // pulses per second
    if (runUp > 0) {
        for (int k = 3; k >= 0; --k) log.push_back(stamp(-(phase + k) / runUp));
    } else {
        log.push_back(stamp(-4));
    }
    log.push_back(-1);
    log.push_back(start);
    double t = 0;
    for (int j = 1; t <= seconds + 1; ++j) {
        // Pulse j comes where the pulse count reaches j less the part before the start.
        const double target = j - phase;
        double lo = t, hi = t + 0.05;
        while (pulsesBy(hi) < target) hi += 0.05;
        for (int i = 0; i < 60; ++i) {
            const double mid = (lo + hi) / 2;
            if (pulsesBy(mid) < target) {
                lo = mid;
            } else {
                hi = mid;
            }
        }
        t = hi;
        log.push_back(stamp(t));
    }
    return log;
}

// J: the brake's weight over 6 m a pedal revolution, and the flywheel's gain.
inline double ClosedFormWork(const CadenceProfile& bout, double from, double to, double brakeKg,
                             double inertia) {
    const auto energy = [inertia](double rpm) {
        const double w = rpm * 52 / 14 * 2 * std::numbers::pi / 60;
        return 0.5 * inertia * w * w;
    };
    return brakeKg * 9.8065 * 6 * (bout.revolutions(to) - bout.revolutions(from)) + energy(bout.rpm(to)) -
           energy(bout.rpm(from));
}

}  // namespace zorq_test
