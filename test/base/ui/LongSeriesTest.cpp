#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "base/ui/ChartKit.h"
#include "base/ui/LongSeries.h"

namespace {

using Points = std::vector<QPointF>;

Points AsVector(const QList<QPointF>& points) { return {points.begin(), points.end()}; }

TEST(LongSeries, ColumnPointsKeepWhatTheLineDraws) {
    struct Case {
        const char* what;
        Points points;
        double from, to;
        int columns;
        Points shown;
    };
    const Case cases[] = {
        {"one point per column: every point",
         {{0, 5}, {1, 9}, {2, 1}, {3, 7}},
         0,
         4,
         4,
         {{0, 5}, {1, 9}, {2, 1}, {3, 7}}},
        {"first, highest, lowest, last of a column, in their order",
         {{0, 5}, {0.1, 9}, {0.2, 6}, {0.3, 1}, {0.4, 4}, {0.5, 3}, {1, 8}},
         0,
         2,
         2,
         {{0, 5}, {0.1, 9}, {0.3, 1}, {0.5, 3}, {1, 8}}},
        {"lowest before highest",
         {{0, 5}, {0.1, 1}, {0.2, 6}, {0.3, 9}, {0.4, 4}},
         0,
         1,
         1,
         {{0, 5}, {0.1, 1}, {0.3, 9}, {0.4, 4}}},
        {"a column's first or last point may be its extreme",
         {{0, 9}, {0.1, 5}, {0.2, 6}, {0.3, 1}},
         0,
         1,
         1,
         {{0, 9}, {0.3, 1}}},
        {"a level column keeps its ends",
         {{0, 5}, {0.1, 5}, {0.2, 5}, {0.3, 5}},
         0,
         1,
         1,
         {{0, 5}, {0.3, 5}}},
        {"one point beyond either end, none further",
         {{-3, 1}, {-2, 2}, {-1, 3}, {0, 4}, {1, 5}, {2, 6}, {3, 7}},
         -0.5,
         1.5,
         2,
         {{-1, 3}, {0, 4}, {1, 5}, {2, 6}}},
        {"the range's upper end falls into the last column",
         {{0, 1}, {0.5, 3}, {1, 2}, {2, 0}},
         0,
         1,
         1,
         {{0, 1}, {0.5, 3}, {1, 2}, {2, 0}}},
        {"nothing in the range: the neighbours carry the line across",
         {{0, 1}, {0.1, 2}, {5, 3}, {6, 4}},
         1,
         2,
         10,
         {{0.1, 2}, {5, 3}}},
        {"equal times keep their order", {{0, 1}, {0, 7}, {0, 3}, {0, 2}}, 0, 1, 1, {{0, 1}, {0, 7}, {0, 2}}},
        {"time going back: every point",
         {{0, 5}, {0.2, 9}, {0.1, 1}, {0.3, 2}},
         0,
         1,
         1,
         {{0, 5}, {0.2, 9}, {0.1, 1}, {0.3, 2}}},
        {"no columns: every point",
         {{0, 5}, {0.1, 9}, {0.2, 1}, {0.3, 2}},
         0,
         1,
         0,
         {{0, 5}, {0.1, 9}, {0.2, 1}, {0.3, 2}}},
        {"an empty range: every point",
         {{0, 5}, {0.1, 9}, {0.2, 1}, {0.3, 2}},
         1,
         1,
         10,
         {{0, 5}, {0.1, 9}, {0.2, 1}, {0.3, 2}}},
        {"nothing", {}, 0, 1, 10, {}},
    };
    for (const Case& c : cases) {
        const QList<QPointF> points(c.points.begin(), c.points.end());
        EXPECT_EQ(AsVector(chart_kit::ColumnPoints(points, c.from, c.to, c.columns)), c.shown) << c.what;
    }
}

// A sprint's jagged power over 6000 s, two points a second.
QList<QPointF> JaggedCurve(int count = 12'000) {
    QList<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.append(QPointF(i * 0.5, 400 + 300 * std::sin(i * 0.37) + (i % 7) * 11 - (i % 13) * 5));
    return points;
}

// Each pixel column holds the same lowest and highest value and the same
// first and last point whether all points are drawn or the shown ones, and
// the shown points are the whole list's in its order.
void ExpectSameColumns(const QList<QPointF>& all, const QList<QPointF>& shown, double from, double to,
                       int columns) {
    struct Column {
        int count = 0;
        double low = 0, high = 0;
        QPointF first, last;
    };
    const auto columnsOf = [&](const QList<QPointF>& points) {
        std::vector<Column> result(static_cast<size_t>(columns));
        for (const QPointF& p : points) {
            if (p.x() < from || p.x() > to) continue;
            Column& c = result[static_cast<size_t>(
                std::min(columns - 1, static_cast<int>((p.x() - from) / (to - from) * columns)))];
            c.low = c.count ? std::min(c.low, p.y()) : p.y();
            c.high = c.count ? std::max(c.high, p.y()) : p.y();
            if (!c.count) c.first = p;
            c.last = p;
            ++c.count;
        }
        return result;
    };
    const std::vector<Column> whole = columnsOf(all), drawn = columnsOf(shown);
    for (int c = 0; c < columns; ++c) {
        const Column& w = whole[static_cast<size_t>(c)];
        const Column& d = drawn[static_cast<size_t>(c)];
        ASSERT_EQ(w.count > 0, d.count > 0) << "column " << c;
        if (!w.count) continue;
        EXPECT_LE(d.count, 4) << "column " << c;
        EXPECT_LE(d.count, w.count) << "column " << c;
        EXPECT_EQ(d.low, w.low) << "column " << c;
        EXPECT_EQ(d.high, w.high) << "column " << c;
        EXPECT_EQ(d.first, w.first) << "column " << c;
        EXPECT_EQ(d.last, w.last) << "column " << c;
        if (w.count == 1) {
            EXPECT_EQ(d.count, 1) << "column " << c;
        }
    }
    qsizetype next = 0;
    for (const QPointF& p : shown) {
        while (next < all.size() && all[next] != p) ++next;
        ASSERT_LT(next, all.size()) << "a shown point out of order or not in the list: " << p.x();
        ++next;
    }
}

TEST(LongSeries, ALongCurveKeepsEveryColumnsExtremesAndEnds) {
    const QList<QPointF> all = JaggedCurve();
    for (const auto& [from, to, columns] : {std::tuple{0.0, 6000.0, 800}, std::tuple{1234.5, 1789.0, 333},
                                            std::tuple{0.0, 6000.0, 1}, std::tuple{2000.0, 2100.0, 1000}}) {
        const QList<QPointF> shown = chart_kit::ColumnPoints(all, from, to, columns);
        EXPECT_LE(shown.size(), 4 * columns + 2);
        ExpectSameColumns(all, shown, from, to, columns);
    }
}

// A chart of one series with an x and a y value axis in a view of the given width.
template <class Series>
struct LongChartOf {
    QChart* chart = new QChart;
    QValueAxis* x = new QValueAxis;
    QValueAxis* y = new QValueAxis;
    Series* series = new Series;
    std::unique_ptr<QChartView> view;

