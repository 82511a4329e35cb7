#pragma once
// Long line series (a sprint's every pulse, hours of samples) on a chart: Qt
// Charts maps and strokes every point it holds on every layout and paint, so
// a series is handed only the few points per pixel column that draw the same
// line, and the whole list is kept beside it to be drawn again in detail when
// the chart zooms or grows.
//
// Many markers (a group's thousands of tests) likewise: Qt Charts keeps a
// graphics item for every point of a scatter series, so a scatter series is
// handed one point per pixel its markers sit on.
#include <QList>
#include <QPointF>
#include <QRectF>

class QLineSeries;
class QScatterSeries;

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

// The points of `points` whose markers a plot of `columns` x `rows` pixels
// over `range` (x from left to right, y from top to bottom) shows: the first
// point on each pixel, in their order, so where no two points share a pixel
// every point in the range is kept. A point outside the range is not drawn and
// is left out; without pixels or a range every point is kept.
QList<QPointF> PixelPoints(const QList<QPointF>& points, const QRectF& range, int columns, int rows);

// Has `series` draw `points` through PixelPoints over its chart's plot area and
// its axes' ranges, redone whenever they change. The series is on its chart,
// attached to its value axes, before the first call.
void SetManyPoints(QScatterSeries& series, QList<QPointF> points);
// Every point SetManyPoints gave `series` (its own points when it never had any).
QList<QPointF> ManyPoints(const QScatterSeries& series);

}  // namespace chart_kit
