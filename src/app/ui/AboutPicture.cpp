/*
 * Paints the picture from plain shapes at every call, so no image file is needed. Later shapes
 * cover earlier ones: background, wheel, then trace.
 */
#include "app/ui/AboutPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

QPixmap AboutPicture() {
    constexpr int kSize = 145;
    QPixmap picture(kSize, kSize);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kSize);
    sky.setColorAt(0, QColor(24, 64, 120));
    sky.setColorAt(1, QColor(8, 24, 56));
    // A new QPixmap has undefined contents, so the fill must cover all of it.
    painter.fillRect(picture.rect(), sky);

    // The flywheel with its spokes.
    const QPointF hub(72.5, 88);
    painter.setPen(QPen(QColor(220, 228, 240), 6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(hub, 44, 44);
    painter.setPen(QPen(QColor(160, 176, 200), 2));
    for (int i = 0; i < 8; ++i) {
        // Eight spokes 45 degrees apart; y grows downwards, so i = 2 ends at (72.5, 128), just
        // inside the rim.
        const double angle = i * M_PI / 4;
        painter.drawLine(hub, hub + QPointF(40 * std::cos(angle), 40 * std::sin(angle)));
    }
    painter.setBrush(QColor(220, 228, 240));
    // Drawn after the spokes to cover the point where they meet.
    painter.drawEllipse(hub, 7, 7);

    // A heart-rate trace across the top.
    QPainterPath trace(QPointF(4, 34));
    for (const QPointF& point : {QPointF(38, 34), QPointF(48, 14), QPointF(58, 56), QPointF(68, 24),
                                 QPointF(76, 34), QPointF(141, 34)})
        trace.lineTo(point);
    painter.setPen(QPen(QColor(232, 64, 64), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this the path would be filled with the hub's colour.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(trace);
    return picture;
}
