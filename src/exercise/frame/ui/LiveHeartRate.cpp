/*
 * Takes its text, its sign for no value and its test of a reading from analyze_frame, so live and
 * stored heart rates follow one rule.
 */
#include "exercise/frame/ui/LiveHeartRate.h"

#include <QLabel>
#include <QString>

#include "exercise/frame/AnalyzeFrame.h"

namespace live_heart_rate {

void Show(QLabel& label, int bpm) {
    label.setText(QString::fromStdString(analyze_frame::HeartRateText(bpm)));
}

void ShowNone(QLabel& label) { label.setText(QString::fromUtf8(analyze_frame::kNoValue)); }

std::optional<QPointF> CurvePoint(double x, int bpm) {
    if (!analyze_frame::IsReadHeartRate(bpm)) return std::nullopt;
    return QPointF(x, bpm);
}

}  // namespace live_heart_rate
