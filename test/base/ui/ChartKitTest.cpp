#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <string>
#include <vector>

#include "base/ui/ChartKit.h"

namespace {

std::vector<QPointF> AsVector(const QList<QPointF>& points) { return {points.begin(), points.end()}; }

TEST(ChartKit, StairsHoldEachValueUntilTheNextPoint) {
    struct Case {
        const char* what;
        std::vector<ChartPoint> points;
        std::vector<QPointF> stairs;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one point", {{0, 50}}, {QPointF(0, 50)}},
        {"a level value adds no corner", {{0, 50}, {60, 50}}, {QPointF(0, 50), QPointF(60, 50)}},
        {"up and down",
         {{0, 50}, {60, 75}, {120, 25}},
         {QPointF(0, 50), QPointF(60, 50), QPointF(60, 75), QPointF(120, 75), QPointF(120, 25)}},
    };
    for (const Case& c : cases) EXPECT_EQ(AsVector(chart_kit::Stairs(c.points)), c.stairs) << c.what;
}

TEST(ChartKit, PointsGoBetweenTheCoreAndASeriesUnchanged) {
    const std::vector<ChartPoint> core{{0, 1.5}, {2, -3}, {4.25, 7}};
    const QList<QPointF> series = chart_kit::ChartPoints(core);
    EXPECT_EQ(AsVector(series), (std::vector<QPointF>{{0, 1.5}, {2, -3}, {4.25, 7}}));
    const std::vector<ChartPoint> back = chart_kit::CorePoints(series);
    ASSERT_EQ(back.size(), core.size());
    for (size_t i = 0; i < core.size(); ++i) {
        EXPECT_EQ(back[i].x, core[i].x);
        EXPECT_EQ(back[i].y, core[i].y);
    }
}

TEST(ChartKit, MinuteAxisIsRelabelledAtEveryMinute) {
    const chart_kit::TimeChart parts = chart_kit::MakeTimeChart();
    QChartView view(parts.chart);
    view.resize(800, 400);
    QCategoryAxis& axis = *parts.bottom;
    const auto minutes = [](double seconds) { return std::to_string(static_cast<int>(seconds) / 60); };
    chart_kit::SetMinuteAxis(*parts.chart, axis, 150, minutes);
    EXPECT_EQ(axis.categoriesLabels(), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(axis.endValue("2"), 120);
    EXPECT_EQ(axis.max(), 150);
    // A second labelling replaces the first; an empty test still shows a range.
    chart_kit::SetMinuteAxis(*parts.chart, axis, 0, minutes);
    EXPECT_EQ(axis.categoriesLabels(), (QStringList{"0"}));
    EXPECT_EQ(axis.min(), 0);
    EXPECT_EQ(axis.max(), 1);
}

TEST(ChartKit, PictureSizeKeepsTheBoxsAspect) {
    EXPECT_EQ(chart_kit::PictureSizeFor(180, 90), QSize(1000, 500));
    EXPECT_EQ(chart_kit::PictureSizeFor(0, 90), QSize(1000, 750)) << "a box without width";
}

TEST(ChartKit, AChartIsDrawnOnWhiteAtThePictureSizeAndLeftAsItWas) {
    const chart_kit::TimeChart parts = chart_kit::MakeTimeChart();
    QLineSeries* series = chart_kit::MakeLineSeries("HeartRateSeries", Qt::red);
    series->append(0, 100);
    series->append(60, 150);
    parts.Add(series);
    parts.left->setRange(0, 200);
    parts.chart->setBackgroundBrush(Qt::darkGray);
    QChartView* view = chart_kit::MakeChartView(parts.chart, nullptr, "AnalyzeChart", {320, 220}, false);
    view->resize(400, 300);
    view->show();
    const QRectF before = parts.chart->geometry();

    const std::vector<std::uint8_t> png = chart_kit::ChartPicture(*view, {600, 300});
    const QImage picture = QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(600, 300));
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(parts.chart->geometry(), before);
    EXPECT_EQ(parts.chart->backgroundBrush().color(), QColor(Qt::darkGray));
    EXPECT_EQ(series->attachedAxes().size(), 2);
    EXPECT_EQ(view->objectName(), "AnalyzeChart");
    delete view;
}

}  // namespace

TEST(ChartKit, AValueChartsSeriesLiesOverItsTitledAxes) {
    QChartView view(chart_kit::MakeValueChart("PowerChart", "Time [s]", "Power [W]"));
    QValueAxis* time = chart_kit::ValueAxis(view, Qt::Horizontal);
    QValueAxis* power = chart_kit::ValueAxis(view, Qt::Vertical);
    ASSERT_TRUE(time && power);
    EXPECT_EQ(view.chart()->objectName(), "PowerChart");
    EXPECT_EQ(time->titleText(), "Time [s]");
    EXPECT_EQ(power->titleText(), "Power [W]");

    QScatterSeries* points = chart_kit::MakeScatterSeries("PP", Qt::red, 9);
    chart_kit::AddSeries(view, points);
    EXPECT_EQ(points->attachedAxes(), (QList<QAbstractAxis*>{time, power}));
    EXPECT_EQ(points->name(), "PP");
    EXPECT_EQ(points->color(), QColor(Qt::red));

    chart_kit::SetRange(*power, {-40, 1960});
    chart_kit::SetTickStep(*time, 5);
    EXPECT_EQ(power->min(), -40);
    EXPECT_EQ(power->max(), 1960);
    EXPECT_EQ(time->tickType(), QValueAxis::TicksDynamic);
    EXPECT_EQ(time->tickInterval(), 5);
    EXPECT_EQ(time->tickAnchor(), 0);
}
