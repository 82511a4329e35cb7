#pragma once
// The time axes of the charts run in seconds and are labelled in whole minutes.
// Qt Charts gives each label of a category axis an equal share of the axis and
// shortens every label to "..." that is wider than its share, so a label at
// every minute suits a short test only. An axis kept here is labelled at the
// smallest readable step of whole minutes, by the value axes' rule
// (axis_ticks::ReadableStep): every minute where the labels fit, else every
// 2, 5, 10, 20, 50 … minutes.
#include <QString>
#include <functional>

class QCategoryAxis;
class QChart;

namespace minute_axis {

// The text of the label at `seconds`, a whole minute.
using LabelText = std::function<QString(double seconds)>;

// Labels `axis`, a category axis of `chart` over seconds, at every multiple of
// the readable step within its range, each with `text`'s text of its second;
// 0 gets a label only when `labelAtZero`. Refits the labels as the chart is
// laid out at another size (a resize, the report's picture), the axis
// re-ranged (a zoom) or its label font changed. A later call gives the axis its
// new text and labels it again at once.
void KeepReadable(QChart& chart, QCategoryAxis& axis, LabelText text, bool labelAtZero = true);

}  // namespace minute_axis
