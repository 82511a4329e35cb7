#include "base/ui/ChartCursors.h"

#include <QChart>
#include <QChartView>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QRubberBand>

namespace {

constexpr const char* kAttachedProperty = "tesvalChartCursors";

}  // namespace

ChartCursors& ChartCursors::Instance() {
    // Never destroyed: views may outlive any static order at the program's end.
    static ChartCursors* instance = new ChartCursors;
    return *instance;
}

void ChartCursors::AttachToChart(QChartView* view) {
    if (!view || view->property(kAttachedProperty).toBool()) return;
    view->setProperty(kAttachedProperty, true);
    if (view->rubberBand() == QChartView::NoRubberBand) view->setRubberBand(QChartView::RectangleRubberBand);
    view->viewport()->installEventFilter(this);
    view->viewport()->setMouseTracking(true);
    // A view closed during a pan must not leave the move cursor on the whole screen.
    connect(view, &QObject::destroyed, this, [this](QObject* gone) {
        if (gone != panning_) return;
        panning_ = nullptr;
        SetScreenCursor(ScreenCursor::Default);
    });
}

bool ChartCursors::IsAttached(const QChartView& view) { return view.property(kAttachedProperty).toBool(); }

bool ChartCursors::eventFilter(QObject* watched, QEvent* event) {
    if (forwarding_) return false;
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: break;
        default: return false;
    }
    auto* view = qobject_cast<QChartView*>(watched->parent());
    if (!view || !view->chart()) return false;
    return MouseEvent(*view, event->type(), *static_cast<QMouseEvent*>(event));
}

bool ChartCursors::MouseEvent(QChartView& view, QEvent::Type type, QMouseEvent& event) {
    const QPointF at = event.position();
    const bool right = event.button() == Qt::RightButton;
    switch (type) {
        case QEvent::MouseMove:
            Apply(view, chart_cursor_rules::OnMove(OverPlotArea(view, at), screen_));
            if (panning_ == &view && (event.buttons() & Qt::RightButton)) {
                const QPointF moved = at - panFrom_;
                panFrom_ = at;
                // The content follows the mouse.
                view.chart()->scroll(-moved.x(), moved.y());
                return true;
            }
            return false;
        case QEvent::MouseButtonPress:
            Apply(view, chart_cursor_rules::OnButtonDown(right));
            if (!right) return false;
            panning_ = &view;
            panFrom_ = at;
            return true;  // the view's own right click would zoom out
        case QEvent::MouseButtonRelease:
            if (right && panning_ == &view) panning_ = nullptr;
            Apply(view, chart_cursor_rules::OnButtonUp());
            if (event.button() == Qt::LeftButton) return FinishRectangleZoom(view, event);
            return right;
        case QEvent::MouseButtonDblClick:
            if (event.button() != Qt::LeftButton) return right;
            view.chart()->zoomReset();
            Q_EMIT ZoomReset(&view);
            return true;
        default: return false;
    }
}

bool ChartCursors::FinishRectangleZoom(QChartView& view, QMouseEvent& event) {
    // The view zooms on the release while its rubber band shows, into the band's rectangle.
    const QRubberBand* band = view.findChild<QRubberBand*>();
    if (!band || !band->isVisible()) return false;
    const QPointer<QChartView> alive(&view);
    forwarding_ = true;
    QCoreApplication::sendEvent(view.viewport(), &event);
    forwarding_ = false;
    if (alive && !band->geometry().isEmpty()) Q_EMIT RectangleZoomed(&view);
    return true;
}

bool ChartCursors::OverPlotArea(QChartView& view, const QPointF& viewportPosition) const {
    const QPointF inChart = view.chart()->mapFromScene(view.mapToScene(viewportPosition.toPoint()));
    const QRectF area = view.chart()->plotArea();
    return PlotRect{area.left(), area.top(), area.right(), area.bottom()}.Contains(inChart.x(), inChart.y());
}

void ChartCursors::Apply(QChartView& view, const ChartCursorChange& change) {
    if (change.screen) SetScreenCursor(*change.screen);
    // On the chart item: the view shows the cursor of the item under the mouse, and would
    // put back its own remembered cursor over one set on the viewport directly.
    if (change.chart)
        view.chart()->setCursor(*change.chart == ChartCursorShape::Zoom ? kZoomCursor : Qt::ArrowCursor);
}

void ChartCursors::SetScreenCursor(ScreenCursor screen) {
    if (screen == screen_) return;
    screen_ = screen;
    // Only an override this object set is taken back.
    if (screen == ScreenCursor::Move)
        QGuiApplication::setOverrideCursor(kMoveCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}
