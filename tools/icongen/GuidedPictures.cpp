/*
 * Paints a fixed set of pictures with QPainter and writes them as PNG files. PaintGuidedPictures
 * hands a name, a size and a drawing function to Save, which runs the drawing twice, at single and
 * double scale, on a transparent image. Drawings therefore use the coordinates of the single size
 * and must set their own pen and brush. A failed file is reported and remembered, but the
 * remaining ones are still written.
 */
#include "GuidedPictures.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Drawing = std::function<void(QPainter&)>;

const QColor kFrameBlue(31, 95, 168);
const QColor kSkin(230, 180, 140);
const QColor kShirt(46, 158, 79);
const QColor kHeartRed(200, 40, 50);
const QColor kPanel(236, 242, 250);

// Drawn on a grid of the 1x size; the @2x file doubles every line.
bool Save(const QString& folder, const QString& name, int width, int height, const Drawing& draw) {
    bool ok = true;
    for (int scale : {1, 2}) {
        QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is saved, so painting is complete
            // and the image is no longer in use by a paint device.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            // Lines and curves are drawn anew at double size rather than enlarged from pixels, so
            // the @2x file stays sharp.
            p.scale(scale, scale);
            draw(p);
        }
        const QString path = QDir(folder).filePath(name + (scale == 2 ? "@2x.png" : ".png"));
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            // No early return: the other scale is still tried.
            ok = false;
        }
    }
    return ok;
}

// Runs from the notch down the left side to the tip and back up the right, with points as
// fractions of the box. For the box (8, 10, 84, 80) the notch lies at (50, 34) and the tip at (50,
// 86).
QPainterPath Heart(QRectF box) {
    const double x = box.x(), y = box.y(), w = box.width(), h = box.height();
    QPainterPath heart;
    heart.moveTo(x + w / 2, y + h * 0.3);
    heart.cubicTo(x + w * 0.35, y, x, y + h * 0.1, x + w * 0.05, y + h * 0.4);
    heart.cubicTo(x + w * 0.1, y + h * 0.65, x + w * 0.4, y + h * 0.8, x + w / 2, y + h * 0.95);
    heart.cubicTo(x + w * 0.6, y + h * 0.8, x + w * 0.9, y + h * 0.65, x + w * 0.95, y + h * 0.4);
    heart.cubicTo(x + w, y + h * 0.1, x + w * 0.65, y, x + w / 2, y + h * 0.3);
    return heart;
}

