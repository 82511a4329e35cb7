/*
 * Paints the tool's small pictures with QPainter and hands them out by name. ServicePicture
 * chooses the drawing function, and each drawing starts on a transparent Canvas and shares
 * DrawWheel and the two blues. Nothing is cached, so every call paints anew, and Qt needs its GUI
 * application object to exist before the first one.
 */
#include "service/ui/ServicePictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kBlue(0x1f, 0x4e, 0x9c);
const QColor kLightBlue(0x7a, 0xa7, 0xe0);

// A wheel with spokes: the ergometer's flywheel.
void DrawWheel(QPainter& p, const QRectF& box, const QColor& color) {
    // The line grows with the wheel but never falls below 1.5: a box 60 wide gives about 4.3,
    // while one of 17 would give 1.2 and gets 1.5.
    p.setPen(QPen(color, std::max(1.5, box.width() / 14)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box);
    const QPointF c = box.center();
    for (int i = 0; i < 6; ++i) {
        // Starts as a horizontal radius; setAngle turns it about the centre and keeps its length.
        // Six steps of 60 degrees fill the circle, and the box must be square for the spokes to
        // meet the rim.
        QLineF spoke(c, c + QPointF(box.width() / 2, 0));
        spoke.setAngle(i * 60.0);
        p.drawLine(spoke);
    }
}

QPixmap Canvas(int w, int h) {
    QPixmap pixmap(w, h);
    // A new QPixmap has undefined content, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap Transfer() {
    QPixmap pixmap = Canvas(40, 39);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kLightBlue);
    p.drawRoundedRect(QRectF(2, 6, 16, 12), 2, 2);  // the computer
    p.setBrush(kBlue);
    p.drawRect(QRectF(7, 18, 6, 4));
    DrawWheel(p, QRectF(21, 19, 17, 17), kBlue);  // the ergometer
    // DrawWheel leaves its own pen in the painter, so the dashed one is set after it.
    p.setPen(QPen(kBlue, 2, Qt::DashLine));
    p.drawLine(QPointF(10, 24), QPointF(10, 30));
    p.drawLine(QPointF(10, 30), QPointF(21, 28));
    return pixmap;
}

QPixmap Maker() {
    QPixmap pixmap = Canvas(64, 39);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DrawWheel(p, QRectF(2, 4, 31, 31), kBlue);
    QFont font;
    font.setBold(true);
    // Set in pixels and not points, so the letters keep their size in the 30-pixel box at any
    // screen resolution.
    font.setPixelSize(14);
    p.setFont(font);
    p.setPen(kBlue);
    p.drawText(QRectF(34, 0, 30, 39), Qt::AlignCenter, "TS");
    return pixmap;
}

QPixmap About() {
    QPixmap pixmap = Canvas(145, 145);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 145);
    sky.setColorAt(0, QColor(0xe8, 0xf0, 0xfb));
    sky.setColorAt(1, kLightBlue);
    p.fillRect(pixmap.rect(), sky);
    DrawWheel(p, QRectF(20, 60, 60, 60), kBlue);
    p.setPen(QPen(kBlue, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(50, 90), QPointF(95, 40));  // frame
    p.drawLine(QPointF(95, 40), QPointF(120, 40)); // handlebar
    p.drawLine(QPointF(70, 55), QPointF(60, 45));  // seat post
    p.drawLine(QPointF(50, 45), QPointF(70, 45));  // saddle
    p.drawLine(QPointF(40, 125), QPointF(120, 125));
    return pixmap;
}

// `left` gives the wheel, otherwise a screen on its stand.
QPixmap SplashPicture(bool left) {
    QPixmap pixmap = Canvas(90, 70);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (left) {
        DrawWheel(p, QRectF(15, 5, 60, 60), kBlue);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(kLightBlue);
        p.drawRoundedRect(QRectF(10, 8, 70, 44), 4, 4);
        p.setBrush(kBlue);
        p.drawRect(QRectF(38, 52, 14, 8));
        p.drawRect(QRectF(25, 60, 40, 4));
    }
    return pixmap;
}

}  // namespace

QPixmap ServicePicture(const QString& name) {
    // The comparison is exact, letter case included.
    if (name == "IDI_COLOR_XP") return Transfer();
    if (name == "TesvalImage") return Maker();
    if (name == "Image1") {
        QPixmap pixmap = Canvas(39, 39);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        DrawWheel(p, QRectF(4, 4, 31, 31), kLightBlue);
        return pixmap;
    }
    if (name == "About") return About();
    if (name == "SplashLeft") return SplashPicture(true);
    if (name == "SplashRight") return SplashPicture(false);
    return {};
}
