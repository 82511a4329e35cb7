#pragma once
// A line series of the test windows' charts, named after its component.
#include <QColor>
#include <QLineSeries>
#include <QPen>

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
