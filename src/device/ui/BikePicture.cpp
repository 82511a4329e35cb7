#include "device/ui/BikePicture.h"

#include <QPainter>

QPixmap BikePicture(const QString& model, const QColor& frame) {
    QPixmap pixmap(kBikePictureSize);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 3));
    p.drawEllipse(QPointF(58, 150), 34, 34);  // flywheel
    p.setPen(QPen(frame, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(58, 150), QPointF(100, 100));   // down tube
    p.drawLine(QPointF(100, 100), QPointF(140, 190));  // seat post to the rear foot
    p.drawLine(QPointF(30, 195), QPointF(165, 195));   // base
    p.drawLine(QPointF(58, 150), QPointF(62, 60));     // handlebar stem
    p.drawLine(QPointF(100, 100), QPointF(112, 72));   // seat post
    p.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(98, 68), QPointF(130, 68));  // saddle
    p.drawLine(QPointF(48, 56), QPointF(76, 56));   // handlebar
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 8, kBikePictureSize.width(), 30), Qt::AlignCenter, model);
    return pixmap;
}
