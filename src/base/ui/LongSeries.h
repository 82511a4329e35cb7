#pragma once
// Long line series (a sprint's every pulse, hours of samples) on a chart: Qt
// Charts maps and strokes every point it holds on every layout and paint, so
// a series is handed only the few points per pixel column that draw the same
// line, and the whole list is kept beside it to be drawn again in detail when
// the chart zooms or grows.
#include <QList>
#include <QPointF>

class QLineSeries;

namespace chart_kit {

// The points of `points` that draw the same line over `columns` pixel columns
// spanning x from `from` to `to`: of each column's points its first, lowest,
// highest and last, in their order, so a column holding one or two points
// keeps them all. The nearest point beyond either end is kept, so the line
// runs on to the plot's edge. Points whose x does not rise (never a time
// series) are all kept, as is everything without columns or a range.
QList<QPointF> ColumnPoints(const QList<QPointF>& points, double from, double to, int columns);

// Has `series` draw `points` (in rising x) through ColumnPoints over its
// chart's plot area and its x axis' range, redone whenever either changes (a
// zoom, a resize, a report's picture). The series is on its chart, attached
// to its value axes, before the first call.
void SetLongSeries(QLineSeries& series, QList<QPointF> points);
// Adds a point at the end of what SetLongSeries gave `series`.
void AppendLongSeries(QLineSeries& series, QPointF point);
// What `series` draws: every point SetLongSeries and AppendLongSeries gave it
// (its own points when it never had any from them).
QList<QPointF> LongSeriesPoints(const QLineSeries& series);

}  // namespace chart_kit
