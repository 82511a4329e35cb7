#pragma once
// The one-second running average that smooths the bout's curves.
#include <vector>

#include "anaerobic/analysis/ZorqSeries.h"

namespace zorq_analysis {

// Appends to `averaged`, for every point of `points` after time 0, the mean of
// it and the points that follow it within one second, placed half a second
// after it. Stops at the first point whose second reaches beyond the last
// point's time. Single precision throughout, as the curves were always drawn.
void AppendRunningAverage(const std::vector<SeriesPoint>& points, std::vector<SeriesPoint>& averaged);

}  // namespace zorq_analysis
