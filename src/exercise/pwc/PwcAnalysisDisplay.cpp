/*
 * Turns a calculated PWC analysis into display texts and chart points without touching a widget.
 * The text helpers print a dash when the calculator's flag says a value is missing. ComputeCharts
 * reads the stored samples, which come newest first, and derives the curves, axis lengths,
 * cooldown strip and target line from them.
 */
#include "exercise/pwc/PwcAnalysisDisplay.h"

#include <algorithm>
#include <cmath>

#include "base/FormatSettings.h"

namespace pwc_display {

double TestWeight(double kg, bool metric) { return metric ? kg : kg * analyze_frame::kPoundsPerKg; }

std::string HeightText(int cm, bool metric) {
    return metric ? std::to_string(cm) : analyze_frame::FeetAndInchesText(cm);
}

std::string DateOfTestText(double created) { return Format::DateTimeWith(created, "d.M.yyyy  H:mm:ss"); }

std::string TestTypeText(int hrLimit) { return "PWC " + std::to_string(hrLimit); }

std::string PwcText(const PWCAnalyze& analyze) {
    return analyze.HasPWC ? Format::Fixed(analyze.PWC, 2) : std::string(analyze_frame::kNoValue);
}

std::string PwcKgText(const PWCAnalyze& analyze) {
    return analyze.HasPWCKg ? Format::Fixed(analyze.PWCKg, 2) : std::string(analyze_frame::kNoValue);
}

PwcCharts ComputeCharts(const PWCAnalyze& analyze, const std::string& additionalInfo, double testHeartRateMax) {
    PwcCharts charts;
    const auto& data = analyze.Data;
    if (!data.empty()) charts.testTimeMax = charts.analyzeTimeMax = data.front().Second;

    int peak = 0;
    // A time period of 0 leaves every curve empty, yet the time axes still end at the newest
    // sample.
    if (analyze.TimePeriod != 0) {
        for (auto s = data.rbegin(); s != data.rend(); ++s) {
            const double x = s->Second;
            charts.workload.push_back({x, static_cast<double>(analyze.ProtocolWorkload(s->Second))});
            charts.rpm.push_back({x, static_cast<double>(s->Rpm)});
            charts.power.push_back({x, static_cast<double>(s->Power * 6)});
            peak = std::max(peak, s->Power * 6);
        }
        charts.heartRate = analyze_frame::ReadHeartRatePoints(data);
        charts.averageHeartRate = analyze_frame::AverageHeartRatePoints(data);
    }
    // A peak of 730 gives 800, and so does exactly 700, so the top stays above the curve; without
    // samples it is 100.
    charts.powerAxisMax = peak - peak % 100 + 100;

    // The area covers the seconds after the test's last whole minute; the
    // cadence curve holds every second, read or not.
    if (additionalInfo.find("Cool Down on.") != std::string::npos && !charts.rpm.empty()) {
        double end = charts.rpm.front().x;
        for (const ChartPoint& p : charts.rpm) end = std::max(end, p.x);
        // With the last sample at 380 s, 380 % 60 is 20 and the area runs from 360 to 380; a whole
        // minute gives it no width.
        const double start = end - static_cast<int>(std::trunc(charts.testTimeMax)) % 60;
        charts.cooldown = {{start, testHeartRateMax}, {end, testHeartRateMax}};
    }

    const double hrLimit = analyze.HRLimit;
    charts.pwcLine = {{0, hrLimit}, {charts.analyzeTimeMax + 10, hrLimit}};
    charts.pwcValue = {charts.analyzeTimeMax / 9, hrLimit};
    return charts;
}

}  // namespace pwc_display
