#include "base/ui/MinuteAxis.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/ui/AxisTicks.h"

namespace minute_axis {

namespace {

constexpr double kSecondsPerAxisMinute = 60;
// Qt Charts keeps this much room on each side of a label, and its text item
// half a pixel more on each side of the text.
constexpr double kMinuteLabelPadding = 4;
constexpr double kMinuteTextItemMargins = 1;
// A category axis shares its length among its labels and the end of its last
// category, which shows none.
constexpr int kCategoryEndShares = 1;

using MinuteLabels = std::vector<std::pair<QString, double>>;

class MinuteLabeller : public QObject {
public:
    MinuteLabeller(QChart& chart, QCategoryAxis& axis) : QObject(&axis), chart_(&chart), axis_(axis) {
        setObjectName("MinuteLabeller");
        const auto fit = [this] { Fit(); };
        connect(&chart, &QChart::plotAreaChanged, this, fit);
        // Before its first layout the chart's size stands in for its plot's.
        connect(&chart, &QChart::widthChanged, this, [this] {
            if (chart_ && chart_->plotArea().isEmpty()) Fit();
        });
        connect(&axis, &QValueAxis::rangeChanged, this, fit);
        connect(&axis, &QAbstractAxis::labelsFontChanged, this, fit);
    }

    void Label(LabelText text, bool labelAtZero) {
        text_ = std::move(text);
        labelAtZero_ = labelAtZero;
        Fit();
    }

private:
    // The room one label needs: the widest label of a whole minute in the range.
    double LabelExtent(double minimum, double maximum) const {
        const QFontMetricsF metrics(axis_.labelsFont());
        double widest = 0;
        for (const double value : {std::ceil(minimum / kSecondsPerAxisMinute) * kSecondsPerAxisMinute,
                                   std::floor(maximum / kSecondsPerAxisMinute) * kSecondsPerAxisMinute})
            widest = std::max(widest, metrics.horizontalAdvance(text_(value)));
        return std::ceil(widest) + kMinuteTextItemMargins + 2 * kMinuteLabelPadding;
    }

    MinuteLabels LabelsAt(double step, double minimum, double maximum) const {
        MinuteLabels labels;
        QSet<QString> used;
        for (double k = std::ceil(minimum / step); k * step <= maximum; ++k) {
            const double value = k * step;
            if (value == 0 && !labelAtZero_) continue;
            // A category axis keeps one category per text: repeated texts get invisible padding.
            QString text = text_(value);
            while (used.contains(text)) text += QChar(0x200B);
            used.insert(text);
            labels.emplace_back(std::move(text), value);
        }
        return labels;
    }

    bool Shows(const MinuteLabels& labels, double minimum) {
        const QStringList shown = axis_.categoriesLabels();
        if (shown.size() != static_cast<qsizetype>(labels.size())) return false;
        if (!shown.isEmpty() && axis_.startValue(shown.front()) != minimum) return false;
        for (qsizetype i = 0; i < shown.size(); ++i)
            if (shown[i] != labels[i].first || axis_.endValue(shown[i]) != labels[i].second) return false;
        return true;
    }

    void Fit() {
        if (!chart_ || !text_) return;
        const double minimum = axis_.min();
        const double maximum = axis_.max();
        const double step = axis_ticks::ReadableStep(kSecondsPerAxisMinute, maximum - minimum,
                                                     axis_ticks::AxisLength(*chart_, Qt::Horizontal),
                                                     LabelExtent(minimum, maximum), kCategoryEndShares);
        const MinuteLabels labels = LabelsAt(step, minimum, maximum);
        if (Shows(labels, minimum)) return;
        for (const QString& label : axis_.categoriesLabels()) axis_.remove(label);
        axis_.setStartValue(minimum);
        for (const auto& [text, value] : labels) axis_.append(text, value);
    }

    QPointer<QChart> chart_;
    QCategoryAxis& axis_;
    LabelText text_;
    bool labelAtZero_ = true;
};

}  // namespace

void KeepReadable(QChart& chart, QCategoryAxis& axis, LabelText text, bool labelAtZero) {
    QObject* kept = axis.findChild<QObject*>("MinuteLabeller", Qt::FindDirectChildrenOnly);
    auto* labeller = kept ? static_cast<MinuteLabeller*>(kept) : new MinuteLabeller(chart, axis);
    labeller->Label(std::move(text), labelAtZero);
}

}  // namespace minute_axis
