#pragma once
// The rules of the incremental protocol editor that do not need its window:
// the limits of each workload unit, the minutes-and-seconds rule and the
// points of the protocol chart.
#include <utility>
#include <vector>

// Limits and start values of the editor's four workload fields for one Mode
// (0 W, 1 kpm/min, 2 N).
struct RampModeLimits {
    int maximum;
    int increment;
    int warmup;
    int stepIncrease;
    int cooldown;
    int start;
    int weightExample;  // what the chart adds to the start when the person's weight is included
};
inline constexpr RampModeLimits kRampModeLimits[3] = {
    {700, 5, 25, 10, 25, 35, 75},
    {1500, 25, 100, 50, 100, 150, 150},
    {70, 1, 2, 1, 2, 3, 7},
};

// A phase's seconds field after the user moved its minutes to `minutes`:
// a phase of 0 minutes lasts at least 1 s.
struct SecondsField {
    int minimum;
    int value;
};
SecondsField SecondsAfterMinuteChange(int minutes, int seconds);

struct RampChartInput {
    bool warmup = false;
    int warmupWorkload = 0;
    int warmupSeconds = 0;
    int start = 0;  // the person's weight example already added
    int stepSeconds = 0;
    int stepIncrease = 0;
    int stepIncreaseMaximum = 0;  // no stair rises above it
    bool cooldown = false;
    int cooldownWorkload = 0;
    int cooldownSeconds = 0;
};
inline constexpr int kRampChartSteps = 10;

// The corner points of the protocol's stairs (x in minutes, y in the
// protocol's unit): the warm-up, ten steps and the cool-down.
std::vector<std::pair<double, double>> RampChartPoints(const RampChartInput& input);
