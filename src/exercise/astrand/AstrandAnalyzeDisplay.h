#pragma once
// What the Åstrand analysis window computes from a stored test beyond the
// calculator's results: the cool-down's heart-rate drop and area, the
// averaged heart-rate curve of the analysis chart and the axis labels.
#include <optional>
#include <string>
#include <vector>

#include "data/TestParams.h"

namespace astrand_display {

// The run window notes a cool-down in the test's additional information.
bool HasCooldown(const std::string& additionalInfo);

// Heart rate (n mod 60) seconds before the end minus the heart rate at the
// end, of the newest-first samples; none with fewer than 60 samples.
std::optional<int> CooldownDrop(const std::vector<TestParams::TestData>& newestFirst);

struct Span {
    double from = 0;
    double to = 0;
};
// The cool-down part of the time axis: from the newest second back to its
// last whole minute; none without samples.
std::optional<Span> CooldownSpan(const std::vector<TestParams::TestData>& newestFirst);

struct Point {
    double x = 0;
    double y = 0;
};
// One point per consecutive group of `period` points: the mean of the
// group's y at the centre of its x; an incomplete last group gives none.
std::vector<Point> GroupAverages(const std::vector<Point>& points, int period = 10);

// The analysis chart's time axis in whole minutes: 120 -> "2", 150 -> "2".
std::string AnalyzeChartAxisLabel(double seconds);
// The test chart's time axis: whole minutes at multiples of 60 s, else "".
std::string TestChartAxisLabel(double seconds);

}  // namespace astrand_display
