#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "base/ui/LongSeries.h"
#include "compare/ComparisonView.h"
#include "compare/ui/CompareChart.h"
#include "support/ui/ValueAxisLines.h"
#include "support/ui/WidgetShots.h"

namespace {

// `tests` points, one per test number, as a comparison of that many rows draws them.
comparison_view::ChartData CompareChartTestPoints(int tests) {
    comparison_view::ChartData data;
    for (int i = 1; i <= tests; ++i) data.points.push_back({static_cast<double>(i), 30.0 + i % 20, i % 8});
    data.selected = data.points.front();
    data.average = 40;
    data.leftMaximum = 60;
    data.bottomMaximum = tests + 0.5;
    return data;
}

struct CompareChartBottomLabel {
    int number;
    double centre;
    double width;  // of the text as drawn
};

// The test numbers the bottom axis shows, left to right: the text items below the plot area.
std::vector<CompareChartBottomLabel> BottomLabels(CompareChart& chart) {
    std::vector<CompareChartBottomLabel> labels;
    const auto* view = chart.findChild<QChartView*>();
    const QRectF plot = chart.Chart()->plotArea();
    for (const QGraphicsItem* item : view->scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (!text || !text->isVisible()) continue;
        const QRectF box = text->sceneBoundingRect();
        bool isNumber = false;
        const int number = text->toPlainText().toInt(&isNumber);
        if (!isNumber || box.top() < plot.bottom()) continue;
        labels.push_back(
            {number, box.center().x(), QFontMetricsF(text->font()).horizontalAdvance(text->toPlainText())});
    }
    std::sort(labels.begin(), labels.end(),
              [](const CompareChartBottomLabel& a, const CompareChartBottomLabel& b) {
                  return a.centre < b.centre;
              });
    return labels;
}

TEST(CompareChart, TestNumbersStayReadableHoweverManyTests) {
    struct Case {
        int tests;
        double expectedStep;  // 0: wider than one test, whatever fits
    };
    const Case cases[] = {
        {5, 1},  // a person's few tests keep a label each
        {300, 0},
        {1483, 0},  // a clinic's group
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tests) + " tests");
        CompareChart chart;
        chart.Draw(CompareChartTestPoints(c.tests));
        // Nothing drawn shortened, at either font size a user may pick.
        for (const auto& shot :
             widget_shots::ShootAtFontSizes(chart, "compare-chart-" + std::to_string(c.tests), {681, 435}))
            EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
        chart.resize(681, 435);
        for (int round = 0; round < 4; ++round) QApplication::processEvents();

        const double step = chart.BottomAxis()->tickInterval();
        if (c.expectedStep > 0) {
            EXPECT_DOUBLE_EQ(step, c.expectedStep);
        } else {
            EXPECT_GT(step, 1);
        }
        const std::vector<CompareChartBottomLabel> labels = BottomLabels(chart);
        ASSERT_GE(labels.size(), 2u);
        EXPECT_EQ(labels.front().number, 1) << "the first test is always labelled";
        for (size_t i = 1; i < labels.size(); ++i) {
            EXPECT_DOUBLE_EQ(labels[i].number - labels[i - 1].number, step);
            EXPECT_GE(labels[i].centre - labels[i - 1].centre, (labels[i].width + labels[i - 1].width) / 2)
                << labels[i - 1].number << " and " << labels[i].number << " overlap";
        }
        EXPECT_LE(labels.back().number, c.tests);
    }
}

TEST(CompareChart, ARedrawWithFewTestsReturnsToALabelPerTest) {
    CompareChart chart;
    chart.resize(681, 435);
    chart.show();
    chart.Draw(CompareChartTestPoints(1483));
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
    EXPECT_GT(chart.BottomAxis()->tickInterval(), 1);
    // Removing rows redraws the same chart with fewer points.
    chart.Draw(CompareChartTestPoints(4));
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
    EXPECT_DOUBLE_EQ(chart.BottomAxis()->tickInterval(), 1);
    EXPECT_EQ(BottomLabels(chart).size(), 4u);
}

// The labels of the chart's value axis, each of which must read as its line's value.
std::vector<std::string> CompareChartValueLabels(CompareChart& chart) {
    std::vector<std::string> labels;
    for (const value_axis_lines::Line& line : value_axis_lines::LinesOf(*chart.LeftAxis())) {
        bool isNumber = false;
        EXPECT_EQ(line.label.toDouble(&isNumber), line.value) << line.label.toStdString();
        EXPECT_TRUE(isNumber) << line.label.toStdString();
        labels.push_back(line.label.toStdString());
    }
    return labels;
}

