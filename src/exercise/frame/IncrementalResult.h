#pragma once
// The result of a stored incremental test, as its analysis window and the
// comparisons take it: the completed stages extrapolated to the maximal heart
// rate give the maximal workload Wmax and the VO2max it predicts.
//
// Only stages that were completed count (workload and heart rate both set):
// three stages use the three-level formula, two the line through them, fewer
// give no result. Only three stages give a class. Extrapolating needs a heart rate that rises with the
// workload: a falling or flat line never reaches the maximal heart rate, and
// would put Wmax below the workloads done or at minus several hundred watts.
// A person whose last stage reached the maximal heart rate on a rising line
// did that workload: Wmax is that stage's workload, never a backward
// extrapolation. Equal workloads below it leave Wmax at the last stage's
// workload, as the three-level formula gives it, without an uptake.
#include <optional>
#include <vector>

#include "data/IxoTests.h"

struct IncrementalStage {
    int number = 0;  // 1 to 3
    int power = 0;   // W, truncated
    int heartRate = 0;
};

// Why a test has no Wmax, or no uptake.
enum class IncrementalGap {
    None,
    TooFewStages,        // fewer than two completed stages (one without a workload or a heart rate is not)
    HeartRateNotRising,  // the heart rate fell or stayed as the workload rose (or rose as it fell)
    WorkloadNotRising,   // equal workloads below the maximal heart rate: Wmax is the last one's, no uptake
};

// What the stages that were not completed lack, taken together: one stage may
// lack its heart rate and another its workload, which is both.
enum class StageLack { Nothing, HeartRate, Workload, Both };

struct IncrementalResult {
    std::vector<IncrementalStage> stages;  // the completed ones, earliest first
    std::optional<int> wmax;               // W, truncated; none for a gap other than WorkloadNotRising
    std::optional<double> vo2mlkgmin;      // none without a Wmax or without a body weight
    IncrementalGap gap = IncrementalGap::None;
    StageLack lacking = StageLack::Nothing;
};

IncrementalResult CalculateIncrementalResult(const CIxoRamp& test, int age);

// The norms classify the three-level formula's value: a value from two stages
// has no class (class 0), although it has a Wmax and an uptake.
bool HasClassifiableStages(const IncrementalResult& result);
// The stage (1 to 3) left out of a result that two stages gave; none when
// three, or fewer than two, were completed.
std::optional<int> StageLeftOut(const IncrementalResult& result);