    explicit LongChartOf(int width) {
        chart->legend()->hide();
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
        y->setRange(0, 1000);
        view = std::make_unique<QChartView>(chart);
        view->resize(width, 300);
        view->show();
        Layout();
    }
    static void Layout() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }
    int Columns() const {
        return static_cast<int>(std::ceil(chart->plotArea().width() * qApp->devicePixelRatio()));
    }
    int Rows() const {
        return static_cast<int>(std::ceil(chart->plotArea().height() * qApp->devicePixelRatio()));
    }
};
using LongChart = LongChartOf<QLineSeries>;

// Two charts' pictures for a report, pixel by pixel: how many of `whole`'s
// drawn (not white) pixels there are and in how many the two differ clearly.
struct PictureDifference {
    int differing = 0;
    int drawn = 0;
};
template <class Series>
PictureDifference ComparePictures(LongChartOf<Series>& shown, LongChartOf<Series>& whole) {
    const auto picture = [](LongChartOf<Series>& chart) {
        const std::vector<std::uint8_t> png = chart_kit::ChartPicture(*chart.view, {1000, 400});
        return QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG");
    };
    const QImage a = picture(shown), b = picture(whole);
    PictureDifference difference;
    EXPECT_EQ(a.size(), b.size());
    if (a.size() != b.size()) return {1, 0};
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (b.pixel(x, y) != qRgb(255, 255, 255)) ++difference.drawn;
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64) ++difference.differing;
        }
    return difference;
}

