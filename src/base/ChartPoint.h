#pragma once
// A point of a chart series as the core computes it; the windows turn a list
// of them into a series (ChartKit's ChartPoints and Stairs).
struct ChartPoint {
    double x = 0;
    double y = 0;
};
