#pragma once
// A line series of the test windows' charts, named after its component, and
// the points a core computation gives for a series.
#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QChart>
#include <QColor>
#include <QLineSeries>
#include <QPen>
#include <string>
#include <vector>

#include "exercise/frame/AnalyzeFrame.h"

// Adds `series` to `chart` on its axes `x` and `y`; the series draw in the order they are added.
inline void AddSeriesOnAxes(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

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

// A line through `points` that shows `label` at point `labelled` only (the
// maximal-heart-rate lines of the run windows).
inline void AddLine(QLineSeries* series, const std::vector<QPointF>& points, int labelled,
                    const std::string& label) {
    series->clear();
    series->append(QList<QPointF>(points.begin(), points.end()));
    series->setPointLabelsFormat(QString::fromStdString(label));
    series->setPointLabelsVisible(true);
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
        series->setPointConfiguration(i, QXYSeries::PointConfiguration::LabelVisibility, i == labelled);
}

inline QList<QPointF> ChartPoints(const std::vector<analyze_frame::ChartPoint>& points) {
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(points.size()));
    for (const auto& p : points) list.append(QPointF(p.x, p.y));
    return list;
}
