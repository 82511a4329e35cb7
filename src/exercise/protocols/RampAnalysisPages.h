#pragma once
// What the incremental analysis window works out for its pages without Qt:
// the minutes-and-seconds text, the time interval of each of the last three
// levels, the heart-rate line of the analysis chart and the cool-down band.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/IncrementalResult.h"

class CIxoRamp;
class CIxoRampProtocol;

namespace ramp_pages {

// Whole minutes, a colon, two-digit seconds: 754 -> "12:34".
std::string SecondsToText(int seconds);

// The level labels "6:00 - 7:00 [min]" of the steps in which the protocol's
// workload last stayed at or below each level's power. An entry without a
// value keeps the label's caption. Without a protocol the three are empty;
// a protocol whose workload does not rise leaves all three as they are.
std::array<std::optional<std::string>, 3> LevelIntervals(const CIxoRampProtocol* protocol, float power1,
                                                         float power2, float power3);

using analyze_frame::ChartPoint;

struct AnalyzeChartContent {
    std::vector<ChartPoint> points;  // the three levels (power, heart rate)
    std::vector<ChartPoint> line;    // none without a Wmax or when the levels' powers give no slope
};
// The levels and the heart-rate line that passes through (wmax, the test's
// maximal heart rate), from 20 W below the first level to 20 W beyond wmax;
// none unless all three levels were completed. Without a Wmax the levels
// stand alone: a line to a Wmax of 0 would run backwards over them.
std::optional<AnalyzeChartContent> AnalyzeChart(const CIxoRamp& test, std::optional<int> wmax);

// Why the test has no Wmax, as the window says it; empty when it has one.
// Too few stages are named by what the others lack (`lacking`); for a test the
// ergometer recorded (`recorded`) a missing heart rate comes with the rule
// that left it out, which a heart rate entered by hand never met.
std::string NoWmaxReason(IncrementalGap gap, StageLack lacking, bool recorded);
// What the window says under the results when two stages gave the value: the
// stage left out and what it lacks, and that no class follows from two stages.
std::string StageLeftOutNote(int stage, StageLack lacking, bool recorded);
// The bottom axis of the analysis chart ends here (W).
constexpr double kAnalyzeChartPowerMax = 500;

}  // namespace ramp_pages