// Labels too tall for five lines on the chart's height widen the value axis's
// step as the test numbers' does, every label still its line's value; a
// redraw of the same values (a click) keeps the widened step, and new values
// bring their own step.
TEST(CompareChart, ValueLabelsStayTheValuesOfTheirLinesWhenWidened) {
    CompareChart chart;
    chart.resize(681, 435);
    chart.show();
    comparison_view::ChartData data = CompareChartTestPoints(5);
    data.leftMaximum = 99;
    data.leftStep = 20;
    chart.Draw(data);
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
    EXPECT_EQ(CompareChartValueLabels(chart), (std::vector<std::string>{"0", "20", "40", "60", "80"}));

    const QFont design = chart.LeftAxis()->labelsFont();
    QFont large = design;
    large.setPixelSize(static_cast<int>(chart.Chart()->plotArea().height() / 4));
    chart.LeftAxis()->setLabelsFont(large);
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
    const double widened = chart.LeftAxis()->tickInterval();
    EXPECT_GT(widened, 20);
    EXPECT_EQ(std::fmod(widened, 20), 0);
    std::vector<std::string> labels = CompareChartValueLabels(chart);
    EXPECT_EQ(labels.front(), "0");
    EXPECT_LT(labels.size(), 5u);
    chart.Draw(data);
    EXPECT_EQ(chart.LeftAxis()->tickInterval(), widened);

    chart.LeftAxis()->setLabelsFont(design);
    data.leftMaximum = 2.808;
    data.leftStep = 1;
    chart.Draw(data);
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
    EXPECT_EQ(CompareChartValueLabels(chart), (std::vector<std::string>{"0", "1", "2"}));
}

// The plot's pixels that `points` put a marker's centre on, as (column, row).
std::set<std::pair<int, int>> CompareChartPixels(const QList<QPointF>& points, CompareChart& chart) {
    const QRectF plot = chart.Chart()->plotArea();
    const int columns = static_cast<int>(std::ceil(plot.width() * qApp->devicePixelRatio()));
    const int rows = static_cast<int>(std::ceil(plot.height() * qApp->devicePixelRatio()));
    const QValueAxis& x = *chart.BottomAxis();
    const QValueAxis& y = *chart.LeftAxis();
    const auto cell = [](double at, double from, double to, int cells) {
        return std::min(cells - 1, static_cast<int>((at - from) / (to - from) * cells));
    };
    std::set<std::pair<int, int>> pixels;
    for (const QPointF& p : points)
        pixels.emplace(cell(p.x(), x.min(), x.max(), columns), cell(p.y(), y.min(), y.max(), rows));
    return pixels;
}

// A large group's tests: runs of a thousand in one class, results repeating,
// so that many tests of a class meet on one pixel.
comparison_view::ChartData CompareChartCrowdedPoints(int tests) {
    comparison_view::ChartData data = CompareChartTestPoints(tests);
    for (comparison_view::ChartPoint& p : data.points) {
        const int i = static_cast<int>(p.x);
        p.y = 40 + i % 3;
        p.chartClass = i / 1000 % CompareChart::kClassCount;
    }
    return data;
}

TEST(CompareChart, ManyTestsHandTheChartOnePointPerPixelOfEachClass) {
    struct Case {
        int tests;
        QSize size;
    };
    // A person's few tests, a group of twelve thousand, and the same in a larger window.
    for (const Case& c : {Case{5, {681, 435}}, Case{12'000, {681, 435}}, Case{12'000, {1600, 1000}}}) {
        SCOPED_TRACE(std::to_string(c.tests) + " tests at " + std::to_string(c.size.width()));
        CompareChart chart;
        chart.resize(c.size);
        chart.show();
        const comparison_view::ChartData data = CompareChartCrowdedPoints(c.tests);
        chart.Draw(data);
        for (int round = 0; round < 4; ++round) QApplication::processEvents();
        for (int k = 0; k < CompareChart::kClassCount; ++k) {
            QList<QPointF> tests;
            for (const comparison_view::ChartPoint& p : data.points)
                if (p.chartClass == k) tests.append(QPointF(p.x, p.y));
            const QList<QPointF> shown = chart.ClassSeries(k)->points();
            EXPECT_EQ(chart_kit::ManyPoints(*chart.ClassSeries(k)), tests) << "class " << k;
            const std::set<std::pair<int, int>> pixels = CompareChartPixels(tests, chart);
            EXPECT_EQ(static_cast<size_t>(shown.size()), pixels.size()) << "class " << k;
            EXPECT_EQ(CompareChartPixels(shown, chart), pixels) << "class " << k;
            // Each on its own pixel: every test as it is.
            if (c.tests == 5) {
                EXPECT_EQ(shown, tests) << "class " << k;
            } else {
                EXPECT_LT(shown.size(), tests.size() / 2) << "class " << k;
            }
        }
    }
}

}  // namespace
