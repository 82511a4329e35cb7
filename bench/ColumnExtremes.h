#pragma once
// What the chart floors draw: a line through every point of a long series
// looks the same as one through the lowest and highest point of each pixel
// column, so the floors hand their charts only those.
#include <QList>
#include <QPointF>
#include <algorithm>

namespace bench {

// The window's width in pixel columns; its charts' plots are narrower.
constexpr int kChartColumns = 1000;

// The lowest and highest of `points` (in rising x) in each of `columns`
// equal columns between the first and the last x, in their order.
inline QList<QPointF> ColumnExtremes(const QList<QPointF>& points, int columns = kChartColumns) {
    QList<QPointF> kept;
    if (points.isEmpty()) return kept;
    const double from = points.front().x(), to = points.back().x();
    const double perColumn = to > from ? columns / (to - from) : 0;
    const auto columnOf = [&](qsizetype i) { return static_cast<int>((points[i].x() - from) * perColumn); };
    kept.reserve(2 * columns + 2);
    for (qsizetype i = 0; i < points.size();) {
        const int column = columnOf(i);
        qsizetype low = i, high = i;
        for (++i; i < points.size() && columnOf(i) == column; ++i) {
            if (points[i].y() < points[low].y()) low = i;
            if (points[i].y() > points[high].y()) high = i;
        }
        kept.append(points[std::min(low, high)]);
        if (low != high) kept.append(points[std::max(low, high)]);
    }
    return kept;
}

}  // namespace bench
