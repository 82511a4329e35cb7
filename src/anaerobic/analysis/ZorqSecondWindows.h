#pragma once
// The bout's power results from one-second windows around every pulse.
#include <cstdint>
#include <optional>
#include <vector>

#include "anaerobic/analysis/ZorqPulseLists.h"
#include "anaerobic/analysis/ZorqSeries.h"

namespace zorq_analysis {

// A window with power: its centre (the pulse's midpoint, s), the mean time of
// its pulses and its mean power (W).
struct PowerWindow {
    double Centre = 0;
    double MeanTime = 0;
    double Power = 0;
};

// The power results of the windows with power whose centres lie in a stretch.
struct PowerSummary {
    float PeakPower = 0;
    float MinPower = 0;  // the lowest from the peak on, as the fatigue index is defined
    float TimeAtPeakPower = 0;
    float Decline = 0;  // the peak less the last window's mean power
};

// Ties go to the later window. The minimum is taken from the peak's window on:
// the windows before it, the run to the peak, count for no result but the
// peak. `lastSecond`, the mean power of the stretch's closing second, is one
// more window after all others: it joins the minimum and the decline, not the
// peak. Without any window in [from, to], every result is 0.
PowerSummary SummarisePower(const std::vector<PowerWindow>& windows, double from, double to,
                            std::optional<double> lastSecond = std::nullopt);

struct SecondWindowResults {
    // One point per pulse with its midpoint in [0.5, Duration - 0.5]: the
    // midpoint, and the window's mean cadence (rpm) and power (W).
    std::vector<SeriesPoint> PulseSeries;
    // The windows of PulseSeries that have power, in order.
    std::vector<PowerWindow> Powered;
    // Of every window with power (the minimum from the peak on).
    float PeakPower = 0;
    float MinPower = 0;
    float TimeAtPeakPower = 0;
    float Decline = 0;
    float MaxSpeed = 0;  // highest window mean cadence
    float TimeAtMaxSpeed = 0;
    float PowerAtMaxSpeed = 0;
};

// The window around a pulse at midpoint t runs from the position after the
// last midpoint at or before t - 0.5 to the last midpoint at or before t + 0.5.
// Means are taken over the non-zero values only (the positions that touch the
// start give 0). A window without any non-zero power joins PulseSeries with
// power 0 but none of the power results; one without any non-zero cadence does
// not compete for the maximum speed. Ties go to the later window. Without any
// window with power, every power result is 0.
SecondWindowResults ComputeSecondWindows(const PulseLists& lists, int32_t duration);

}  // namespace zorq_analysis
