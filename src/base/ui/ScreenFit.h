#pragma once
// A dialog whose texts arrive while it is shown grows from where it opened.
// These keep it within the screen's available area (its input, so that any
// screen size can be tried): a line is broken only where it would not fit the
// area, and the dialog moves left or up as it grows.
// (The service tool keeps a copy of its own: it shares no code.)
#include <QPoint>
#include <QRect>
#include <QString>

class QFontMetrics;
class QLabel;
class QWidget;

namespace screen_fit {

// The area of the screen `window` is on, less its task bars and docks.
QRect AvailableArea(const QWidget& window);

// Where a window whose frame is `frame` goes to lie within `area`: moved left or
// up only as far as it must; a frame larger than the area starts at its edge.
QPoint TopLeftWithin(const QRect& frame, const QRect& area);

// Moves `window` so, when it is not there yet.
void MoveWithin(QWidget& window, const QRect& area);

// `text` with each line wider than `width` broken at its spaces, and a word wider
// than `width` (a device path) after a "/", "-" or "_"; a line that fits stays whole.
QString BrokenToWidth(const QString& text, const QFontMetrics& metrics, int width);

// The width a label in `window`'s outer layout has for a line while the
// window's frame lies within `area`.
int LabelRoomWithin(const QWidget& window, const QRect& area);

// Shows `text` broken for `area` in `label` of `window`; a screen reader gets `text` as it is.
void ShowWithin(QLabel& label, const QWidget& window, const QString& text, const QRect& area);

}  // namespace screen_fit
