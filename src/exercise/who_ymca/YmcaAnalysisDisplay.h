#pragma once
// What the YMCA analysis window draws on its chart of heart rate over
// workload, worked out from its record copy and calculator, and where the
// test's main phase ends.
#include <optional>
#include <vector>

#include "data/IxoTests.h"
#include "exercise/frame/AnalyzeFrame.h"

namespace ymca_display {

using analyze_frame::ChartPoint;

// The chart's axes stay fixed whatever the test.
constexpr double kWorkloadAxisMin = 300;
constexpr double kWorkloadAxisMax = 2100;
constexpr double kHeartRateAxisMin = 60;
constexpr double kHeartRateAxisMax = 220;

struct AnalyzeChart {
    std::vector<ChartPoint> points;    // the stages: two, or three with the third stage reached
    std::vector<ChartPoint> line;      // from the lower stage of the extrapolated pair to the maximal heart rate
    std::vector<ChartPoint> vertical;  // from the maximal heart rate at the maximal workload down the axis
};

// The line and the vertical are drawn only for a maximal workload strictly
// inside the workload axis: at its ends the extrapolation left the YMCA table.
AnalyzeChart ComputeAnalyzeChart(const CIxoYMCA& test, std::optional<int> maxWorkload,
                                 double heartRateAxisMin = kHeartRateAxisMin);

// The second the stages end and the cool-down begins: a first stage above
// 110 bpm ends the test after two stages of three minutes, else it runs three.
int MainPhaseEnd(const CIxoYMCA& test);

}  // namespace ymca_display