TEST(LongSeries, ASeriesIsHandedWhatItsPlotShowsAndZoomingShowsEveryPoint) {
    LongChart chart(400);
    const QList<QPointF> all = JaggedCurve();
    chart.x->setRange(0, 6000);
    chart_kit::SetLongSeries(*chart.series, all);
    ASSERT_GT(chart.Columns(), 0);
    EXPECT_LE(chart.series->count(), 4 * chart.Columns() + 2);
    ExpectSameColumns(all, chart.series->points(), 0, 6000, chart.Columns());
    EXPECT_EQ(chart_kit::LongSeriesPoints(*chart.series), all);

    // Zoomed in until a column holds at most one point: every point of the range.
    chart.x->setRange(1000, 1100);
    const auto inRange = [&](double from, double to) {
        QList<QPointF> points;
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i].x() >= from && all[i].x() <= to) points.append(all[i]);
        points.prepend(QPointF(999.5, all[1999].y()));
        points.append(QPointF(1100.5, all[2201].y()));
        return points;
    };
    EXPECT_EQ(chart.series->points(), inRange(1000, 1100));

    // A wider plot is given more of the points, from the whole list.
    chart.x->setRange(0, 6000);
    const qsizetype narrow = chart.series->count();
    chart.view->resize(1400, 300);
    LongChart::Layout();
    EXPECT_GT(chart.series->count(), narrow);
    ExpectSameColumns(all, chart.series->points(), 0, 6000, chart.Columns());

    // Points added later join the list and are drawn at once.
    chart_kit::AppendLongSeries(*chart.series, QPointF(5999.5, 990));
    EXPECT_EQ(chart_kit::LongSeriesPoints(*chart.series).size(), all.size() + 1);
    EXPECT_EQ(chart.series->points().back(), QPointF(5999.5, 990));
}

TEST(LongSeries, AReportsPictureDrawsTheSameLineAsEveryPoint) {
    // The report draws the chart at its own size: the series must follow it
    // there, or a small window would print a coarse line.
    const QList<QPointF> all = JaggedCurve();
    LongChart shown(300), whole(300);
    for (LongChart* chart : {&shown, &whole}) chart->x->setRange(0, 6000);
    chart_kit::SetLongSeries(*shown.series, all);
    whole.series->replace(all);
    const PictureDifference difference = ComparePictures(shown, whole);
    EXPECT_LT(difference.differing, difference.drawn / 500)
        << difference.differing << " of " << difference.drawn << " drawn pixels differ";
    // And back at the window's size afterwards.
    EXPECT_LE(shown.series->count(), 4 * shown.Columns() + 2);
}

TEST(LongSeries, PixelPointsKeepTheFirstPointOnEachPixel) {
    struct Case {
        const char* what;
        Points points;
        QRectF range;  // x from left to right, y from top to bottom
        int columns, rows;
        Points shown;
    };
    const QRectF unit(QPointF(0, 0), QPointF(4, 4));
    const Case cases[] = {
        {"each point on its own pixel: every point, in order",
         {{3, 1}, {0, 0}, {1, 3}, {2, 2}},
         unit,
         4,
         4,
         {{3, 1}, {0, 0}, {1, 3}, {2, 2}}},
        {"points sharing a pixel: the first",
         {{0.1, 0.1}, {1.2, 0.3}, {0.9, 0.9}, {1.5, 0.5}, {0.2, 0.2}},
         unit,
         4,
         4,
         {{0.1, 0.1}, {1.2, 0.3}}},
        {"the same x on different rows stays apart",
         {{1, 0.5}, {1, 1.5}, {1, 2.5}, {1, 2.6}},
         unit,
         4,
         4,
         {{1, 0.5}, {1, 1.5}, {1, 2.5}}},
        {"the ranges' upper ends fall into the last pixel",
         {{4, 4}, {3.5, 3.5}, {0, 4}},
         unit,
         4,
         4,
         {{4, 4}, {0, 4}}},
        {"outside the range: not drawn, left out",
         {{-0.1, 1}, {4.1, 1}, {1, -0.1}, {1, 4.1}, {2, 2}, {qQNaN(), 1}},
         unit,
         4,
         4,
         {{2, 2}}},
        {"a range not starting at zero",
         {{10, 50}, {10.4, 59}, {10.6, 50}, {11, 100}},
         QRectF(QPointF(10, 50), QPointF(11, 100)),
         2,
         5,
         {{10, 50}, {10.6, 50}, {11, 100}}},
        {"no pixels: every point", {{0, 0}, {0, 0}, {9, 9}}, unit, 0, 4, {{0, 0}, {0, 0}, {9, 9}}},
        {"an empty range: every point",
         {{0, 0}, {0, 0}, {9, 9}},
         QRectF(QPointF(1, 0), QPointF(1, 4)),
         4,
         4,
         {{0, 0}, {0, 0}, {9, 9}}},
        {"nothing", {}, unit, 4, 4, {}},
    };
    for (const Case& c : cases) {
        const QList<QPointF> points(c.points.begin(), c.points.end());
        EXPECT_EQ(AsVector(chart_kit::PixelPoints(points, c.range, c.columns, c.rows)), c.shown) << c.what;
    }
}

