// A time axis over seconds is labelled in whole minutes at the smallest step
// its chart has room for: every minute where the labels fit, a coarser step
// where they do not, refitted as the chart is resized, zoomed or drawn into a
// picture at another size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>
#include <memory>
#include <string>
#include <vector>

#include "base/ui/ChartKit.h"
#include "base/ui/MinuteAxis.h"
#include "support/ui/MinuteAxisReading.h"

namespace {

// Divides as a double, so a label off a whole minute would show its fraction: 120 s gives "2", 90
// s gives "1.5".
QString MinuteAxisText(double seconds) { return QString::number(seconds / 60); }

// Keeps one chart and one axis per test. KeepReadable is called in SetUp, and the tests then
// change range, size or zoom and expect the labels to follow without a further call.
class MinuteAxisTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLineSeries* series = chart_kit::MakeLineSeries("HeartRateSeries", Qt::red);
        series->append(0, 100);
        series->append(3 * 3600, 150);
        parts.Add(series);
        parts.left->setRange(0, 220);
        parts.right->setRange(0, 2000);
        // The time axis is what is read here, not a legend too long for the smallest picture.
        parts.chart->legend()->hide();
        view.reset(chart_kit::MakeChartView(parts.chart, nullptr, "TestChart", {100, 100}, false));
        minute_axis::KeepReadable(*parts.chart, axis, MinuteAxisText);
    }
    // Width alone varies between calls, the height stays at 300. Handling one event can post the
    // next, as a resize leads to a new layout, so the queue is emptied several times before the
    // labels are read.
    void ShowAt(int width) {
        view->resize(width, 300);
        view->show();
        for (int round = 0; round < 5; ++round) QApplication::processEvents();
    }
    minute_axis_reading::Reading Reading() { return minute_axis_reading::Read(*view, axis); }

    // Must stay above axis, which is a reference to this chart's bottom axis and is bound when the
    // members are initialised in order of declaration.
    chart_kit::TimeChart parts = chart_kit::MakeTimeChart();
    QCategoryAxis& axis = *parts.bottom;
    // Declared last, so the view is destroyed before the parts it was made from.
    std::unique_ptr<QChartView> view;
};

TEST_F(MinuteAxisTest, EveryWidthAndLengthGetsReadableWholeMinutes) {
    // 999 minutes are 59940 s, far past the series' last point at 10800 s, so the fit has to go by
    // the axis range and not by the data. The chart is reused, so each new fit starts from the
    // labels of the one before.
    for (const double minutes : {20.0, 60.0, 180.0, 999.0})
        for (const int width : {250, 400, 700, 1000, 1600}) {
            axis.setRange(0, minutes * 60);
            ShowAt(width);
            const minute_axis_reading::Reading reading = Reading();
            EXPECT_TRUE(reading.faults.empty())
                << minutes << " min in " << width << " px: " << minute_axis_reading::FaultList(reading);
            // Keeps a fit from passing by showing next to nothing: with fewer than two labels
            // there is no step to read.
            EXPECT_GE(reading.labels, 2) << minutes << " min in " << width << " px";
        }
}

TEST_F(MinuteAxisTest, ANarrowerChartWidensTheStepAndAWiderOneNarrowsItBackToEveryMinute) {
    // Every minute of 2400 s makes 41 labels with the one at 0. That leaves less than 40 px for
    // each at 1600 px, and less than 10 px at 400 px.
    axis.setRange(0, 40 * 60);
    ShowAt(1600);
    EXPECT_EQ(Reading().stepMinutes, 1);
    ShowAt(400);
    const minute_axis_reading::Reading narrow = Reading();
    EXPECT_GT(narrow.stepMinutes, 1);
    EXPECT_TRUE(narrow.faults.empty()) << minute_axis_reading::FaultList(narrow);
    // Going back to the first width shows that the step is worked out from the present size and
    // does not just grow.
    ShowAt(1600);
    EXPECT_EQ(Reading().stepMinutes, 1);
}

