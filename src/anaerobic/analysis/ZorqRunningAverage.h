#pragma once
// The one-second running average that smooths the bout's curves.
#include <vector>

#include "anaerobic/analysis/ZorqSeries.h"

namespace zorq_analysis {

// Appends to `averaged`, for every point of `points` after time 0, the mean of
// it and the points that follow it within one second, placed half a second
// after it. Stops at the first point whose second reaches beyond the last
// point's time. The points' values and the means are single precision, as
// the curves were always drawn; the sums are kept as the window slides on,
// so a point costs the points that enter and leave its second, not the second.
void AppendRunningAverage(const std::vector<SeriesPoint>& points, std::vector<SeriesPoint>& averaged);

}  // namespace zorq_analysis
