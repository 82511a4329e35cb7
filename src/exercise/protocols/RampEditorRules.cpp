/*
 * Holds the editor's seconds rule and draws the protocol as stairs.
 */
#include "exercise/protocols/RampEditorRules.h"

#include <algorithm>

SecondsField SecondsAfterMinuteChange(int minutes, int seconds) {
    if (minutes > 0) return {0, seconds};
    return {1, std::max(seconds, 1)};
}

std::vector<std::pair<double, double>> RampChartPoints(const RampChartInput& in) {
    std::vector<std::pair<double, double>> points;
    int t = 0;
    // Adds both ends of a level stretch. The next stretch starts at the same t, which draws the
    // upright edge between two stairs.
    const auto flat = [&](int workload, int seconds) {
        points.emplace_back(t / 60.0, workload);
        t += seconds;
        points.emplace_back(t / 60.0, workload);
    };
    if (in.warmup) flat(in.warmupWorkload, in.warmupSeconds);
    int v = in.start;
    for (int step = 0; step < kRampChartSteps; ++step) {
        v = std::max(v, 0);
        flat(v, in.stepSeconds);
        // With a maximum of 60, a start of 35 rising by 10 runs 35, 45, 55, 60, 60.
        v = std::min(v + in.stepIncrease, in.stepIncreaseMaximum);
    }
    if (in.cooldown) flat(in.cooldownWorkload, in.cooldownSeconds);
    return points;
}
