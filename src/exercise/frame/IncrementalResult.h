#pragma once
// The result of a stored incremental test, as its analysis window and the
// comparisons take it: the completed stages extrapolated to the maximal heart
// rate give the maximal workload Wmax and the VO2max it predicts.
//
// Only stages that were completed count (workload and heart rate both set):
// three stages use the three-level formula, two the line through them, fewer
// give no result. A person whose last stage reached the maximal heart rate did
// that workload: Wmax is that stage's workload, never a backward extrapolation.
#include <optional>
#include <vector>

#include "data/IxoTests.h"

struct IncrementalStage {
    int power = 0;  // W, truncated
    int heartRate = 0;
};

struct IncrementalResult {
    std::vector<IncrementalStage> stages;  // the completed ones, earliest first
    int wmax = 0;                          // W, truncated; 0 with fewer than two stages
    std::optional<double> vo2mlkgmin;      // none when the stages give no value
};

IncrementalResult CalculateIncrementalResult(const CIxoRamp& test, int age);
