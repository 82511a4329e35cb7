#pragma once
// A chart series' points as a vector, for comparing with EXPECT_EQ.
#include <QPointF>
#include <QXYSeries>
#include <vector>

inline std::vector<QPointF> PointsOf(const QXYSeries* series) {
    const auto points = series->points();
    return {points.begin(), points.end()};
}
