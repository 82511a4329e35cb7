#pragma once
// The grid lines of a value axis and the label of each, as Qt Charts makes
// them from the axis's own settings (tick type, tick count or anchor and
// interval, range, label format), so a test reads what an axis says from the
// axis, not from the pixels of a shot.
#include <QRegularExpression>
#include <QString>
#include <QValueAxis>
#include <cmath>
#include <vector>

namespace value_axis_lines {

struct Line {
    double value;
    QString label;
};

// `value` written with the axis's printf-style label format, as the chart
// writes it: an integer conversion takes the value cut to a whole number.
inline QString LabelOf(const QValueAxis& axis, double value) {
    const QString format = axis.labelFormat();
    static const QRegularExpression conversion(
        QStringLiteral("%[\\-\\+#\\s\\d\\.\\'lhjztL]*([dicuoxfegXFEG])"));
    const QRegularExpressionMatch match = conversion.match(format);
    if (!match.hasMatch()) return QString::number(value);
    const QChar kind = match.captured(1).at(0);
    const QByteArray bytes = format.toLatin1();
    if (QStringLiteral("dic").contains(kind)) return QString::asprintf(bytes.constData(), qint64(value));
    if (QStringLiteral("uoxX").contains(kind)) return QString::asprintf(bytes.constData(), quint64(value));
    return QString::asprintf(bytes.constData(), value);
}

inline std::vector<Line> LinesOf(const QValueAxis& axis) {
    std::vector<Line> lines;
    const double min = axis.min(), max = axis.max();
    if (axis.tickType() == QValueAxis::TicksDynamic) {
        const double interval = axis.tickInterval();
        if (interval <= 0) return lines;
        // From the first multiple of the interval past the anchor within the range.
        const double anchor = axis.tickAnchor();
        for (double value = anchor - std::floor((anchor - min) / interval) * interval; value <= max;
             value += interval)
            lines.push_back({value, LabelOf(axis, value)});
        return lines;
    }
    const int count = axis.tickCount();
    for (int i = 0; i < count; ++i) {
        const double value = count > 1 ? min + i * (max - min) / (count - 1) : min;
        lines.push_back({value, LabelOf(axis, value)});
    }
    return lines;
}

}  // namespace value_axis_lines
