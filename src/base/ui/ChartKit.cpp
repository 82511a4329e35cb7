#include "base/ui/ChartKit.h"

#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QValueAxis>
#include <algorithm>

#include "base/ui/ChartCursors.h"

namespace chart_kit {

void TimeChart::Add(QAbstractSeries* series, bool onRightAxis) const {
    AddSeries(*chart, series, bottom, onRightAxis ? right : left);
}

TimeChart MakeTimeChart() {
    TimeChart parts{new QChart, new QCategoryAxis, new QValueAxis, new QValueAxis};
    parts.chart->legend()->setAlignment(Qt::AlignBottom);
    parts.chart->setMargins(QMargins(2, 2, 2, 2));
    parts.chart->setPlotAreaBackgroundBrush(Qt::white);
    parts.chart->setPlotAreaBackgroundVisible(true);
    parts.bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    parts.left->setLabelFormat("%d");
    parts.right->setLabelFormat("%d");
    parts.chart->addAxis(parts.bottom, Qt::AlignBottom);
    parts.chart->addAxis(parts.left, Qt::AlignLeft);
    parts.chart->addAxis(parts.right, Qt::AlignRight);
    return parts;
}

void AddSeries(QChart& chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart.addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

QChartView* MakeChartView(QChart* chart, QWidget* parent, const char* name, QSize minimum, bool zoomable) {
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(minimum);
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
        if (i > 0 && points[i].y != points[i - 1].y) list.append(QPointF(points[i].x, points[i - 1].y));
        list.append(QPointF(points[i].x, points[i].y));
    }
    return list;
}

void SetMinuteAxis(QCategoryAxis& axis, double maximum,
                   const std::function<std::string(double seconds)>& label) {
    for (const QString& text : axis.categoriesLabels()) axis.remove(text);
    axis.setStartValue(0);
    for (double value = 0; value <= maximum; value += 60)
        axis.append(QString::fromStdString(label(value)), value);
    axis.setRange(0, std::max(maximum, 1.0));
}

std::vector<std::uint8_t> ChartPicture(QChartView& view, QSize size) {
    QChart* content = view.chart();
    const QRectF geometry = content->geometry();
    const QBrush background = content->backgroundBrush();
    content->setBackgroundBrush(Qt::white);
    content->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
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
    return width > 0 ? QSize(kWidth, static_cast<int>(kWidth * height / width))
                     : QSize(kWidth, kWidth * 3 / 4);
}

}  // namespace chart_kit
