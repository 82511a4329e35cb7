#pragma once
// What the windows' charts share: the chart of a window's analysis over time
// with its three axes, attaching a series to a pair of axes, the chart view,
// line series named after their component, the points of a core computation
// as a series, the minute labels of a time axis, and a chart drawn as a PNG
// picture on white for a report.
#include <QColor>
#include <QList>
#include <QPointF>
#include <QSize>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/ChartPoint.h"
#include "base/ChartRange.h"

class QAbstractAxis;
class QAbstractSeries;
class QCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class QWidget;

namespace chart_kit {

// A chart over time: legend at the bottom, a white plot area, the time axis
// below (a category axis, labelled by the window) and whole-number value axes
// left and right, all added to the chart.
struct TimeChart {
    QChart* chart;
    QCategoryAxis* bottom;
    QValueAxis* left;
    QValueAxis* right;
    // Adds `series` over the time axis and the left or the right axis.
    void Add(QAbstractSeries* series, bool onRightAxis = false) const;
};
TimeChart MakeTimeChart();

// Adds `series` to `chart` and attaches it to `x` and `y` (axes of the chart).
void AddSeries(QChart& chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y);

// The view `name` of `chart` in `parent`, antialiased, at least `minimum` in
// size; a zoomable one gets the shared chart cursors (rubber band, cross-hair).
QChartView* MakeChartView(QChart* chart, QWidget* parent, const char* name, QSize minimum,
                          bool zoomable = true);

// Keeps `view` at least as wide as its chart's legend needs to show every
// visible entry whole (the chart shortens entries with "..." otherwise), on
// top of the view's own minimum, whenever its font changes or it is shown.
// MakeChartView does this for its views.
void KeepLegendWhole(QChartView& view);

// A value axis from 0 to `maximum` with a labelled whole-number tick every
// `step`, whatever the chart's size.
QValueAxis* MakeFixedValueAxis(double maximum, double step);

// A line series named `name` (object and legend name) in `colour`.
QLineSeries* MakeLineSeries(const char* name, const QColor& colour, Qt::PenStyle style = Qt::SolidLine,
                            int width = 2);

// Sets `series` to a line through `points` that shows `label` at point
// `labelled` only (the maximal-heart-rate lines of the run windows).
void AddLine(QLineSeries* series, const std::vector<QPointF>& points, int labelled, const std::string& label);

// The points as a series' points.
QList<QPointF> ChartPoints(const std::vector<ChartPoint>& points);
// A series' points as the core computes with them.
std::vector<ChartPoint> CorePoints(const QList<QPointF>& points);
// The points as stairs: each value holds until the next point's x, where it
// rises or falls straight.
QList<QPointF> Stairs(const std::vector<ChartPoint>& points);

// Sets `axis`, a time axis of `chart`, to show 0 .. maximum (at least 1),
// labelled in whole minutes with `label`'s text of the second at the readable
// step of minute_axis::KeepReadable.
void SetMinuteAxis(QChart& chart, QCategoryAxis& axis, double maximum,
                   std::function<std::string(double seconds)> label);

// `view`'s chart drawn on a white background as PNG bytes of `size` pixels:
// the chart is laid out at that size for the drawing and put back after it.
std::vector<std::uint8_t> ChartPicture(QChartView& view, QSize size = {1000, 750});
// The pixels to draw a chart at for a report picture box of `width` × `height`
// (any unit): 1000 wide at the box's aspect, 4:3 for a box without width.
QSize PictureSizeFor(double width, double height);

// The charts of values over values (the anaerobic windows'): a chart named
// `name` with a value axis titled `bottomTitle` below and one titled
// `leftTitle` at the left.
QChart* MakeValueChart(const char* name, const QString& bottomTitle, const QString& leftTitle);
// The first axis of `view`'s chart along `orientation` as a value axis; null without one.
QValueAxis* ValueAxis(const QChartView& view, Qt::Orientation orientation);
// Adds `series` to `view`'s chart over its first horizontal and vertical axes.
void AddSeries(QChartView& view, QAbstractSeries* series);
void SetRange(QValueAxis& axis, const ChartRange& range);
// A labelled tick on `axis` at every `step` from 0, whatever the chart's size.
void SetTickStep(QValueAxis& axis, double step);
// A point series named `name` (object and legend name) of `colour` markers.
QScatterSeries* MakeScatterSeries(const char* name, const QColor& colour, double markerSize);

}  // namespace chart_kit
