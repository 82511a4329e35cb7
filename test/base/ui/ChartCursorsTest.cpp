/*
 * Sends synthetic mouse events to a shown chart and checks the cursors, ranges and signals that
 * result. Two cursors are told apart: the viewport's own, which shows whether the mouse is over
 * the plot area, and the application-wide override, which marks a running pan. ChartCursors is a
 * single instance shared by all the tests, so pan state and connections can outlast a test unless
 * they are undone. The fixture fixes the plot area in pixels, which lets the cases name exact
 * borders and predict ranges.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>
#include <memory>
#include <optional>
#include <vector>

#include "base/ui/ChartCursors.h"

namespace {

// A shown chart whose plot area is (50,40)-(250,140) in viewport pixels, with axes 0..100.
class ChartCursorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* chart = new QChart;
        auto* series = new QLineSeries;
        series->append(0, 0);
        series->append(100, 100);
        chart->addSeries(series);
        chart->legend()->hide();  // it would lie over the plot area set below
        xAxis = new QValueAxis;
        yAxis = new QValueAxis;
        chart->addAxis(xAxis, Qt::AlignBottom);
        chart->addAxis(yAxis, Qt::AlignLeft);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
        xAxis->setRange(0, 100);
        yAxis->setRange(0, 100);
        view = std::make_unique<QChartView>(chart);
        view->resize(400, 300);
        view->show();
        QApplication::processEvents();
        // Set after the first layout. 200 by 100 pixels for ranges of 100 make 2 pixels per unit
        // across and 1 pixel per unit upwards.
        chart->setPlotArea(QRectF(50, 40, 200, 100));
        ChartCursors::Instance().AttachToChart(view.get());
        // A known start, so a cross cursor seen later must come from a handled event.
        view->chart()->setCursor(Qt::ArrowCursor);
    }
    // Override cursors form an application-wide stack and each restore pops one, hence the loop.
    void TearDown() override {
        // A failed case must not leave the move cursor to the next.
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }

    // Delivered synchronously to the viewport, where a graphics view receives its mouse input, so
    // effects can be checked on return. `button` caused the event and `held` is the state after
    // it: a press includes its button, a release no longer does, and a move has no causing button.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* port = view->viewport();
        QMouseEvent event(type, at, port->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(port, &event);
    }
    void Move(QPoint at, Qt::MouseButtons held = Qt::NoButton) { Send(QEvent::MouseMove, at, Qt::NoButton, held); }
    void Press(QPoint at, Qt::MouseButton button) { Send(QEvent::MouseButtonPress, at, button, button); }
    void Release(QPoint at, Qt::MouseButton button) { Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton); }

    // What the view shows once it has handled the event.
    Qt::CursorShape ChartCursor() const { return view->viewport()->cursor().shape(); }
    static std::optional<Qt::CursorShape> OverrideShape() {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor ? std::optional(cursor->shape()) : std::nullopt;
    }

    // Owns the chart and, through it, the series and axes: the axis pointers below dangle once the
    // view is reset.
    std::unique_ptr<QChartView> view;
    QValueAxis* xAxis = nullptr;
    QValueAxis* yAxis = nullptr;
};

TEST_F(ChartCursorsTest, ThePlotAreaWithItsBordersGivesTheZoomCursor) {
    struct Case {
        QPoint at;
        Qt::CursorShape shape;
    };
    // Both borders belong to the plot area: x = 50 and 250 give the cross, 49 and 251 the arrow,
    // and y = 40 is inside while 39 and 141 are outside.
    for (const Case& c : {Case{{50, 90}, Qt::CrossCursor}, Case{{49, 90}, Qt::ArrowCursor},
                          Case{{250, 140}, Qt::CrossCursor}, Case{{251, 90}, Qt::ArrowCursor},
                          Case{{150, 40}, Qt::CrossCursor}, Case{{150, 39}, Qt::ArrowCursor},
                          Case{{150, 141}, Qt::ArrowCursor}}) {
        Move(c.at);
        EXPECT_EQ(ChartCursor(), c.shape) << c.at.x() << "," << c.at.y();
        EXPECT_FALSE(OverrideShape());
    }
}

TEST_F(ChartCursorsTest, TheRightButtonPansUnderTheMoveCursorUntilItIsReleased) {
    Press({100, 80}, Qt::RightButton);
    EXPECT_EQ(OverrideShape(), Qt::SizeAllCursor);
    // 20 pixels to the right correspond to 10 units on the x axis; only the direction is checked
    // below.
    Move({120, 90}, Qt::RightButton);
    EXPECT_EQ(OverrideShape(), Qt::SizeAllCursor);
    EXPECT_EQ(ChartCursor(), Qt::ArrowCursor);  // not the zoom cursor while the pan runs
    // The content followed the mouse to the right: smaller values came into view.
    EXPECT_LT(xAxis->min(), 0);
    EXPECT_TRUE(ChartCursors::Instance().Panning());

    // Released inside the plot area, so the cross cursor must return without another move.
    Release({120, 90}, Qt::RightButton);
    EXPECT_FALSE(OverrideShape());
    EXPECT_EQ(ChartCursor(), Qt::CrossCursor);
    EXPECT_FALSE(ChartCursors::Instance().Panning());
}

// QChartView itself zooms out on a right release while a rubber band is set; the unchanged range
// shows that this does not happen here.
TEST_F(ChartCursorsTest, ARightClickNeitherZoomsOutNorLeavesTheMoveCursor) {
    Press({100, 80}, Qt::RightButton);
    Release({100, 80}, Qt::RightButton);
    EXPECT_DOUBLE_EQ(xAxis->min(), 0);
    EXPECT_DOUBLE_EQ(xAxis->max(), 100);
    EXPECT_FALSE(OverrideShape());
}

TEST_F(ChartCursorsTest, TheLeftButtonChangesNoCursorUntilItsRelease) {
    Press({100, 80}, Qt::LeftButton);
    // Still the fixture's arrow, although the press lies inside the plot area: only the release
    // updates the cursor.
    EXPECT_EQ(ChartCursor(), Qt::ArrowCursor);
    EXPECT_FALSE(OverrideShape());
    Release({100, 80}, Qt::LeftButton);
    EXPECT_EQ(ChartCursor(), Qt::CrossCursor);
    EXPECT_FALSE(OverrideShape());
}

TEST_F(ChartCursorsTest, ADoubleClickShowsEverythingAgain) {
    view->chart()->zoomIn(QRectF(100, 60, 50, 40));
    // Without a real zoom first, the full range expected below would prove nothing.
    ASSERT_GT(xAxis->min(), 0);
    Send(QEvent::MouseButtonDblClick, {120, 80}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(xAxis->min(), 0);
    EXPECT_DOUBLE_EQ(xAxis->max(), 100);
}

TEST_F(ChartCursorsTest, ARectangleZoomAndADoubleClickAreToldForTheirViewAfterTheRangeChanged) {
    // Stores the range at the moment of the signal, which shows whether the chart had changed
    // before the listener was told.
    struct Told {
        QChartView* view;
        bool zoom;
        double xMin;  // the range the listener saw
    };
    std::vector<Told> told;
    // As the connections' context it ends them when destroyed. Declared after `told`, it goes
    // first, so the shared instance never calls a lambda whose vector is gone.
    QObject listener;
    QObject::connect(&ChartCursors::Instance(), &ChartCursors::RectangleZoomed, &listener,
                     [&](QChartView* v) {
                         told.push_back({v, true, xAxis->min()});
                     });
    QObject::connect(&ChartCursors::Instance(), &ChartCursors::ZoomReset, &listener, [&](QChartView* v) {
        told.push_back({v, false, xAxis->min()});
    });

    // A click and a pan tell nothing.
    Press({100, 80}, Qt::LeftButton);
    Release({100, 80}, Qt::LeftButton);
    Press({100, 80}, Qt::RightButton);
    Move({120, 90}, Qt::RightButton);
    Release({120, 90}, Qt::RightButton);
    EXPECT_TRUE(told.empty());
    // Undoes the pan, which left the minimum below 0, so that the zoom starts from the full range.
    xAxis->setRange(0, 100);

    // The drag covers x pixels 100 to 150, which is 50 to 100 from the plot's left edge, or about
    // 25 to 50 on the axis.
    Press({100, 60}, Qt::LeftButton);
    Move({150, 100}, Qt::LeftButton);
    Release({150, 100}, Qt::LeftButton);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].view, view.get());
    EXPECT_TRUE(told[0].zoom);
    EXPECT_GT(told[0].xMin, 0);
    // Equal to the final minimum, so the signal came after the range had settled.
    EXPECT_DOUBLE_EQ(told[0].xMin, xAxis->min());

    Send(QEvent::MouseButtonDblClick, {120, 80}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].view, view.get());
    EXPECT_FALSE(told[1].zoom);
    EXPECT_DOUBLE_EQ(told[1].xMin, 0);
}

TEST_F(ChartCursorsTest, AViewClosedDuringAPanTakesTheMoveCursorAlong) {
    // A QChartView starts without a rubber band, so attaching has set this one.
    EXPECT_EQ(view->rubberBand(), QChartView::RectangleRubberBand);
    Press({100, 80}, Qt::RightButton);
    ASSERT_EQ(OverrideShape(), Qt::SizeAllCursor);
    // Destroyed with the button still down: no release will come to end the pan, and the override
    // would otherwise stay for the whole application.
    view.reset();
    EXPECT_FALSE(OverrideShape());
    EXPECT_FALSE(ChartCursors::Instance().Panning());
}

TEST_F(ChartCursorsTest, AttachingKeepsTheRubberBandAWindowChose) {
    QChartView other(new QChart);
    // Chosen before attaching; the rectangle is given only to a view that has no choice of its
    // own.
    other.setRubberBand(QChartView::HorizontalRubberBand);
    ChartCursors::Instance().AttachToChart(&other);
    EXPECT_EQ(other.rubberBand(), QChartView::HorizontalRubberBand);
}

}  // namespace
