#pragma once
// What the Åstrand analysis window takes from the shared analysis rules: the
// cool-down's heart-rate drop and area over the last started minute, the
// averaged heart-rate curve of the analysis chart, the accepted heart rate as
// shown and the axis labels.
#include <optional>
#include <string>
#include <vector>

#include "data/TestParams.h"
#include "exercise/frame/AnalyzeFrame.h"

namespace astrand_display {

using analyze_frame::CooldownDropText;
using analyze_frame::CooldownSpan;
using analyze_frame::HasCooldown;
using analyze_frame::LastMinuteCooldown;
using analyze_frame::Span;
using Point = analyze_frame::ChartPoint;
using analyze_frame::AnalyzeChartAxisLabel;
using analyze_frame::AverageHeartRatePoints;
using analyze_frame::HeartRateGroupAverages;
using analyze_frame::HeartRateText;
using analyze_frame::TestChartAxisLabel;

}  // namespace astrand_display
