#pragma once
// Colours that carry meaning (a heart rate's red, a power column's blue) must
// stay readable on whatever background the desktop theme gives them.
#include <QColor>

class QWidget;

// The contrast of two colours as the sRGB relative-luminance ratio, from 1
// (the same luminance) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// `colour` itself when it reaches `minimumRatio` against `background`, else
// the nearest shade of it that does: darker on a light background, lighter on
// a dark one, so its hue still tells what it means.
QColor ReadableOn(const QColor& colour, const QColor& background, double minimumRatio = 4.5);

// Draws `widget`'s text in `colour`, made readable on the widget's own background.
void SetReadableTextColour(QWidget& widget, const QColor& colour);
