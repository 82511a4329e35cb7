#pragma once
// The live heart rate of a run window, shown by the rule the analyses show a
// stored one by: a heart rate not read (the ergometer sends 0 for a second
// the chest belt read nothing) shows "–", never 0, and gives no point on the
// curve, whose line then joins the readings around the gap instead of
// dropping to the axis.
#include <QPointF>
#include <optional>

class QLabel;

namespace live_heart_rate {

// The number, or "–" for a heart rate not read.
void Show(QLabel& label, int bpm);
// "–": no heart rate to show (no usable ergometer, a lost link, nothing read yet).
void ShowNone(QLabel& label);
// The curve's point at `x` for a heart rate; none for one not read.
std::optional<QPointF> CurvePoint(double x, int bpm);

}  // namespace live_heart_rate
