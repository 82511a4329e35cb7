#pragma once
// The result of a stored YMCA test, as its analysis window and the comparisons
// take it: the line through the last two completed stages extrapolated to the
// maximal heart rate, read off the YMCA table. A stage the line needs without
// a heart rate was never completed, and the test has no result.
#include <optional>
#include <string>

#include "data/IxoTests.h"

struct YmcaResult {
    std::optional<double> vo2lmin;  // none when the stages give no value in the table
    int maxWorkload = 0;            // kpm/min, truncated; 0 when a stage is missing
};

YmcaResult CalculateYmcaResult(const CIxoYMCA& test, int age, const std::string& sex);
