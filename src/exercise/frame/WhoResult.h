#pragma once
// The result of a stored WHO test, as its analysis window and the comparisons
// take it: the three levels extrapolated to the maximal heart rate. A level
// without a heart rate was never completed, and a test stopped before it has
// no result: the line would run to a level of 0 bpm.
#include <optional>

#include "data/IxoTests.h"

struct WhoResult {
    std::optional<double> vo2mlkgmin;  // none when the levels give no value
    int maxWorkload = 0;               // W, truncated; 0 when a level is missing
    // The levels give a maximal workload, but without a stored body weight
    // there is no uptake per kilogram (nor, taken as weight × that, per minute).
    bool withoutBodyWeight = false;
};

WhoResult CalculateWhoResult(const CIxoWHO& test, int age);
