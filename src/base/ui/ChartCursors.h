#pragma once
// The zoom and pan behaviour every chart of the program shares: a rectangle
// dragged with the left button zooms, the right button held down pans, a
// double click shows everything again. The mouse cursor follows: the zoom
// cursor over the plot area, the default outside, and the move cursor for the
// whole screen while a pan runs.
//
// A window attaches each chart view once, right after creating it:
//     ChartCursors::Instance().AttachToChart(chartView);
// Attaching installs an event filter on the view's viewport, so the window's
// own mouse handlers on the view keep working. A view the window already gave
// a rubber band (e.g. horizontal only) keeps it.
//
// A window that must follow a zoom connects to RectangleZoomed and ZoomReset,
// each sent after the view's range changed, with the view it happened on;
// a pan sends neither.
#include <QEvent>
#include <QObject>
#include <QPointF>

#include "base/ChartCursorRules.h"

class QChartView;
class QMouseEvent;

class ChartCursors : public QObject {
    Q_OBJECT
public:
    static constexpr Qt::CursorShape kZoomCursor = Qt::CrossCursor;
    static constexpr Qt::CursorShape kMoveCursor = Qt::SizeAllCursor;

    static ChartCursors& Instance();

    void AttachToChart(QChartView* view);
    static bool IsAttached(const QChartView& view);
    // Whether a right-button pan runs (the move cursor is on the screen).
    bool Panning() const { return panning_ != nullptr; }

Q_SIGNALS:
    // A rectangle dragged with the left button zoomed `view` in.
    void RectangleZoomed(QChartView* view);
    // A double click showed all of `view` again.
    void ZoomReset(QChartView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ChartCursors() = default;
    bool MouseEvent(QChartView& view, QEvent::Type type, QMouseEvent& event);
    // Hands the release to the view, so it zooms into its rectangle, then tells.
    bool FinishRectangleZoom(QChartView& view, QMouseEvent& event);
    bool OverPlotArea(QChartView& view, const QPointF& viewportPosition) const;
    void Apply(QChartView& view, const ChartCursorChange& change);
    void SetScreenCursor(ScreenCursor screen);

    ScreenCursor screen_ = ScreenCursor::Default;
    QChartView* panning_ = nullptr;
    QPointF panFrom_;
    bool forwarding_ = false;
};
