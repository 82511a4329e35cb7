// The run window's live chart on a chart of its own: the time axis before and
// after a bout starts, the points gathered while armed, the scroll and the
// cadence axis that only grows.
#include "anaerobic/run/ui/TestDataChartManager.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QLineSeries>
#include <QValueAxis>

#include "anaerobic/run/ZorqTest.h"

namespace {

// A complete chart wired up before the manager gets it. The chart takes ownership of the axes and
// series once they are added, hence the plain pointers. The manager is declared last, so it is
// destroyed before the chart it works on.
struct LiveChart {
    explicit LiveChart(int intervalMs, int testTime = 0) {
        chart.addAxis(bottom, Qt::AlignBottom);
        chart.addAxis(left, Qt::AlignLeft);
        left->setRange(20, 240);
        chart.addSeries(cadence);
        chart.addSeries(heartRate);
        manager = std::make_unique<TestDataChartManager>(&chart, cadence, heartRate, bottom, left, intervalMs,
                                                         testTime);
    }
    QChart chart;
    QValueAxis* bottom = new QValueAxis;
    QValueAxis* left = new QValueAxis;
    QLineSeries* cadence = new QLineSeries;
    QLineSeries* heartRate = new QLineSeries;
    std::unique_ptr<TestDataChartManager> manager;
};

}  // namespace

TEST(TestDataChartManager, PointsGatheredWhileArmedRunIntoTheBoutsZeroSecond) {
    LiveChart live(44);
    live.manager->OnState(Ready);
    EXPECT_EQ(live.bottom->min(), 0);
    EXPECT_EQ(live.bottom->max(), 30);
    EXPECT_EQ(live.bottom->labelsColor(), live.chart.backgroundBrush().color())
        << "no time scale before a bout";
    // The 250 points at 44 ms fill 11.000 s. That stays below the 20 s at which the axis starts to
    // scroll, so it still reads 0 to 30 when the bout starts.
    for (int i = 0; i < 250; ++i) live.manager->AddPoint(static_cast<std::int16_t>(100 + i % 3), 0);
    ASSERT_EQ(live.cadence->count(), 250);
    live.manager->OnState(Running);
    ASSERT_EQ(live.cadence->count(), 250);
    // The start moves the points back by the 11.000 s gathered: the first goes from 0.044 to
    // -10.956, the last from 11.000 to 0. The axis moves by the same amount, so its end goes from
    // 30 to 19.
    EXPECT_NEAR(live.cadence->at(0).x(), -10.956, 1e-9);
    EXPECT_EQ(live.cadence->at(0).y(), 100);
    EXPECT_DOUBLE_EQ(live.cadence->at(249).x(), 0.0);
    EXPECT_EQ(live.cadence->at(249).y(), 100 + 249 % 3);
    // The axis keeps its span and ends where the armed time left it.
    EXPECT_NEAR(live.bottom->max(), 19.0, 1e-5);
    EXPECT_NEAR(live.bottom->min(), 19.0 - 30, 1e-5);
    EXPECT_NE(live.bottom->labelsColor(), live.chart.backgroundBrush().color());
    live.manager->AddPoint(120, 0);
    EXPECT_EQ(live.manager->PendingCount(), 250u) << "a running bout gathers nothing";
    // Arming again starts from nothing: both the line and the pending points are emptied.
    live.manager->OnState(Ready);
    EXPECT_EQ(live.cadence->count(), 0);
    EXPECT_EQ(live.manager->PendingCount(), 0u);
}

TEST(TestDataChartManager, WindowFollowsTheTestTime) {
    const struct {
        int testTime;
        double max;
    } cases[] = {{0, 30}, {19, 30}, {20, 30}, {35, 45}, {50, 60}};
    for (const auto& c : cases) {
        LiveChart live(200, c.testTime);
        live.manager->OnState(Ready);
        EXPECT_EQ(live.bottom->max(), c.max) << c.testTime;
    }
}

TEST(TestDataChartManager, TheTimeAxisScrollsOnlyWithinTenSecondsOfItsEnd) {
    LiveChart live(500);
    live.manager->OnState(Ready);
    for (int i = 0; i < 40; ++i) live.manager->AddPoint(100, 0);  // 20 s: exactly 10 s before the end
    EXPECT_EQ(live.bottom->max(), 30);
    // Point 41 lies at 20.5 s, half a second past the limit, so both ends move by 0.5 and the span
    // stays 30 s.
    live.manager->AddPoint(100, 0);
    EXPECT_DOUBLE_EQ(live.bottom->min(), 0.5);
    EXPECT_DOUBLE_EQ(live.bottom->max(), 30.5);
}

TEST(TestDataChartManager, TheCadenceAxisGrowsAtWholeSecondsAndNeverShrinks) {
    LiveChart live(44);
    live.manager->OnState(Ready);
    // A count of 250 is the first for which count * 44 ms is a whole number of seconds (11.000 s).
    // Until then the 245 points lie above the axis end of 240 without moving it.
    for (int i = 0; i < 249; ++i) live.manager->AddPoint(245, 0);
    EXPECT_EQ(live.left->max(), 240) << "10.956 s is no whole second";
    live.manager->AddPoint(245, 0);
    EXPECT_EQ(live.left->max(), 255);
    live.manager->OnState(Ready);
    EXPECT_EQ(live.left->max(), 255);
}

TEST(TestDataChartManager, TheLineHoldsThePointsNearTheAxisAndAPanBackShowsTheEarlierOnes) {
    LiveChart live(500);
    live.manager->OnState(Ready);
    for (int i = 1; i <= 400; ++i) live.manager->AddPoint(static_cast<std::int16_t>(i), 0);  // 200 s
    // Following the scroll tested above, 200 s should give an axis from 180 to 210; the check only
    // needs it to be well away from the start.
    const double left = live.bottom->min();
    ASSERT_GT(left, 150);
    ASSERT_LT(live.cadence->count(), 400) << "points long scrolled out are off the line";
    EXPECT_LE(live.cadence->at(0).x(), left) << "the line still runs into the axis's edge";
    EXPECT_EQ(live.cadence->at(live.cadence->count() - 1), QPointF(200.0, 400));

    live.bottom->setRange(0, 30);  // the user pans back to the start
    // From 0 to 30 s there are 60 points, 0.5 s apart, the first at 0.5 s because a point is
    // placed at the end of its interval.
    ASSERT_GE(live.cadence->count(), 60);
    EXPECT_EQ(live.cadence->at(0), QPointF(0.5, 1));
    EXPECT_EQ(live.cadence->at(live.cadence->count() - 1), QPointF(200.0, 400)) << "nothing is lost";
}
