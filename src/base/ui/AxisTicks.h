#pragma once
// Qt Charts shortens every label of a value axis to "…" once its labels are
// closer together than their text is tall (or wide, on a horizontal axis); the
// designed tick steps suit the designed window size only. A chart set up here
// keeps each axis's designed step where it fits and widens it where it does not.
#include <QtCore/qnamespace.h>

class QAbstractAxis;
class QChart;
class QFont;
class QString;
class QValueAxis;

namespace axis_ticks {

// The step to label an axis of `span` units at: `designStep` × 1, 2, 5, 10, 20,
// 50 … the first at which each label gets `labelExtent` pixels (text and its
// padding) of the axis's `axisLength`, shared with `emptySlots` more that take
// a label's room without showing one.
double ReadableStep(double designStep, double span, double axisLength, double labelExtent,
                    int emptySlots = 0);

// The pixels `chart`'s plot gives an axis along `orientation`; before the
// chart was first laid out, what its own size or its view's stands in for.
double AxisLength(const QChart& chart, Qt::Orientation orientation);

// Keeps the labels of `chart`'s value axes with dynamic ticks readable as the
// chart is resized or an axis re-ranged; a step a window sets later becomes
// the axis's designed step.
void KeepLabelsReadable(QChart* chart);

// Makes `step` the designed step of `axis`, a value axis with dynamic ticks
// of a chart handed to KeepLabelsReadable, and fits it to the chart now:
// a step the window sets on the axis becomes the design only at the next
// range change or layout, and one equal to a widened step not at all.
void SetDesignedStep(QChart& chart, QValueAxis& axis, double step);

// The axis length that `axis`'s title needs to be drawn whole at its font.
double WholeTitleLength(const QAbstractAxis& axis);

// The largest size, from `design` down to a small floor in half points, at
// which `title` plus its padding spans no more than `axisLength` pixels.
QFont FittingTitleFont(const QFont& design, const QString& title, double axisLength);

// Keeps the titles of `chart`'s axes whole as the chart is resized: a title
// longer than its axis is drawn smaller, and one that does not fit even so is
// hidden rather than shortened with "..."; a font a window sets later becomes
// the title's design, and a title the window hid stays hidden.
void KeepTitlesWhole(QChart* chart);

}  // namespace axis_ticks
