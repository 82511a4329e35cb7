#include "exercise/who_ymca/YmcaAnalysisDisplay.h"

namespace ymca_display {
namespace {

constexpr int kStageSeconds = 180;
constexpr int kEarlyFinishAbove = 110;  // bpm at the end of the first stage

}  // namespace

AnalyzeChart ComputeAnalyzeChart(const CIxoYMCA& test, std::optional<int> maxWorkload,
                                 double heartRateAxisMin) {
    AnalyzeChart chart;
    const ChartPoint stages[] = {{test.Workload1, static_cast<double>(test.Rate1)},
                                 {test.Workload2, static_cast<double>(test.Rate2)},
                                 {test.Workload3, static_cast<double>(test.Rate3)}};
    // A stage without a heart rate has no point.
    for (int stage = 0; stage < (test.Passed3 ? 3 : 2); ++stage)
        if (stages[stage].y > 0) chart.points.push_back(stages[stage]);
    if (!maxWorkload) return chart;
    const double w = *maxWorkload;
    if (w > kWorkloadAxisMin && w < kWorkloadAxisMax) {
        // The calculator extrapolates from the last two stages.
        const ChartPoint from = test.Passed3 ? stages[1] : stages[0];
        const ChartPoint top{w, static_cast<double>(test.MaxHeartRate)};
        chart.line = {from, top};
        chart.vertical = {top, {w, heartRateAxisMin}};
    }
    return chart;
}

int MainPhaseEnd(const CIxoYMCA& test) {
    return (test.Rate1 > kEarlyFinishAbove ? 2 : 3) * kStageSeconds;
}

}  // namespace ymca_display
