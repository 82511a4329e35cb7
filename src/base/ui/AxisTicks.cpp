#include "base/ui/AxisTicks.h"

#include <QAbstractAxis>
#include <QChart>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsView>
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
    const QByteArray conversion = format.toLatin1();
    const bool integer = format.contains('d') || format.contains('i');
    double widest = 0;
    for (const double value : {axis.min(), axis.max()}) {
        // Each branch its own call: one conditional would hand an integer conversion a double.
        const QString label = integer ? QString::asprintf(conversion.constData(), static_cast<int>(value))
                                      : QString::asprintf(conversion.constData(), value);
        widest = std::max(widest, metrics.horizontalAdvance(label));
    }
    return widest + 2 * kLabelPadding;
}

// Before its first layout a chart has no plot area: its own size stands in,
// so that the first layout already labels a readable step, not every designed
// one (a label per test on a comparison of thousands costs a frame's time).
// Before its view was first shown it has no size either, and the view's first
// resize measures every label of the step the axis then holds to size the
// chart: the view's size stands in for that.
QRectF PlotOrChartArea(const QChart& chart) {
    const QRectF plot = chart.plotArea();
    if (!plot.isEmpty()) return plot;
    if (!chart.size().isEmpty() || !chart.scene()) return QRectF(QPointF(), chart.size());
    const QList<QGraphicsView*> views = chart.scene()->views();
    return views.isEmpty() ? QRectF() : QRectF(views.front()->rect());
}

void Fit(QChart& chart, QValueAxis& axis) {
    if (axis.tickType() != QValueAxis::TicksDynamic || axis.tickInterval() <= 0) return;
    // A step differing from the one set here was set by the window: its new design.
    const QVariant applied = axis.property(kAppliedStep);
    if (!applied.isValid() || applied.toDouble() != axis.tickInterval())
        axis.setProperty(kDesignStep, axis.tickInterval());
    const Qt::Orientation orientation = axis.orientation();
    const double length = AxisLength(chart, orientation);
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
    // Qt Charts makes a new range's tick labels after telling its new ends and
    // before telling the range: fitted at the ends, a range widened by thousands
    // of steps (a zoom reset on a group's test numbers) never gets a label for
    // each. An end told first may stand beyond the other, old one.
    const auto fitAtEnd = [chart = QPointer<QChart>(chart), axis] {
        if (chart && axis->min() <= axis->max()) Fit(*chart, *axis);
    };
    QObject::connect(axis, &QValueAxis::minChanged, chart, fitAtEnd);
    QObject::connect(axis, &QValueAxis::maxChanged, chart, fitAtEnd);
    QObject::connect(axis, &QValueAxis::labelsFontChanged, chart, [chart = QPointer<QChart>(chart), axis] {
        if (chart) Fit(*chart, *axis);
    });
}

// Qt Charts keeps this much room at the ends of an axis title.
constexpr double kTitlePadding = 4;
constexpr double kSmallestTitlePoints = 6;
constexpr char kDesignTitleFont[] = "axisTicksDesignTitleFont";
constexpr char kAppliedTitleFont[] = "axisTicksAppliedTitleFont";
constexpr char kTitleHiddenToFit[] = "axisTicksTitleHiddenToFit";
constexpr char kTitleWatched[] = "axisTicksTitleWatched";

double TitleLength(const QFont& font, const QString& title) {
    return QFontMetricsF(font).horizontalAdvance(title) + 2 * kTitlePadding;
}

bool TitleFits(const QFont& font, const QString& title, double axisLength) {
    return TitleLength(font, title) <= axisLength;
}

void FitTitle(QChart& chart, QAbstractAxis& axis) {
    const bool hiddenHere = axis.property(kTitleHiddenToFit).toBool();
    if (axis.titleText().isEmpty() || (!axis.isTitleVisible() && !hiddenHere)) return;
    // A font differing from the one set here was set by the window: its new design.
    const QVariant applied = axis.property(kAppliedTitleFont);
    if (!applied.isValid() || applied.value<QFont>() != axis.titleFont())
        axis.setProperty(kDesignTitleFont, axis.titleFont());
    const QRectF plot = chart.plotArea();
    const double length = axis.orientation() == Qt::Vertical ? plot.height() : plot.width();
    if (length <= 0) return;
    const QFont font = FittingTitleFont(axis.property(kDesignTitleFont).value<QFont>(), axis.titleText(), length);
    axis.setProperty(kAppliedTitleFont, font);
    if (font != axis.titleFont()) axis.setTitleFont(font);
    const bool fits = TitleFits(font, axis.titleText(), length);
    axis.setProperty(kTitleHiddenToFit, !fits);
    if (fits != axis.isTitleVisible()) axis.setTitleVisible(fits);
}

}  // namespace

double WholeTitleLength(const QAbstractAxis& axis) { return TitleLength(axis.titleFont(), axis.titleText()); }

QFont FittingTitleFont(const QFont& design, const QString& title, double axisLength) {
    QFont font = design;
    // A font sized in pixels has no point size to step down from.
    if (design.pointSizeF() <= 0) return font;
    for (double points = design.pointSizeF();
         points > kSmallestTitlePoints &&
         !TitleFits(font, title, axisLength);) {
        points = std::max(kSmallestTitlePoints, points - 0.5);
        font.setPointSizeF(points);
    }
    return font;
}

void KeepTitlesWhole(QChart* chart) {
    const auto watchAll = [chart] {
        for (QAbstractAxis* axis : chart->axes()) {
            if (axis->property(kTitleWatched).isValid()) continue;
            axis->setProperty(kTitleWatched, true);
            QObject::connect(axis, &QAbstractAxis::titleTextChanged, chart,
                             [chart = QPointer<QChart>(chart), axis] {
                                 if (chart) FitTitle(*chart, *axis);
                             });
        }
    };
    watchAll();
    QObject::connect(chart, &QChart::plotAreaChanged, chart, [chart, watchAll] {
        watchAll();
        for (QAbstractAxis* axis : chart->axes()) FitTitle(*chart, *axis);
    });
}

double ReadableStep(double designStep, double span, double axisLength, double labelExtent, int emptySlots) {
    if (designStep <= 0 || span <= 0 || axisLength <= 0) return designStep;
    static constexpr double kFactors[] = {1, 2, 5};
    for (double decade = 1; decade <= 1e6; decade *= 10)
        for (const double factor : kFactors) {
            const double step = designStep * factor * decade;
            const double labels = std::floor(span / step) + 1;
            if (axisLength / (labels + emptySlots) >= labelExtent || labels <= 1) return step;
        }
    return designStep;
}

double AxisLength(const QChart& chart, Qt::Orientation orientation) {
    const QRectF area = PlotOrChartArea(chart);
    return orientation == Qt::Vertical ? area.height() : area.width();
}

void SetDesignedStep(QChart& chart, QValueAxis& axis, double step) {
    Watch(&chart, &axis);
    axis.setProperty(kDesignStep, step);
    axis.setProperty(kAppliedStep, step);
    if (axis.tickInterval() != step) axis.setTickInterval(step);
    Fit(chart, axis);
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
    // The view gives the chart its size, and the chart tells it, before the
    // chart lays itself out.
    const auto fitBeforeFirstLayout = [chart] {
        if (chart->plotArea().isEmpty()) FitAll(*chart);
    };
    QObject::connect(chart, &QChart::widthChanged, chart, fitBeforeFirstLayout);
    QObject::connect(chart, &QChart::heightChanged, chart, fitBeforeFirstLayout);
    fitBeforeFirstLayout();
}

}  // namespace axis_ticks