// A cloud of tests: x the test's number, y its result (results repeat, as
// rounded ones do), many on the same pixels.
QList<QPointF> TestCloud(int count) {
    QList<QPointF> points;
    for (int i = 1; i <= count; ++i) points.append(QPointF(i, 25 + (i * 7 % 23) * 1.5 + (i % 3) * 0.01));
    return points;
}

// The pixels of the plot that `points` put a marker's centre on.
std::set<std::pair<int, int>> MarkerPixels(const QList<QPointF>& points,
                                           const LongChartOf<QScatterSeries>& chart) {
    const int columns = chart.Columns(), rows = chart.Rows();
    std::set<std::pair<int, int>> pixels;
    for (const QPointF& p : points) {
        if (p.x() < chart.x->min() || p.x() > chart.x->max() || p.y() < chart.y->min() ||
            p.y() > chart.y->max())
            continue;
        const auto cell = [](double at, double from, double to, int cells) {
            return std::min(cells - 1, static_cast<int>((at - from) / (to - from) * cells));
        };
        pixels.emplace(cell(p.x(), chart.x->min(), chart.x->max(), columns),
                       cell(p.y(), chart.y->min(), chart.y->max(), rows));
    }
    return pixels;
}

TEST(LongSeries, ManyMarkersAreHandedOnePointPerPixelAndZoomingShowsEach) {
    LongChartOf<QScatterSeries> chart(400);
    const QList<QPointF> all = TestCloud(20'000);
    chart.x->setRange(0.5, 20'000.5);
    chart.y->setRange(0, 80);
    chart_kit::SetManyPoints(*chart.series, all);
    const auto expectOnePerPixel = [&](const char* what) {
        SCOPED_TRACE(what);
        const QList<QPointF> shown = chart.series->points();
        const std::set<std::pair<int, int>> pixels = MarkerPixels(all, chart);
        EXPECT_EQ(static_cast<size_t>(shown.size()), pixels.size());
        EXPECT_EQ(MarkerPixels(shown, chart), pixels);
        qsizetype next = 0;
        for (const QPointF& p : shown) {
            while (next < all.size() && all[next] != p) ++next;
            ASSERT_LT(next, all.size()) << "a shown point out of order or not a test's: " << p.x();
            ++next;
        }
    };
    ASSERT_GT(chart.Columns() * chart.Rows(), 0);
    expectOnePerPixel("the whole range");
    EXPECT_LT(chart.series->count(), all.size());
    EXPECT_LE(chart.series->count(), chart.Columns() * chart.Rows());
    EXPECT_EQ(chart_kit::ManyPoints(*chart.series), all);

    // Zoomed in until no two tests share a pixel: each test of the range.
    chart.x->setRange(1000.5, 1040.5);
    EXPECT_EQ(chart.series->points(), all.mid(1000, 40));
    chart.y->setRange(40, 60);
    QList<QPointF> band;
    for (const QPointF& p : all.mid(1000, 40))
        if (p.y() >= 40 && p.y() <= 60) band.append(p);
    EXPECT_EQ(chart.series->points(), band);

    // A larger plot is given more of the points, from the whole list.
    chart.x->setRange(0.5, 20'000.5);
    chart.y->setRange(0, 80);
    const qsizetype small = chart.series->count();
    chart.view->resize(1400, 700);
    LongChart::Layout();
    EXPECT_GT(chart.series->count(), small);
    expectOnePerPixel("a larger plot");
}

TEST(LongSeries, ManyMarkersLookAsEveryPointDrawn) {
    const QList<QPointF> all = TestCloud(20'000);
    LongChartOf<QScatterSeries> shown(400), whole(400);
    for (auto* chart : {&shown, &whole}) {
        chart->series->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        chart->series->setMarkerSize(9);
        chart->x->setRange(0.5, 20'000.5);
        chart->y->setRange(0, 80);
    }
    chart_kit::SetManyPoints(*shown.series, all);
    whole.series->replace(all);
    const PictureDifference difference = ComparePictures(shown, whole);
    EXPECT_LT(difference.differing, difference.drawn / 500)
        << difference.differing << " of " << difference.drawn << " drawn pixels differ";
}

}  // namespace
