/*
 * Thins long point lists to what a plot can show and does so again as the chart changes. A keeper
 * object, a child of the series, holds the whole list; the public setters find or create it,
 * change its list and call Show. Show first connects to the current chart and axes, then passes
 * the list through ColumnPoints or PixelPoints and gives the series the result. Plot area and axis
 * range signals lead back to Show, so the series' own points are only a view that may be replaced.
 */
#include "base/ui/LongSeries.h"

#include <QAbstractAxis>
#include <QChart>
#include <QGuiApplication>
#include <QLineSeries>
#include <QPointer>
#include <QScatterSeries>
#include <QScreen>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_set>

namespace chart_kit {

QList<QPointF> ColumnPoints(const QList<QPointF>& points, double from, double to, int columns) {
    const auto byX = [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); };
    // The searches below need rising x; equal x values pass. Writing the range test as !(to >
    // from) also turns away NaN.
    if (columns <= 0 || !(to > from) || points.size() <= 2 ||
        !std::is_sorted(points.begin(), points.end(), byX))
        return points;
    // Both searches compare x only, so the 0 given as y has no effect. Points lying exactly on
    // from or to fall inside [first, end).
    const qsizetype first =
        std::lower_bound(points.begin(), points.end(), QPointF(from, 0), byX) - points.begin();
    const qsizetype end =
        std::upper_bound(points.begin(), points.end(), QPointF(to, 0), byX) - points.begin();
    const double span = to - from;
    const auto column = [&](double x) {
        // With from 0, to 10 and 5 columns, x = 3 gives 1.5 and so column 1. x = 10 gives 5, one
        // past the end, which min brings back to column 4.
        return std::min(columns - 1, static_cast<int>((x - from) / span * columns));
    };
    QList<QPointF> shown;
    // Room for four points in each column and one neighbour beyond either end.
    shown.reserve(std::min(points.size(), 4 * static_cast<qsizetype>(columns) + 2));
    if (first > 0) shown.append(points[first - 1]);
    for (qsizetype i = first; i < end;) {
        const int c = column(points[i].x());
        qsizetype last = i, low = i, high = i;
        // As x rises, the points of a column stand next to each other, so one pass finds its run.
        // The strict comparisons below keep the earliest of equal lows or highs.
        while (last + 1 < end && column(points[last + 1].x()) == c) {
            ++last;
            if (points[last].y() < points[low].y()) low = last;
            if (points[last].y() > points[high].y()) high = last;
        }
        // These are indices, so sorting them restores the order of the line, and repeats become
        // neighbours. First 5, low 7, high 5 and last 9 sort to 5, 5, 7, 9 and add points 5, 7 and
        // 9.
        qsizetype kept[] = {i, low, high, last};
        std::sort(std::begin(kept), std::end(kept));
        for (qsizetype k = 0; k < 4; ++k)
            if (k == 0 || kept[k] != kept[k - 1]) shown.append(points[kept[k]]);
        i = last + 1;
    }
    if (end < points.size()) shown.append(points[end]);
    return shown;
}

QList<QPointF> PixelPoints(const QList<QPointF>& points, const QRectF& range, int columns, int rows) {
    const double width = range.right() - range.left();
    const double height = range.bottom() - range.top();
    if (columns <= 0 || rows <= 0 || !(width > 0) || !(height > 0)) return points;
    const auto cell = [](double at, double from, double span, int cells) {
        return std::min(cells - 1, static_cast<int>((at - from) / span * cells));
    };
    std::unordered_set<long long> taken;
    // There can be no more taken pixels than points or pixels, whichever is fewer; the product is
    // formed in long long so that it cannot overflow an int.
    taken.reserve(
        static_cast<size_t>(std::min<long long>(points.size(), static_cast<long long>(columns) * rows)));
    QList<QPointF> shown;
    for (const QPointF& p : points) {
        // Also what NaN fails.
        if (!(p.x() >= range.left() && p.x() <= range.right() && p.y() >= range.top() &&
              p.y() <= range.bottom()))
            continue;
        // Numbers the pixels row by row: with 100 columns, row 2 and column 5 give 205. Each pixel
        // has its own number, so insert succeeds only for the first point on it.
        const long long at = static_cast<long long>(cell(p.y(), range.top(), height, rows)) * columns +
                             cell(p.x(), range.left(), width, columns);
        if (taken.insert(at).second) shown.append(p);
    }
    return shown;
}

namespace {

constexpr const char* kLongSeriesKeeper = "LongSeriesKeeper";

// How a keeper thins its series: along x only (a line), or over the plot's pixels (markers).
enum class Thinning { Columns, Pixels };

// Holds a series' whole list and hands the series what its plot shows,
// following the chart and the axes the series is on.
class LongSeriesKeeper : public QObject {
public:
    // The series is the parent, so it deletes the keeper, and the name set here is how KeeperOf
    // finds it again.
    LongSeriesKeeper(QXYSeries& series, Thinning thinning)
        : QObject(&series), series_(series), thinning_(thinning) {
        setObjectName(kLongSeriesKeeper);
    }

    QList<QPointF> points;