// A rider on the ergometer, the pedal crank at `crankDegrees`.
void PaintPedalling(QPainter& p, double crankDegrees) {
    p.fillRect(QRectF(0, 0, 255, 156), kPanel);
    p.setPen(QPen(kFrameBlue, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(60, 140), QPointF(200, 140));  // base
    p.drawLine(QPointF(100, 140), QPointF(115, 80));  // seat post
    p.drawLine(QPointF(170, 140), QPointF(175, 60));  // steering post
    p.setBrush(QColor(120, 130, 140));
    p.setPen(QPen(QColor(70, 80, 90), 3));
    p.drawEllipse(QPointF(185, 118), 20, 20);  // flywheel with its pendulum
    // Qt's y axis points down, so a growing angle turns the crank clockwise: 0 degrees puts the
    // pedal at (156, 112), 90 degrees at (140, 128), straight below the hub. The other pedal is
    // always opposite.
    const double a = crankDegrees * 3.14159265 / 180;
    const QPointF hub(140, 112);
    const QPointF pedal(hub.x() + 16 * std::cos(a), hub.y() + 16 * std::sin(a));
    const QPointF other(hub.x() - 16 * std::cos(a), hub.y() - 16 * std::sin(a));
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pedal, other);
    const QPointF hip(115, 72), shoulder(140, 40), hand(172, 58);
    p.setPen(QPen(QColor(40, 60, 120), 8, Qt::SolidLine, Qt::RoundCap));
    for (const QPointF& foot : {pedal, other}) {
        // The knee is the midpoint of hip and foot, pushed forward and up so that the leg bends.
        // For the foot at (156, 112) the midpoint (135.5, 92) becomes (145.5, 80).
        const QPointF knee((hip.x() + foot.x()) / 2 + 10, (hip.y() + foot.y()) / 2 - 12);
        p.drawLine(hip, knee);
        p.drawLine(knee, foot);
    }
    p.setPen(QPen(kShirt, 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(hip, shoulder);
    p.setPen(QPen(kSkin, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(shoulder, hand);
    p.setPen(Qt::NoPen);
    p.setBrush(kSkin);
    p.drawEllipse(QPointF(146, 26), 10, 10);
    p.setPen(QPen(QColor(90, 90, 90), 6, Qt::SolidLine, Qt::RoundCap));
    // Painted last, so it lies over the rounded ends of legs and trunk at the hip.
    p.drawLine(QPointF(105, 78), QPointF(125, 78));  // saddle
}

void PaintHeartPanel(QPainter& p) {
    p.fillRect(QRectF(0, 0, 255, 156), kPanel);
    p.setPen(QPen(QColor(200, 210, 225), 1));
    for (int x = 0; x < 255; x += 15) p.drawLine(QPointF(x, 0), QPointF(x, 156));
    for (int y = 0; y < 156; y += 15) p.drawLine(QPointF(0, y), QPointF(255, y));
    p.setPen(QPen(kHeartRed.lighter(130), 2));
    // Two equal beats: the second repeats the points from x = 60 to 98 moved right by 110. The
    // count passed to drawPolyline must match the array.
    const QPointF trace[] = {{0, 120},   {60, 120},  {70, 110},  {78, 135}, {88, 95},   {98, 120},
                             {170, 120}, {180, 110}, {188, 135}, {198, 95}, {208, 120}, {255, 120}};
    p.drawPolyline(trace, 12);
}

}  // namespace

bool PaintGuidedPictures(const QString& folder) {
    QDir().mkpath(folder);
    // The &= on bool does not short-circuit, so each Save runs even after an earlier one failed.
    bool ok = true;
    ok &= Save(folder, "IDI_PIC1", 255, 156, [](QPainter& p) { PaintPedalling(p, 0); });
    // A quarter turn from the first frame; the rest of the figure stays put, so swapping the two
    // pictures reads as pedalling.
    ok &= Save(folder, "IDI_PIC2", 255, 156, [](QPainter& p) { PaintPedalling(p, 90); });
    ok &= Save(folder, "IDI_PIC3", 255, 156, PaintHeartPanel);
    ok &= Save(folder, "guided_heart_entry", 100, 100, [](QPainter& p) {
        p.setPen(QPen(kHeartRed.darker(140), 3));
        p.setBrush(kHeartRed);
        p.drawPath(Heart(QRectF(8, 10, 84, 80)));
    });
    ok &= Save(folder, "guided_heart_prepare", 100, 100, [](QPainter& p) {
        p.setPen(QPen(kHeartRed, 5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Heart(QRectF(8, 10, 84, 80)));
        // Two hands meeting at (50, 48) turn the outlined heart into a clock face.
        p.setPen(QPen(kHeartRed.darker(140), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(50, 48), QPointF(50, 32));
        p.drawLine(QPointF(50, 48), QPointF(62, 54));
    });
    ok &= Save(folder, "guided_banner", 240, 40, [](QPainter& p) {
        p.setPen(QPen(kFrameBlue.darker(130), 2));
        p.setBrush(QColor(255, 244, 200));
        p.drawRoundedRect(QRectF(1, 1, 238, 38), 8, 8);
        p.setPen(QPen(kFrameBlue, 3));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(24, 21), 13, 13);
        p.drawLine(QPointF(24, 21), QPointF(24, 11));
        p.drawLine(QPointF(20, 5), QPointF(28, 5));
        p.setPen(Qt::NoPen);
        p.setBrush(kHeartRed);
        // Hearts start at x = 55, 91, 127, 163 and 199; the last ends at 223, inside the frame of
        // the 240 wide banner.
        for (int i = 0; i < 5; ++i) p.drawPath(Heart(QRectF(55 + 36 * i, 10, 24, 22)));
    });
    ok &= Save(folder, "guided_analyze", 32, 32, [](QPainter& p) {
        p.setPen(QPen(QColor(45, 45, 50), 2));
        p.drawLine(QPointF(5, 4), QPointF(5, 27));
        p.drawLine(QPointF(5, 27), QPointF(29, 27));
        p.setPen(QPen(kHeartRed, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF line[] = {{7, 22}, {13, 17}, {18, 19}, {27, 7}};
        p.drawPolyline(line, 4);
    });
    return ok;
}
