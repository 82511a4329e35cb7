#pragma once
// What the PWC analysis window shows, worked out from its record copy and
// calculator: unit conversions, texts, grid rows and the points of both charts.
#include <optional>
#include <string>
#include <vector>

#include "data/TestParams.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/pwc/PWCAnalyze.h"

namespace pwc_display {

// The time axes' length while a test has no sample to end them.
constexpr double kEmptyTimeAxis = 25;

// The test weight in the window's units, not rounded.
double TestWeight(double kg, bool metric);
// "180" or, in U.S. units, "5'10''".
std::string HeightText(int cm, bool metric);
// "d.m.yyyy  h:nn:ss": no leading zeros in day, month and hour; two blanks.
std::string DateOfTestText(double created);
std::string TestTypeText(int hrLimit);
// Two decimals; a value the test cannot have shows as a dash.
std::string PwcText(const PWCAnalyze& analyze);
std::string PwcKgText(const PWCAnalyze& analyze);

using analyze_frame::ChartPoint;

struct PwcCharts {
    // Test chart
    double testTimeMax = kEmptyTimeAxis;
    double powerAxisMax = 100;  // kpm/min, the next hundred above the peak
    std::vector<ChartPoint> heartRate;  // the seconds that read a heart rate
    std::vector<ChartPoint> rpm, power;
    std::vector<ChartPoint> cooldown;  // empty when the test had no cooldown: out of the legend
    // Analysis chart
    double analyzeTimeMax = kEmptyTimeAxis;
    std::vector<ChartPoint> averageHeartRate;  // of every second, read or not
    std::vector<ChartPoint> workload;          // W, the protocol's stairs
    std::vector<ChartPoint> pwcLine;           // the target heart rate across the test
    ChartPoint pwcValue;                       // carries the target as its mark
};

// testHeartRateMax: the top of the test chart's heart-rate axis, where the
// cooldown area reaches.
PwcCharts ComputeCharts(const PWCAnalyze& analyze, const std::string& additionalInfo, double testHeartRateMax);

}  // namespace pwc_display
