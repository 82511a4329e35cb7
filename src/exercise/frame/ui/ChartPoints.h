#pragma once
// The points a window worked out without Qt, as a chart series takes them.
#include <QList>
#include <QPointF>
#include <vector>

#include "exercise/frame/AnalyzeFrame.h"

inline QList<QPointF> ChartPointList(const std::vector<analyze_frame::ChartPoint>& points) {
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(points.size()));
    for (const auto& p : points) list.append(QPointF(p.x, p.y));
    return list;
}