    // Runs after each change of the list and from the chart and axis signals. Without a chart or a
    // needed value axis there is no range to thin by, so the series gets the whole list.
    void Show() {
        Follow();
        if (!chart_ || !xAxis_ || (thinning_ == Thinning::Pixels && !yAxis_)) {
            series_.replace(points);
            return;
        }
        // Markers made for a guessed plot, then dropped at the first layout, would cost
        // their making and unmaking; a plot not laid out yet shows none of them anyway.
        if (thinning_ == Thinning::Pixels && chart_->plotArea().isEmpty()) {
            if (!series_.points().isEmpty()) series_.clear();
            return;
        }
        const QSize pixels = Pixels();
        const QList<QPointF> shown = thinning_ == Thinning::Columns
                                         ? ColumnPoints(points, xAxis_->min(), xAxis_->max(), pixels.width())
                                         : PixelPoints(points,
                                                       QRectF(QPointF(xAxis_->min(), yAxis_->min()),
                                                              QPointF(xAxis_->max(), yAxis_->max())),
                                                       pixels.width(), pixels.height());
        // A layout reports the plot area and the axis range in turn; the second
        // report must not make the chart map the same points again.
        if (shown != series_.points()) series_.replace(shown);
    }

private:
    QSize Pixels() const {
        // Device pixels: a high-density screen draws finer than the layout's units.
        const double ratio = qApp ? qApp->devicePixelRatio() : 1.0;
        QSizeF size = chart_->plotArea().size();
        // Before its first layout a chart can be no larger than the screen.
        if (!(size.width() > 0) || !(size.height() > 0)) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            size = screen ? QSizeF(screen->geometry().size()) : QSizeF(1920, 1200);
        }
        // Rounds up, so a partly covered pixel at the edge counts and a tiny plot still has at
        // least one column and row.
        return {static_cast<int>(std::ceil(size.width() * ratio)),
                static_cast<int>(std::ceil(size.height() * ratio))};
    }

    // Connects to whatever the series is on now. It is called only from Show, so a move to another
    // chart or axis is noticed at the next Show and not by itself.
    void Follow() {
        QChart* chart = series_.chart();
        if (chart != chart_) {
            QObject::disconnect(plotConnection_);
            chart_ = chart;
            if (chart) plotConnection_ = connect(chart, &QChart::plotAreaChanged, this, [this] { Show(); });
        }
        QValueAxis* x = nullptr;
        QValueAxis* y = nullptr;
        // An axis that is not a QValueAxis casts to null and is treated as missing.
        for (QAbstractAxis* attached : series_.attachedAxes())
            (attached->orientation() == Qt::Horizontal ? x : y) = qobject_cast<QValueAxis*>(attached);
        FollowAxis(xAxis_, x, xConnection_);
        // A line's columns do not depend on the y range.
        if (thinning_ == Thinning::Pixels) FollowAxis(yAxis_, y, yConnection_);
    }

    // The old connection is cut before the new one is made, so a replaced axis no longer triggers
    // Show. QPointer turns null when the followed axis is deleted, so Show does not read a dead
    // axis.
    void FollowAxis(QPointer<QValueAxis>& followed, QValueAxis* axis, QMetaObject::Connection& connection) {
        if (axis == followed) return;
        QObject::disconnect(connection);
        followed = axis;
        if (axis) connection = connect(axis, &QValueAxis::rangeChanged, this, [this] { Show(); });
    }

    QXYSeries& series_;
    const Thinning thinning_;
    QPointer<QChart> chart_;
    QPointer<QValueAxis> xAxis_;
    QPointer<QValueAxis> yAxis_;
    QMetaObject::Connection plotConnection_;
    QMetaObject::Connection xConnection_;
    QMetaObject::Connection yConnection_;
};

LongSeriesKeeper* KeeperOf(const QXYSeries& series) {
    // Only the keeper takes its name among a series' children.
    return static_cast<LongSeriesKeeper*>(
        series.findChild<QObject*>(kLongSeriesKeeper, Qt::FindDirectChildrenOnly));
}

// The thinning counts only when the keeper is created. Each series type passes the same value
// throughout: Columns for lines, Pixels for scatter series.
LongSeriesKeeper& KeeperFor(QXYSeries& series, Thinning thinning) {
    LongSeriesKeeper* keeper = KeeperOf(series);
    return keeper ? *keeper : *new LongSeriesKeeper(series, thinning);
}

}  // namespace

void SetLongSeries(QLineSeries& series, QList<QPointF> points) {
    LongSeriesKeeper& keeper = KeeperFor(series, Thinning::Columns);
    keeper.points = std::move(points);
    keeper.Show();
}

// Thins the whole list again for each point. A point with a smaller x than the one before it makes
// ColumnPoints return the list unthinned.
void AppendLongSeries(QLineSeries& series, QPointF point) {
    LongSeriesKeeper& keeper = KeeperFor(series, Thinning::Columns);
    keeper.points.append(point);
    keeper.Show();
}

QList<QPointF> LongSeriesPoints(const QLineSeries& series) {
    const LongSeriesKeeper* keeper = KeeperOf(series);
    return keeper ? keeper->points : series.points();
}

void SetManyPoints(QScatterSeries& series, QList<QPointF> points) {
    LongSeriesKeeper& keeper = KeeperFor(series, Thinning::Pixels);
    keeper.points = std::move(points);
    keeper.Show();
}

// Reads the keeper's list first, because the series itself may hold only the thinned points, or
// none before the first layout.
QList<QPointF> ManyPoints(const QScatterSeries& series) {
    const LongSeriesKeeper* keeper = KeeperOf(series);
    return keeper ? keeper->points : series.points();
}

}  // namespace chart_kit
