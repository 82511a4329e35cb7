#pragma once
// A line series of the test windows' charts, named after its component, and
// the points a core computation gives for a series.
#include <QColor>
#include <QLineSeries>
#include <QPen>
#include <vector>

#include "exercise/frame/AnalyzeFrame.h"

inline QLineSeries* MakeLineSeries(const char* name, const QColor& colour, Qt::PenStyle style = Qt::SolidLine,
                                   int width = 2) {
    auto* series = new QLineSeries;
    series->setObjectName(name);
    series->setName(name);
    QPen pen(colour);
    pen.setWidth(width);
    pen.setStyle(style);
    series->setPen(pen);
    return series;
}

inline QList<QPointF> ChartPoints(const std::vector<analyze_frame::ChartPoint>& points) {
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(points.size()));
    for (const auto& p : points) list.append(QPointF(p.x, p.y));
    return list;
}
