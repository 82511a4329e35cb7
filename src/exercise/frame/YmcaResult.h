#pragma once
// The result of a stored YMCA test, as its analysis window and the comparisons
// take it: the line through the last two completed stages extrapolated to the
// maximal heart rate, read off the YMCA table. A stage the line needs without
// a heart rate (never completed, or its last 15 seconds read too little) gives
// no result, nor does a heart rate that does not rise with the workload.
#include <optional>
#include <string>

#include "data/IxoTests.h"
#include "exercise/frame/ResultGap.h"

struct YmcaResult {
    std::optional<double> vo2lmin;   // none when the stages give no value in the table
    std::optional<int> maxWorkload;  // kpm/min, truncated; none without a rising line
    // Why vo2lmin (or maxWorkload) is missing: a stage without a heart rate,
    // a heart rate that does not rise, or a maximal workload outside the table.
    ResultGap gap = ResultGap::None;
};

YmcaResult CalculateYmcaResult(const CIxoYMCA& test, int age, const std::string& sex);
