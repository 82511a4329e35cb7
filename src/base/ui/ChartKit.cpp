/*
 * Builds Qt charts, axes, series and views from small pieces that callers combine, and draws a
 * finished chart into PNG bytes. A chart gets its axes first, since series are attached to axes it
 * already holds; the view made around it then takes on the legend width keeper and, if zoomable,
 * the shared mouse handling. Core points become Qt points on the way in, and can be read back from
 * a series' points. The only state kept between calls here is the minimum width floor in each
 * view's keeper.
 */
#include "base/ui/ChartKit.h"

#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>

#include "base/ui/ChartCursors.h"
#include "base/ui/MinuteAxis.h"

namespace chart_kit {

void TimeChart::Add(QAbstractSeries* series, bool onRightAxis) const {
    AddSeries(*chart, series, bottom, onRightAxis ? right : left);
}

// The braces fill the struct in its declared order: chart, bottom, left, right. addAxis hands the
// three axes to the chart, while the chart itself has no owner until a view or the caller takes
// it. The bottom axis has no labels yet; SetMinuteAxis supplies them.
TimeChart MakeTimeChart() {
    TimeChart parts{new QChart, new QCategoryAxis, new QValueAxis, new QValueAxis};
    parts.chart->legend()->setAlignment(Qt::AlignBottom);
    parts.chart->setMargins(QMargins(2, 2, 2, 2));
    parts.chart->setPlotAreaBackgroundBrush(Qt::white);
    parts.chart->setPlotAreaBackgroundVisible(true);
    // A category axis centres its labels between ticks by default, but a time must stand at the
    // tick it names.
    parts.bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    parts.left->setLabelFormat("%d");
    parts.right->setLabelFormat("%d");
    parts.chart->addAxis(parts.bottom, Qt::AlignBottom);
    parts.chart->addAxis(parts.left, Qt::AlignLeft);
    parts.chart->addAxis(parts.right, Qt::AlignRight);
    return parts;
}

void AddSeries(QChart& chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    // The series must be in the chart before attachAxis, which works only when series and axis
    // belong to the same chart. The chart owns the series from here on.
    chart.addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

namespace {

// Refits the view's minimum width to its legend on the events that change
// what the legend needs; the view's own minimum is kept as the floor.
class LegendWidthKeeper : public QObject {
public:
    // The view is the parent, so the keeper is deleted with it and the reference stays valid. The
    // object name is what KeepLegendWhole searches for.
    explicit LegendWidthKeeper(QChartView& view) : QObject(&view), view_(view) {
        setObjectName("LegendWidthKeeper");
        view.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A resize follows every font change of the window around the view,
        // by which time the chart's own fonts have followed too.
        if (watched == &view_ && (event->type() == QEvent::FontChange || event->type() == QEvent::Show ||
                                  event->type() == QEvent::Polish || event->type() == QEvent::Resize))
            Refit();
        // The event is only observed; the view must still handle it.
        return false;
    }

private:
    void Refit() {
        // The floor is read once, before the first widening. Read again later, it would be the
        // widened width, and the view could never become narrower when the legend shrinks.
        if (!floorSet_) {
            floor_ = view_.minimumWidth();
            floorSet_ = true;
        }
        const QChart* chart = view_.chart();
        // Stays 0 for a hidden legend or one at the side, which puts the minimum back to the
        // floor.
        int needed = 0;
        if (chart && chart->legend() && chart->legend()->isVisible() &&
            (chart->legend()->alignment() & (Qt::AlignTop | Qt::AlignBottom))) {
            const QFontMetrics metrics(chart->legend()->font());
            // Each entry: its box, the gap to its text, the text and the room
            // the chart leaves around it.
            constexpr int kEntryRoom = 24;
            // With a font 16 high and labels 50 and 70 wide, the entries need 90 + 110 = 200;
            // chart margins of 2 each side and twice the entry room make 252.
            for (const QLegendMarker* marker : chart->legend()->markers())
                if (marker->isVisible())
                    needed += metrics.height() + metrics.horizontalAdvance(marker->label()) + kEntryRoom;
            const QMargins margins = chart->margins();
            needed += margins.left() + margins.right() + 2 * kEntryRoom;
        }
        // A new minimum can resize the view and lead back here, but the sum does not depend on the
        // view's width, so the second pass sets the same value and it ends there.
        view_.setMinimumWidth(std::max(floor_, needed));
    }

    QChartView& view_;
    int floor_ = 0;
    bool floorSet_ = false;
};

}  // namespace

void KeepLegendWhole(QChartView& view) {
    // A second keeper would take the already widened minimum as its floor.
    if (!view.findChild<QObject*>("LegendWidthKeeper", Qt::FindDirectChildrenOnly))
        new LegendWidthKeeper(view);
}

QChartView* MakeChartView(QChart* chart, QWidget* parent, const char* name, QSize minimum, bool zoomable) {
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(minimum);
    KeepLegendWhole(*view);
    if (zoomable) ChartCursors::Instance().AttachToChart(view);
    return view;
}

QValueAxis* MakeFixedValueAxis(double maximum, double step) {
    auto* axis = new QValueAxis;
    axis->setRange(0, maximum);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setLabelFormat("%d");
    return axis;
}

QLineSeries* MakeLineSeries(const char* name, const QColor& colour, Qt::PenStyle style, int width) {
    auto* series = new QLineSeries;
    series->setObjectName(name);
    series->setName(name);
    QPen pen(colour);
    pen.setWidth(width);
    pen.setStyle(style);
    series->setPen(pen);
    return series;
}

void AddLine(QLineSeries* series, const std::vector<QPointF>& points, int labelled, const std::string& label) {
    series->clear();
    series->append(QList<QPointF>(points.begin(), points.end()));
    series->setPointLabelsFormat(QString::fromStdString(label));
    series->setPointLabelsVisible(true);
    // Visibility was just turned on for the whole series, so each point needs its own setting to
    // switch the others off. An index outside the points, such as -1, shows no label.
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
        series->setPointConfiguration(i, QXYSeries::PointConfiguration::LabelVisibility, i == labelled);
}

QList<QPointF> ChartPoints(const std::vector<ChartPoint>& points) {
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(points.size()));
    for (const ChartPoint& p : points) list.append(QPointF(p.x, p.y));
    return list;
}

std::vector<ChartPoint> CorePoints(const QList<QPointF>& points) {
    std::vector<ChartPoint> list;
    list.reserve(static_cast<size_t>(points.size()));
    for (const QPointF& p : points) list.push_back({p.x(), p.y()});
    return list;
}

QList<QPointF> Stairs(const std::vector<ChartPoint>& points) {
    QList<QPointF> list;
    for (size_t i = 0; i < points.size(); ++i) {
        // A change of value adds a corner at the old height: (0,1), (5,3), (8,3) becomes (0,1),
        // (5,1), (5,3), (8,3). Equal neighbours need none.
        if (i > 0 && points[i].y != points[i - 1].y) list.append(QPointF(points[i].x, points[i - 1].y));
        list.append(QPointF(points[i].x, points[i].y));
    }
    return list;
}

void SetMinuteAxis(QChart& chart, QCategoryAxis& axis, double maximum,
                   std::function<std::string(double seconds)> label) {
    // A maximum of 0 would otherwise leave the axis without any span.
    axis.setRange(0, std::max(maximum, 1.0));
    minute_axis::KeepReadable(chart, axis, [label = std::move(label)](double seconds) {
        return QString::fromStdString(label(seconds));
    });
}

std::vector<std::uint8_t> ChartPicture(QChartView& view, QSize size) {
    QChart* content = view.chart();
    // Geometry and background are changed on the live chart, so both are remembered and put back
    // after the drawing.
    const QRectF geometry = content->geometry();
    const QBrush background = content->backgroundBrush();
    content->setBackgroundBrush(Qt::white);
    content->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    // Delivers the waiting layout requests now instead of at the next turn of the event loop;
    // otherwise the picture could show the chart laid out for its old size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        content->scene()->render(&painter, QRectF(image.rect()), QRectF(QPointF(0, 0), QSizeF(size)));
    }
    content->setGeometry(geometry);
    content->setBackgroundBrush(background);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

QSize PictureSizeFor(double width, double height) {
    constexpr int kWidth = 1000;
    // A box of 200 × 100 gives 1000 × 500; fractions of a pixel are cut off. In the fallback the
    // multiplication comes first, as 3 / 4 alone is 0 in whole numbers.
    return width > 0 ? QSize(kWidth, static_cast<int>(kWidth * height / width))
                     : QSize(kWidth, kWidth * 3 / 4);
}

QChart* MakeValueChart(const char* name, const QString& bottomTitle, const QString& leftTitle) {
    auto* chart = new QChart;
    chart->setObjectName(name);
    // The side also fixes the orientation, bottom horizontal and left vertical, by which ValueAxis
    // and the view's AddSeries find these axes again.
    for (const auto& [side, title] :
         {std::pair{Qt::AlignBottom, &bottomTitle}, std::pair{Qt::AlignLeft, &leftTitle}}) {
        auto* axis = new QValueAxis;
        axis->setTitleText(*title);
        chart->addAxis(axis, side);
    }
    return chart;
}

QValueAxis* ValueAxis(const QChartView& view, Qt::Orientation orientation) {
    const QList<QAbstractAxis*> axes = view.chart()->axes(orientation);
    // The cast also gives null when the first axis is of another kind, such as a category axis.
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.front());
}

void AddSeries(QChartView& view, QAbstractSeries* series) {
    QChart& chart = *view.chart();
    // The chart must already have an axis in each direction, as one from MakeValueChart does,
    // because front() needs a list that is not empty.
    AddSeries(chart, series, chart.axes(Qt::Horizontal).front(), chart.axes(Qt::Vertical).front());
}

void SetRange(QValueAxis& axis, const ChartRange& range) { axis.setRange(range.min, range.max); }

void SetTickStep(QValueAxis& axis, double step) {
    // The interval and anchor count only for dynamic ticks. Anchored at 0, a range of 30 to 100
    // with step 25 has ticks at 50, 75 and 100, not at 30, 55 and 80.
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(0);
    axis.setTickInterval(step);
}

QScatterSeries* MakeScatterSeries(const char* name, const QColor& colour, double markerSize) {
    auto* series = new QScatterSeries;
    series->setObjectName(name);
    series->setName(name);
    series->setColor(colour);
    // The border has a colour of its own, which would otherwise outline each marker differently.
    series->setBorderColor(colour);
    series->setMarkerSize(markerSize);
    return series;
}

}  // namespace chart_kit
