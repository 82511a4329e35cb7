#pragma once
// Curves averaged over one flywheel revolution and over one crank revolution.
#include <cstdint>
#include <vector>

#include "anaerobic/analysis/ZorqPulseLists.h"
#include "anaerobic/analysis/ZorqSeries.h"

namespace zorq_analysis {

struct RevolutionPoints {
    // {midpoint, mean cadence, mean brake + flywheel power} per qualifying window.
    std::vector<SeriesPoint> Points;
};

// Half the positions of a window over one flywheel revolution: n / 2, with one
// magnet a window of two pulses.
int32_t RevolutionHalfWidth(int32_t magnets);
// Half the positions of a crank window: four flywheel revolutions, close to the
// 52/14 = 3.71 of one crank revolution.
int32_t CrankHalfWidth(int32_t magnets);

// A window of 2 x halfWidth positions around every position i (i - halfWidth + 1
// to i + halfWidth). It counts only when it lies within the lists, its first
// midpoint is after the start, and the pulses just before it and at its end
// have a cadence; its means include the zeros inside it.
RevolutionPoints ComputeRevolutionPoints(const PulseLists& lists, int32_t halfWidth);

}  // namespace zorq_analysis