TEST_F(MinuteAxisTest, AZoomIsLabelledWithinItsRangeAndTheResetAsBefore) {
    axis.setRange(0, 60 * 60);
    ShowAt(500);
    const minute_axis_reading::Reading whole = Reading();
    // The whole hour must need a coarser step, or the step of 1 after the zoom would prove no
    // refit.
    ASSERT_GT(whole.stepMinutes, 1);
    const QStringList before = axis.categoriesLabels();

    const QRectF plot = parts.chart->plotArea();
    // The rectangle starts at 0.3 of the hour and is 0.15 of it wide, so the axis shows minutes 18
    // to 27. It takes the plot's full height, which leaves the value axes as they were.
    parts.chart->zoomIn(
        QRectF(plot.left() + plot.width() * 0.3, plot.top(), plot.width() * 0.15, plot.height()));
    for (int round = 0; round < 5; ++round) QApplication::processEvents();
    const minute_axis_reading::Reading zoomed = Reading();
    EXPECT_TRUE(zoomed.faults.empty()) << minute_axis_reading::FaultList(zoomed);
    EXPECT_EQ(zoomed.stepMinutes, 1) << "nine minutes have room for a label each";
    const QStringList labels = axis.categoriesLabels();
    ASSERT_FALSE(labels.isEmpty());
    // A category's end value is its place on the axis in seconds. Categories run upwards, so
    // checking the first and the last covers those between them.
    EXPECT_GE(axis.endValue(labels.front()), axis.min());
    EXPECT_LE(axis.endValue(labels.back()), axis.max());
    EXPECT_GT(axis.min(), 0) << "the zoom starts past the axis's start";

    parts.chart->zoomReset();
    for (int round = 0; round < 5; ++round) QApplication::processEvents();
    EXPECT_EQ(axis.categoriesLabels(), before);
}

// The kind's windows give their label texts once they are built, after the
// frame labelled the axis with its own.
TEST_F(MinuteAxisTest, ALaterCallRelabelsAtOnceWithItsTextAndStart) {
    axis.setRange(0, 5 * 60);
    ShowAt(800);
    // No events are processed between this call and the check, so the labels have to change within
    // the call itself. The seconds are written unchanged here, which shows where the labels sit:
    // 60 apart from 0 to 300.
    minute_axis::KeepReadable(*parts.chart, axis, [](double seconds) { return QString::number(seconds); });
    EXPECT_EQ(axis.categoriesLabels(), (QStringList{"0", "60", "120", "180", "240", "300"}));
    minute_axis::KeepReadable(*parts.chart, axis, MinuteAxisText);
    EXPECT_EQ(axis.categoriesLabels(), (QStringList{"0", "1", "2", "3", "4", "5"}));
    minute_axis::KeepReadable(*parts.chart, axis, MinuteAxisText, false);
    EXPECT_EQ(axis.categoriesLabels(), (QStringList{"1", "2", "3", "4", "5"}));
    // Leaving out the label at 0 must not shift the others: "1" still ends at 60 s.
    EXPECT_EQ(axis.endValue("1"), 60);
}

TEST_F(MinuteAxisTest, APictureIsLabelledAtItsOwnSizeAndTheScreenAsBefore) {
    axis.setRange(0, 60 * 60);
    // A width between those of the two pictures, so that one of them needs a finer step than the
    // screen and the other a coarser one.
    ShowAt(360);
    const minute_axis_reading::Reading onScreen = Reading();
    ASSERT_TRUE(onScreen.faults.empty()) << minute_axis_reading::FaultList(onScreen);
    const QStringList shown = axis.categoriesLabels();

    // The picture's labels are gone again once ChartPicture returns, so they have to be read
    // during the drawing.
    auto* drawn = new minute_axis_reading::ReadWhileDrawn(*view, axis);
    for (const QSize size : {QSize(1600, 1200), QSize(240, 240)}) {
        // Emptied for each size, so that the count of one and front() both belong to this picture.
        drawn->readings.clear();
        chart_kit::ChartPicture(*view, size);
        ASSERT_EQ(drawn->readings.size(), 1u) << "drawn once, into the picture";
        const minute_axis_reading::Reading picture = drawn->readings.front();
        EXPECT_TRUE(picture.faults.empty())
            << size.width() << " px: " << minute_axis_reading::FaultList(picture);
        if (size.width() > 360)
            EXPECT_LT(picture.stepMinutes, onScreen.stepMinutes);
        else
            EXPECT_GT(picture.stepMinutes, onScreen.stepMinutes);
        EXPECT_EQ(axis.categoriesLabels(), shown) << "the screen's labels are back";
    }
    delete drawn;
}

}  // namespace
