#pragma once
// A chart series' points as a vector, for comparing with EXPECT_EQ.
#include <QPointF>
#include <QXYSeries>
#include <algorithm>
#include <vector>

#include "exercise/frame/ui/LabelledPointSeries.h"

inline std::vector<QPointF> PointsOf(const QXYSeries* series) {
    const auto points = series->points();
    return {points.begin(), points.end()};
}

// The tag points in the order of their seconds, whatever order the store gave the tags in.
inline std::vector<QPointF> TagPointsByX(const LabelledPointSeries& series) {
    std::vector<QPointF> points;
    for (int i = 0; i < series.Count(); ++i) points.push_back(series.Point(i));
    std::sort(points.begin(), points.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    return points;
}
