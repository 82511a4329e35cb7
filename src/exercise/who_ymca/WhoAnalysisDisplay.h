#pragma once
// What the WHO analysis window draws and labels, worked out from its record
// copy and calculator.
#include <optional>
#include <string>
#include <vector>

#include "data/IxoTests.h"
#include "exercise/frame/AnalyzeFrame.h"

namespace who_display {

using analyze_frame::ChartPoint;

// The analysis chart's power axis ends here whatever the test.
constexpr double kPowerAxisMax = 500;
constexpr double kHeartRateAxisMin = 92.7;
constexpr double kHeartRateAxisMax = 282.7;

struct AnalyzeChart {
    std::vector<ChartPoint> points;    // the levels that have a heart rate
    std::vector<ChartPoint> line;      // from 20 W below level 1 to 20 W beyond the maximal workload
    std::vector<ChartPoint> vertical;  // from the maximal heart rate at the maximal workload down the axis
};

// The line through the levels' heart rates that meets the maximal heart rate
// at `maxWorkload`, in single precision as the calculator works. Levels whose
// powers give no slope draw no line; without a maximal workload (levels that
// give no rising line) only the levels stand there.
AnalyzeChart ComputeAnalyzeChart(const CIxoThreeStages& levels, int maxHeartRate,
                                 std::optional<int> maxWorkload, double heartRateAxisMin = kHeartRateAxisMin);

}  // namespace who_display
