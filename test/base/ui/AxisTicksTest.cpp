#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QValueAxis>
#include <cmath>

#include "base/ui/AxisTicks.h"

namespace {

TEST(AxisTicks, ReadableStepWidensTheDesignedStepOnlyWhereLabelsWouldCollide) {
    struct Case {
        double designStep, span, axisLength, labelExtent, expected;
    };
    const Case cases[] = {
        {10, 219, 500, 20, 10},      // 22 labels of 20 px in 500 px fit
        {10, 219, 390, 20, 20},      // 22 labels do not; 11 do
        {10, 219, 100, 20, 50},      // 5 labels of 20 px
        {100, 2200, 390, 25, 200},   // the Åstrand power axis at the design size
        {0.5, 3, 60, 20, 2.5},       // fractional steps scale the same way
        {10, 219, 10, 20, 500},      // a single label when nothing else fits
        {10, 0, 390, 20, 10},        // an empty range keeps its design
        {10, 219, 0, 20, 10},        // not laid out yet
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(axis_ticks::ReadableStep(c.designStep, c.span, c.axisLength, c.labelExtent), c.expected)
            << c.designStep << " over " << c.span << " in " << c.axisLength << " px";
}

class AxisTicksChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* series = new QLineSeries;
        series->append(0, 0);
        series->append(10, 220);
        chart->addSeries(series);
        axis->setRange(1, 220);
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(10);
        axis->setLabelFormat("%d");
        chart->addAxis(axis, Qt::AlignLeft);
        series->attachAxis(axis);
        chart->legend()->hide();
        axis_ticks::KeepLabelsReadable(chart);
    }
    void ShowAt(int height) {
        view.resize(300, height);
        view.show();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    QChart* chart = new QChart;
    QValueAxis* axis = new QValueAxis;
    QChartView view{chart};
};

TEST_F(AxisTicksChartTest, TheStepFollowsTheChartsHeightAndReturnsToTheDesign) {
    ShowAt(250);
    EXPECT_GT(axis->tickInterval(), 10) << "22 labels cannot stand in a 250-px chart";
    ShowAt(1400);
    EXPECT_DOUBLE_EQ(axis->tickInterval(), 10);
}

TEST_F(AxisTicksChartTest, AStepTheWindowSetsBecomesTheNewDesign) {
    ShowAt(1400);
    axis->setTickInterval(25);
    axis->setRange(0, 300);
    EXPECT_DOUBLE_EQ(axis->tickInterval(), 25);
    ShowAt(250);
    EXPECT_DOUBLE_EQ(std::fmod(axis->tickInterval(), 25.0), 0.0);
    EXPECT_GT(axis->tickInterval(), 25);
}

// A designed step given through SetDesignedStep is fitted at once, range
// unchanged, and is the design even when it equals the step widened before:
// set on the axis, either would wait for a layout or never count.
TEST_F(AxisTicksChartTest, ADesignedStepIsFittedAtOnceAndKeptAsTheDesign) {
    ShowAt(250);
    const double widened = axis->tickInterval();
    ASSERT_GT(widened, 10);
    axis_ticks::SetDesignedStep(*chart, *axis, 1);
    EXPECT_GT(axis->tickInterval(), 1) << "220 labels in a 250-px chart until its next layout";
    axis_ticks::SetDesignedStep(*chart, *axis, widened);
    EXPECT_DOUBLE_EQ(std::fmod(axis->tickInterval(), widened), 0.0);
    ShowAt(1400);
    EXPECT_DOUBLE_EQ(axis->tickInterval(), widened) << "back to the design, not to the first one";
}

// A comparison's axis of test numbers 1 to `tests` on `chart`: designed with a label per test.
QValueAxis* AddTestNumberAxis(QChart* chart, int tests, const char* format = "%.0f") {
    auto* series = new QLineSeries;
    series->append(1, 0);
    series->append(tests, 1);
    chart->addSeries(series);
    auto* axis = new QValueAxis;
    axis->setRange(0.5, tests + 0.5);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(1);
    axis->setTickInterval(1);
    axis->setLabelFormat(format);
    chart->addAxis(axis, Qt::AlignBottom);
    series->attachAxis(axis);
    chart->legend()->hide();
    return axis;
}

TEST(AxisTicks, TheFirstLayoutAlreadyLabelsAReadableStep) {
    auto* chart = new QChart;
    QChartView view(chart);
    QValueAxis* axis = AddTestNumberAxis(chart, 1500);
    // Connected first, so it sees the step the chart's first layout used.
    double firstLaidOutStep = 0;
    QObject::connect(chart, &QChart::plotAreaChanged, chart, [&] {
        if (firstLaidOutStep == 0) firstLaidOutStep = axis->tickInterval();
    });
    axis_ticks::KeepLabelsReadable(chart);
    view.resize(600, 300);
    // The view's first resize, at its show, measures every label of the axis's step to size the chart.
    EXPECT_GT(axis->tickInterval(), 1) << "1,500 labels were to be measured before the chart had a size";
    view.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_GT(firstLaidOutStep, 1) << "1,500 labels were laid out before the step was widened";
    EXPECT_GT(axis->tickInterval(), 1);
}

// An integer conversion measures the numbers it writes, as a decimal one does:
// long numbers widen the step until none is shortened.
TEST(AxisTicks, EveryFormatMeasuresTheLabelsItWrites) {
    double steps[2] = {};
    int i = 0;
    for (const char* format : {"%.0f", "%d"}) {
        SCOPED_TRACE(format);
        auto* chart = new QChart;
        QChartView view(chart);
        QValueAxis* axis = AddTestNumberAxis(chart, 100'000, format);
        axis_ticks::KeepLabelsReadable(chart);
        view.resize(400, 300);
        view.show();
        for (int round = 0; round < 5; ++round) QApplication::processEvents();
        for (const QGraphicsItem* item : view.scene()->items()) {
            if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item)) {
                EXPECT_FALSE(text->isVisible() && text->toPlainText().endsWith("..."))
                    << text->toPlainText().toStdString();
            }
        }
        steps[i++] = axis->tickInterval();
    }
    EXPECT_EQ(steps[0], steps[1]);
}

