/*
 * Works out the points and lines of the WHO analysis chart from the three levels and the
 * calculated maximum. Missing data only shortens the result: a level without a heart rate loses
 * its point, and without a maximal workload both lines stay empty.
 */
#include "exercise/who_ymca/WhoAnalysisDisplay.h"

#include <cmath>


namespace who_display {

AnalyzeChart ComputeAnalyzeChart(const CIxoThreeStages& levels, int maxHeartRate,
                                 std::optional<int> maxWorkload, double heartRateAxisMin) {
    AnalyzeChart chart;
    // A level without a heart rate has no point.
    for (const ChartPoint level : {ChartPoint{levels.Power1, static_cast<double>(levels.Rate1)},
                                   ChartPoint{levels.Power2, static_cast<double>(levels.Rate2)},
                                   ChartPoint{levels.Power3, static_cast<double>(levels.Rate3)}})
        if (level.y > 0) chart.points.push_back(level);
    if (!maxWorkload) return chart;
    // The heart rates' mean is an integer division, the powers' a float one.
    const float run = levels.Power3 - (levels.Power1 + levels.Power2) * 0.5f;
    const float slope = static_cast<float>(levels.Rate3 - (levels.Rate1 + levels.Rate2) / 2) / run;
    const float intercept = static_cast<float>(maxHeartRate) - static_cast<float>(*maxWorkload) * slope;
    // Equal powers make run 0 and the slope infinite or not a number; the sloping line is then
    // left out, but the vertical one still drawn.
    if (std::isfinite(slope) && std::isfinite(intercept)) {
        const float from = levels.Power1 - 20;
        const float to = static_cast<float>(*maxWorkload + 20);
        chart.line = {{from, slope * from + intercept}, {to, slope * to + intercept}};
    }
    chart.vertical = {{static_cast<double>(*maxWorkload), static_cast<double>(maxHeartRate)},
                      {static_cast<double>(*maxWorkload), heartRateAxisMin}};
    return chart;
}

}  // namespace who_display
