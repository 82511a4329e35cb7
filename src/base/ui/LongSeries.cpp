#include "base/ui/LongSeries.h"

#include <QAbstractAxis>
#include <QChart>
#include <QGuiApplication>
#include <QLineSeries>
#include <QPointer>
#include <QScreen>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace chart_kit {

QList<QPointF> ColumnPoints(const QList<QPointF>& points, double from, double to, int columns) {
    const auto byX = [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); };
    if (columns <= 0 || !(to > from) || points.size() <= 2 ||
        !std::is_sorted(points.begin(), points.end(), byX))
        return points;
    const qsizetype first =
        std::lower_bound(points.begin(), points.end(), QPointF(from, 0), byX) - points.begin();
    const qsizetype end =
        std::upper_bound(points.begin(), points.end(), QPointF(to, 0), byX) - points.begin();
    const double span = to - from;
    const auto column = [&](double x) {
        return std::min(columns - 1, static_cast<int>((x - from) / span * columns));
    };
    QList<QPointF> shown;
    shown.reserve(std::min(points.size(), 4 * static_cast<qsizetype>(columns) + 2));
    if (first > 0) shown.append(points[first - 1]);
    for (qsizetype i = first; i < end;) {
        const int c = column(points[i].x());
        qsizetype last = i, low = i, high = i;
        while (last + 1 < end && column(points[last + 1].x()) == c) {
            ++last;
            if (points[last].y() < points[low].y()) low = last;
            if (points[last].y() > points[high].y()) high = last;
        }
        qsizetype kept[] = {i, low, high, last};
        std::sort(std::begin(kept), std::end(kept));
        for (qsizetype k = 0; k < 4; ++k)
            if (k == 0 || kept[k] != kept[k - 1]) shown.append(points[kept[k]]);
        i = last + 1;
    }
    if (end < points.size()) shown.append(points[end]);
    return shown;
}

namespace {

constexpr const char* kLongSeriesKeeper = "LongSeriesKeeper";

// Holds a series' whole list and hands the series what its plot shows,
// following the chart and the x axis the series is on.
class LongSeriesKeeper : public QObject {
public:
    explicit LongSeriesKeeper(QLineSeries& series) : QObject(&series), series_(series) {
        setObjectName(kLongSeriesKeeper);
    }

    QList<QPointF> points;

    void Show() {
        Follow();
        if (!chart_ || !axis_) {
            series_.replace(points);
            return;
        }
        const QList<QPointF> shown = ColumnPoints(points, axis_->min(), axis_->max(), Columns());
        // A layout reports the plot area and the axis range in turn; the second
        // report must not make the chart map the same points again.
        if (shown != series_.points()) series_.replace(shown);
    }

private:
    int Columns() const {
        // Device pixels: a high-density screen draws finer than the layout's units.
        const double ratio = qApp ? qApp->devicePixelRatio() : 1.0;
        double width = chart_->plotArea().width();
        // Before its first layout a chart can be no wider than the screen.
        if (!(width > 0)) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            width = screen ? screen->geometry().width() : 1920;
        }
        return static_cast<int>(std::ceil(width * ratio));
    }

    void Follow() {
        QChart* chart = series_.chart();
        if (chart != chart_) {
            QObject::disconnect(plotConnection_);
            chart_ = chart;
            if (chart) plotConnection_ = connect(chart, &QChart::plotAreaChanged, this, [this] { Show(); });
        }
        QValueAxis* axis = nullptr;
        for (QAbstractAxis* attached : series_.attachedAxes())
            if (attached->orientation() == Qt::Horizontal) axis = qobject_cast<QValueAxis*>(attached);
        if (axis != axis_) {
            QObject::disconnect(rangeConnection_);
            axis_ = axis;
            if (axis) rangeConnection_ = connect(axis, &QValueAxis::rangeChanged, this, [this] { Show(); });
        }
    }

    QLineSeries& series_;
    QPointer<QChart> chart_;
    QPointer<QValueAxis> axis_;
    QMetaObject::Connection plotConnection_;
    QMetaObject::Connection rangeConnection_;
};

LongSeriesKeeper* KeeperOf(const QLineSeries& series) {
    // Only the keeper takes its name among a series' children.
    return static_cast<LongSeriesKeeper*>(
        series.findChild<QObject*>(kLongSeriesKeeper, Qt::FindDirectChildrenOnly));
}

LongSeriesKeeper& KeeperFor(QLineSeries& series) {
    LongSeriesKeeper* keeper = KeeperOf(series);
    return keeper ? *keeper : *new LongSeriesKeeper(series);
}

}  // namespace

void SetLongSeries(QLineSeries& series, QList<QPointF> points) {
    LongSeriesKeeper& keeper = KeeperFor(series);
    keeper.points = std::move(points);
    keeper.Show();
}

void AppendLongSeries(QLineSeries& series, QPointF point) {
    LongSeriesKeeper& keeper = KeeperFor(series);
    keeper.points.append(point);
    keeper.Show();
}

QList<QPointF> LongSeriesPoints(const QLineSeries& series) {
    const LongSeriesKeeper* keeper = KeeperOf(series);
    return keeper ? keeper->points : series.points();
}

}  // namespace chart_kit