TEST(AxisTicks, ARangeWidenedByThousandsOfStepsNeverLabelsEachStep) {
    // A comparison redrawn from a few tests to thousands, and back.
    auto* chart = new QChart;
    QChartView view(chart);
    QValueAxis* axis = AddTestNumberAxis(chart, 4);
    axis_ticks::KeepLabelsReadable(chart);
    view.resize(600, 300);
    view.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ASSERT_EQ(axis->tickInterval(), 1);
    // Every label the chart holds, shown or not, counted as soon as the range is set.
    const auto labels = [&] {
        int n = 0;
        for (const QGraphicsItem* item : view.scene()->items())
            n += dynamic_cast<const QGraphicsTextItem*>(item) != nullptr;
        return n;
    };
    const int few = labels();
    axis->setRange(0.5, 20'000.5);
    EXPECT_LT(labels(), few + 100) << "a label was made for each of 20,000 numbers";
    EXPECT_GT(axis->tickInterval(), 1);
    axis->setRange(0.5, 4.5);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(axis->tickInterval(), 1) << "a few numbers are labelled each again";
    EXPECT_EQ(axis->min(), 0.5);
    EXPECT_EQ(axis->max(), 4.5);

    // Zoomed in until every number has its label, then back by the chart's zoom reset.
    axis->setRange(0.5, 20'000.5);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    chart->zoomIn(QRectF(chart->plotArea().topLeft(), QSizeF(1, chart->plotArea().height())));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ASSERT_LT(axis->max() - axis->min(), 100);
    ASSERT_LE(axis->tickInterval(), 2);
    const int zoomed = labels();
    chart->zoomReset();
    EXPECT_LT(labels(), zoomed + 100) << "the zoom reset made a label for each of 20,000 numbers";
    EXPECT_EQ(axis->max(), 20'000.5);
    EXPECT_GT(axis->tickInterval(), 100);
}

TEST(AxisTitles, FittingTitleFontShrinksOnlyWhatIsLongerThanItsAxis) {
    QFont design = QApplication::font();
    design.setPointSizeF(10);
    const QString title = "Rpm / Heart Rate";
    const double natural = QFontMetricsF(design).horizontalAdvance(title);
    EXPECT_EQ(axis_ticks::FittingTitleFont(design, title, natural + 100), design);
    const QFont smaller = axis_ticks::FittingTitleFont(design, title, natural);
    EXPECT_LT(smaller.pointSizeF(), 10);
    EXPECT_LE(QFontMetricsF(smaller).horizontalAdvance(title), natural);
    EXPECT_EQ(smaller.family(), design.family());
    EXPECT_GE(axis_ticks::FittingTitleFont(design, title, 1).pointSizeF(), 6) << "a floor keeps it legible";
}

TEST(AxisTitles, ATitleInAShortChartIsDrawnWholeAndGrowsBackWithTheChart) {
    auto* chart = new QChart;
    QChartView view(chart);
    auto* axis = new QValueAxis;
    axis->setTitleText("Rpm / Heart Rate / Workload");
    QFont design = axis->titleFont();
    design.setPointSizeF(10);
    axis->setTitleFont(design);
    chart->addAxis(axis, Qt::AlignLeft);
    chart->legend()->hide();
    axis_ticks::KeepTitlesWhole(chart);
    const auto showAt = [&](int height) {
        view.resize(300, height);
        view.show();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    };
    const auto shortened = [&] {
        for (const QGraphicsItem* item : view.scene()->items())
            if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item))
                if (text->isVisible() && text->toPlainText().endsWith("...")) return true;
        return false;
    };
    showAt(150);
    EXPECT_FALSE(shortened());
    EXPECT_FALSE(axis->isTitleVisible()) << "too long for 150 px even at the smallest size";
    EXPECT_EQ(axis->titleText(), "Rpm / Heart Rate / Workload") << "what the window set stays";
    showAt(250);
    EXPECT_FALSE(shortened());
    EXPECT_TRUE(axis->isTitleVisible());
    EXPECT_LT(axis->titleFont().pointSizeF(), 10);
    showAt(600);
    EXPECT_TRUE(axis->isTitleVisible());
    EXPECT_DOUBLE_EQ(axis->titleFont().pointSizeF(), 10);
    axis->setTitleVisible(false);
    showAt(250);
    EXPECT_FALSE(axis->isTitleVisible()) << "a title the window hid stays hidden";
}

}  // namespace
