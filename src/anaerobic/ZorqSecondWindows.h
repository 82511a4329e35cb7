#pragma once
// The bout's power results from one-second windows around every pulse.
#include <cstdint>
#include <vector>

#include "anaerobic/ZorqPulseLists.h"
#include "anaerobic/ZorqSeries.h"

namespace zorq_analysis {

struct SecondWindowResults {
    // One point per pulse with its midpoint in [0.5, Duration - 0.5]: the
    // midpoint, and the window's mean cadence (rpm) and power (W).
    std::vector<SeriesPoint> PulseSeries;
    float PeakPower = 0;
    float MinPower = 0;
    float MeanPower = 0;  // of the windows' mean powers
    float TimeAtPeakPower = 0;
    float Decline = 0;   // the peak less the last window's mean power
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
