#pragma once
// The span of a chart axis as the core computes it; the window sets the
// axis's range to it.
struct ChartRange {
    double min = 0;
    double max = 0;
};
