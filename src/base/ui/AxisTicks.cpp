#include "base/ui/AxisTicks.h"

#include <QChart>
#include <QFontMetricsF>
#include <QPointer>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace axis_ticks {

namespace {

// Qt Charts keeps this much room on each side of a label.
constexpr double kLabelPadding = 4;
constexpr char kDesignStep[] = "axisTicksDesignStep";
constexpr char kAppliedStep[] = "axisTicksAppliedStep";

double LabelExtent(const QValueAxis& axis, Qt::Orientation orientation) {
    const QFontMetricsF metrics(axis.labelsFont());
    if (orientation == Qt::Vertical) return metrics.height() + 2 * kLabelPadding;
    const QString format = axis.labelFormat().isEmpty() ? QStringLiteral("%g") : axis.labelFormat();
    double widest = 0;
    for (const double value : {axis.min(), axis.max()})
        widest = std::max(widest, metrics.horizontalAdvance(QString::asprintf(
                                      format.toLatin1().constData(),
                                      format.contains('d') || format.contains('i') ? static_cast<int>(value) : value)));
    return widest + 2 * kLabelPadding;
}

void Fit(QChart& chart, QValueAxis& axis) {
    if (axis.tickType() != QValueAxis::TicksDynamic || axis.tickInterval() <= 0) return;
    // A step differing from the one set here was set by the window: its new design.
    const QVariant applied = axis.property(kAppliedStep);
    if (!applied.isValid() || applied.toDouble() != axis.tickInterval())
        axis.setProperty(kDesignStep, axis.tickInterval());
    const Qt::Orientation orientation = axis.orientation();
    const QRectF plot = chart.plotArea();
    const double length = orientation == Qt::Vertical ? plot.height() : plot.width();
    if (length <= 0) return;
    const double step = ReadableStep(axis.property(kDesignStep).toDouble(), axis.max() - axis.min(), length,
                                     LabelExtent(axis, orientation));
    axis.setProperty(kAppliedStep, step);
    if (step != axis.tickInterval()) axis.setTickInterval(step);
}

void FitAll(QChart& chart) {
    for (QAbstractAxis* axis : chart.axes())
        if (auto* valueAxis = qobject_cast<QValueAxis*>(axis)) Fit(chart, *valueAxis);
}

void Watch(QChart* chart, QValueAxis* axis) {
    if (axis->property(kDesignStep).isValid()) return;
    axis->setProperty(kDesignStep, axis->tickInterval());
    QObject::connect(axis, &QValueAxis::rangeChanged, chart, [chart = QPointer<QChart>(chart), axis] {
        if (chart) Fit(*chart, *axis);
    });
    QObject::connect(axis, &QValueAxis::labelsFontChanged, chart, [chart = QPointer<QChart>(chart), axis] {
        if (chart) Fit(*chart, *axis);
    });
}

}  // namespace

double ReadableStep(double designStep, double span, double axisLength, double labelExtent) {
    if (designStep <= 0 || span <= 0 || axisLength <= 0) return designStep;
    static constexpr double kFactors[] = {1, 2, 5};
    for (double decade = 1; decade <= 1e6; decade *= 10)
        for (const double factor : kFactors) {
            const double step = designStep * factor * decade;
            const double labels = std::floor(span / step) + 1;
            if (axisLength / labels >= labelExtent || labels <= 1) return step;
        }
    return designStep;
}

void KeepLabelsReadable(QChart* chart) {
    for (QAbstractAxis* axis : chart->axes())
        if (auto* valueAxis = qobject_cast<QValueAxis*>(axis)) Watch(chart, valueAxis);
    QObject::connect(chart, &QChart::plotAreaChanged, chart, [chart] {
        // Axes added after the chart was set up are watched from their first layout on.
        for (QAbstractAxis* axis : chart->axes())
            if (auto* valueAxis = qobject_cast<QValueAxis*>(axis)) Watch(chart, valueAxis);
        FitAll(*chart);
    });
}

}  // namespace axis_ticks
