#pragma once
// The result of a stored WHO test, as its analysis window and the comparisons
// take it: the three levels extrapolated to the maximal heart rate. A level
// without a heart rate (never completed, or its last 15 seconds read too
// little) gives no result: the line would run to a level of 0 bpm. Nor does
// a heart rate that does not rise with the workload: its line never reaches
// the maximal heart rate, or reaches it below the levels done.
#include <optional>

#include "data/IxoTests.h"
#include "exercise/frame/ResultGap.h"

struct WhoResult {
    std::optional<double> vo2mlkgmin;  // none when the levels give no value
    std::optional<int> maxWorkload;    // W, truncated; none without a rising line
    // Why vo2mlkgmin (or maxWorkload) is missing: a level without a heart
    // rate, a heart rate that does not rise, no stored body weight (the
    // maximal workload is known), or a line that gives no uptake (equal
    // workloads, or the third level at the maximal heart rate).
    ResultGap gap = ResultGap::None;
};

WhoResult CalculateWhoResult(const CIxoWHO& test, int age);
