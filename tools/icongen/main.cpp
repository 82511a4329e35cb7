// Paints the tool-bar, status-bar and application icons as PNG files.
// Usage: tesval_icongen <icon folder> [<picture folder>]
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>
#include <functional>
#include <utility>

#include "GuidedPictures.h"

namespace {

const QColor kBlue(31, 95, 168);
const QColor kDarkBlue(20, 55, 110);
const QColor kGreen(46, 158, 79);
const QColor kOrange(224, 123, 26);
const QColor kRed(200, 55, 55);
const QColor kPurple(120, 70, 160);
const QColor kTeal(20, 140, 150);
const QColor kPink(205, 80, 140);
const QColor kInk(45, 45, 50);

using Painting = std::function<void(QPainter&)>;

// Paints one icon on a transparent square. The divisor 32.0 keeps the scale a fraction: size 16
// gives 0.5, where integer division would give 0 and an empty picture.
QImage Paint(int size, const Painting& paint) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Drawings are made on a 32 x 32 grid.
    p.scale(size / 32.0, size / 32.0);
    paint(p);
    return image;
}

// Grey, paler and half transparent: how a disabled button shows its image.
QImage Disabled(const QImage& source) {
    // Plain ARGB keeps colour and alpha apart, so both can be set freely below; in the
    // premultiplied format a colour may not exceed its alpha.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // Squeezes brightness into 110 to 210: black becomes 110, white 210, and kBlue with a
            // grey value of 84 becomes 142. Alpha drops to six tenths, from 255 to 153, while
            // transparent pixels stay at 0.
            const int grey = 110 + qGray(c) * 100 / 255;
            line[x] = qRgba(grey, grey, grey, qAlpha(c) * 6 / 10);
        }
    }
    return image;
}

// Reports a failure and returns false instead of stopping, so main can go on with the other icons
// and still end with an error status.
bool Save(const QImage& image, const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name + ".png");
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// A head above a rounded trunk, measured from `at`. At scale 1 the head reaches down to 1.8 above
// that point and the trunk's curve peaks 1.5 below it, which leaves a gap of 3.3 as the neck. The
// figure spans from 10.2 above to 9 below.
void Person(QPainter& p, QPointF at, double scale, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(at.x(), at.y() - 6 * scale), 4.2 * scale, 4.2 * scale);
    QPainterPath body;
    body.moveTo(at.x() - 7.5 * scale, at.y() + 9 * scale);
    body.cubicTo(at.x() - 7.5 * scale, at.y() - 1 * scale, at.x() + 7.5 * scale, at.y() - 1 * scale,
                 at.x() + 7.5 * scale, at.y() + 9 * scale);
    body.closeSubpath();
    p.drawPath(body);
}

// A disc in the lower right corner, over whatever is already painted, so it must come after the
// main figure. The white ring sets it off; with half the pen it reaches 31.75, just inside the
// grid. The symbol has to draw itself around (24, 24).
void Badge(QPainter& p, const QColor& colour, const Painting& symbol) {
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(colour);
    p.drawEllipse(QPointF(24, 24), 7, 7);
    symbol(p);
}

void Plus(QPainter& p) {
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 20), QPointF(24, 28));
    p.drawLine(QPointF(20, 24), QPointF(28, 24));
}

void Pencil(QPainter& p) {
    // Saved and restored because the shift and turn would otherwise apply to what is painted
    // afterwards.
    p.save();
    p.translate(24, 24);
    // The pencil is described upright with its point down at (0, 5.6). The clockwise turn brings
    // that point to about (20, 28), the lower left of the badge.
    p.rotate(45);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(-1.6, -5.5, 3.2, 8));
    p.drawPolygon(QPolygonF({QPointF(-1.6, 2.8), QPointF(1.6, 2.8), QPointF(0, 5.6)}));
    p.restore();
}

// The rear person is smaller and painted first, so the front one overlaps it. Positions grow with
// the scale: at 1.15 the front figure stands at (13.8, 18.4) and ends at about 28.8, still on the
// grid.
void Group(QPainter& p, double scale, const QColor& back, const QColor& front) {
    Person(p, QPointF(19 * scale, 13 * scale), scale * 0.9, back);
    Person(p, QPointF(12 * scale, 16 * scale), scale, front);
}

void Letters(QPainter& p, const QColor& colour, const QString& text, int pixelSize) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    QFont font("DejaVu Sans");
    font.setBold(true);
    // A size in pixels is in grid units here and grows with the painter's scale: 20 covers 40
    // pixels in a 64 pixel icon. A point size would depend on the image's resolution as well.
    // Three letters need about half the size of one to fit the square. Where the family is not
    // installed Qt substitutes another, so letter shapes can differ between machines.
    font.setPixelSize(pixelSize);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, text);
}

// A page with its upper right corner folded: the outline cuts the corner from (19, 3) to (25, 9)
// and the polyline adds the fold. Text lines fall at y = 13, 17 and 21. Callers paint their own
// symbol over it.
void Document(QPainter& p) {
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(Qt::white);
    QPolygonF page({QPointF(6, 3), QPointF(19, 3), QPointF(25, 9), QPointF(25, 29), QPointF(6, 29)});
    p.drawPolygon(page);
    p.drawPolyline(QPolygonF({QPointF(19, 3), QPointF(19, 9), QPointF(25, 9)}));
    p.setPen(QPen(QColor(150, 150, 160), 1.2));
    for (int y = 13; y <= 24; y += 4) p.drawLine(QPointF(9, y), QPointF(21, y));
}

// Bars stand on y = 28 and grow upwards, 4 wide with a gap of 1. Three bars from left = 2 fill 2
// to 16, so a second set at 18 ends exactly at the grid's edge, 32.
void Bars(QPainter& p, double left, const QColor& colour, std::initializer_list<double> heights) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    double x = left;
    for (double h : heights) {
        p.drawRect(QRectF(x, 28 - h, 4, h));
        x += 5;
    }
}

void Disc(QPainter& p, const QColor& colour) {
    // The gradient's centre lies up and to the left of the disc's, which makes the flat circle
    // look like a lit lamp.
    QRadialGradient shine(QPointF(13, 12), 14);
    shine.setColorAt(0, colour.lighter(170));
    shine.setColorAt(1, colour);
    p.setPen(QPen(colour.darker(150), 1.5));
    p.setBrush(shine);
    p.drawEllipse(QPointF(16, 16), 11, 11);
}

// Rim and spokes take their thickness from the radius, so proportions hold at different sizes:
// radius 6 gives a rim of 1.5 and spokes of 0.75.
void Wheel(QPainter& p, QPointF centre, double radius, const QColor& colour) {
    p.setPen(QPen(colour, radius / 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(colour, radius / 8));
    // Four diameters, at 0, 45, 90 and 135 degrees, make eight spokes. The restore in each pass
    // keeps the turns from adding up.
    for (int a = 0; a < 180; a += 45) {
        p.save();
        p.translate(centre);
        p.rotate(a);
        p.drawLine(QPointF(-radius, 0), QPointF(radius, 0));
        p.restore();
    }
}

// Differs from Man in outline as well as colour, a triangle against a rounded block, so the two
// can be told apart in a 16 pixel icon.
void Woman(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kPink);
    p.drawEllipse(QPointF(16, 8), 5.5, 5.5);
    p.drawPolygon(QPolygonF({QPointF(16, 13), QPointF(26, 30), QPointF(6, 30)}));
}

void Man(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(16, 8), 5.5, 5.5);
    p.drawRoundedRect(QRectF(9, 14, 14, 17), 4, 4);
}

// The name is the file name without suffix or extension. The painting always works on the 32 x 32
// grid; the size in pixels is chosen where the tables are walked in main.
struct Icon {
    const char* name;
    Painting paint;
};

// Each entry yields four files: normal and disabled, each at two sizes. Within a drawing, later
// shapes cover earlier ones, so the order of the calls matters.
const Icon kToolIcons[] = {
    {"home",
     [](QPainter& p) {
         p.setPen(QPen(kDarkBlue, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         p.setBrush(kBlue);
         p.drawPolygon(QPolygonF({QPointF(16, 3), QPointF(30, 15), QPointF(2, 15)}));
         p.setBrush(Qt::white);
         p.drawRect(QRectF(6, 15, 20, 14));
         p.setBrush(kOrange);
         p.drawRect(QRectF(13, 20, 6, 9));
     }},
    {"add_group",
     [](QPainter& p) {
         Group(p, 1.0, kBlue.lighter(140), kBlue);
         Badge(p, kGreen, Plus);
     }},
    {"edit_group",
     [](QPainter& p) {
         Group(p, 1.0, kBlue.lighter(140), kBlue);
         Badge(p, kOrange, Pencil);
     }},
    {"add_person",
     [](QPainter& p) {
         Person(p, QPointF(13, 15), 1.15, kBlue);
         Badge(p, kGreen, Plus);
     }},
    {"edit_person",
     [](QPainter& p) {
         Person(p, QPointF(13, 15), 1.15, kBlue);
         Badge(p, kOrange, Pencil);
     }},
    {"remove",
     [](QPainter& p) {
         p.setPen(QPen(kRed, 5, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(8, 8), QPointF(24, 24));
         p.drawLine(QPointF(24, 8), QPointF(8, 24));
     }},
    {"print",
     [](QPainter& p) {
         p.setPen(QPen(kInk, 1.4));
         p.setBrush(Qt::white);
         // Three layers make the printer: the paper going in, the body over its lower edge, and
         // the printed sheet over the body.
         p.drawRect(QRectF(9, 3, 14, 10));
         p.setBrush(QColor(120, 125, 135));
         p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
         p.setBrush(Qt::white);
         p.drawRect(QRectF(9, 19, 14, 10));
         p.setPen(QPen(QColor(150, 150, 160), 1.2));
         p.drawLine(QPointF(11, 23), QPointF(21, 23));
         p.drawLine(QPointF(11, 26), QPointF(19, 26));
         p.setPen(Qt::NoPen);
         p.setBrush(kGreen);
         p.drawEllipse(QPointF(25, 16), 1.5, 1.5);
     }},
    {"export",
     [](QPainter& p) {
         Document(p);
         p.setPen(QPen(kGreen, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         // The arrow starts on the page and ends at x = 28, beyond the page's edge at 25, so it
         // reads as leaving the document.
         p.drawLine(QPointF(14, 20), QPointF(28, 20));
         p.drawPolyline(QPolygonF({QPointF(23, 15), QPointF(28, 20), QPointF(23, 25)}));
     }},
    {"analyze",
     [](QPainter& p) {
         p.setPen(QPen(kInk, 1.5));
         p.drawLine(QPointF(4, 3), QPointF(4, 28));
         p.drawLine(QPointF(4, 28), QPointF(29, 28));
         p.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         p.drawPolyline(QPolygonF({QPointF(6, 24), QPointF(11, 19), QPointF(16, 21), QPointF(21, 11), QPointF(28, 6)}));
         p.setPen(Qt::NoPen);
         p.setBrush(kBlue);
         // The dots sit on the three inner points of the line above; moving one of those points
         // means changing it here too.
         for (QPointF c : {QPointF(11, 19), QPointF(16, 21), QPointF(21, 11)}) p.drawEllipse(c, 2, 2);
     }},
    {"anaerobic",
     [](QPainter& p) {
         p.setPen(QPen(kOrange.darker(140), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         p.setBrush(kOrange);
         p.drawPolygon(QPolygonF({QPointF(19, 2), QPointF(7, 18), QPointF(15, 18), QPointF(12, 30), QPointF(25, 13),
                                  QPointF(17, 13)}));
     }},
    {"compare",
     [](QPainter& p) {
         Bars(p, 2, kBlue, {10, 16, 22});
         Bars(p, 18, kOrange, {14, 20, 12});
         p.setPen(QPen(kInk, 1.5));
         // The base line is at 28.5 because the bars end at y = 28; painted last, it covers their
         // feet evenly.
         p.drawLine(QPointF(1, 28.5), QPointF(31, 28.5));
     }},
    {"multi",
     [](QPainter& p) {
         // Centres of the upper two are 14 apart and a wheel with its rim measures 13.5, so they
         // nearly touch without overlapping.
         Wheel(p, QPointF(9, 10), 6, kBlue);
         Wheel(p, QPointF(23, 10), 6, kGreen);
         Wheel(p, QPointF(16, 22), 6, kOrange);
     }},
    {"test_2", [](QPainter& p) { Letters(p, kBlue, QString::fromUtf8("\u00C5"), 20); }},
    {"test_3", [](QPainter& p) { Letters(p, kGreen, "WHO", 10); }},
    {"test_4", [](QPainter& p) { Letters(p, kTeal, "Y", 20); }},
    {"test_5", [](QPainter& p) { Letters(p, kPurple, "C", 20); }},
    {"test_6", [](QPainter& p) { Letters(p, kOrange, "M", 20); }},
    {"test_7", [](QPainter& p) { Letters(p, kRed, "PWC", 10); }},
    {"test_17",
     [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(kDarkBlue);
         // The same rounded square as in Letters, so this button matches its neighbours although
         // it shows a staircase instead of text.
         p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
         p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         p.drawPolyline(QPolygonF({QPointF(6, 25), QPointF(11, 25), QPointF(11, 20), QPointF(16, 20), QPointF(16, 15),
                                   QPointF(21, 15), QPointF(21, 10), QPointF(26, 10), QPointF(26, 6)}));
     }},
};

// Written at 16 pixels, half the grid, so a pen of 1.5 comes out as 0.75 pixel; fine detail is
// lost here.
const Icon kStatusIcons[] = {
    {"status_arrow",
     [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(kInk);
         p.drawPolygon(QPolygonF({QPointF(8, 6), QPointF(24, 16), QPointF(8, 26)}));
     }},
    {"status_group", [](QPainter& p) { Group(p, 1.15, kBlue.lighter(140), kBlue); }},
    {"status_woman", Woman},
    {"status_man", Man},
    {"status_online", [](QPainter& p) { Disc(p, kGreen); }},
    {"status_offline", [](QPainter& p) { Disc(p, kRed); }},
};

// The wall comes first, then the bottom ellipse hides its straight lower edge, and the lighter lid
// goes over the top edge. Another order would leave the rectangle's lines showing.
void Cylinder(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour.darker(150), 1.5));
    p.setBrush(colour);
    p.drawRect(QRectF(5, 8, 22, 17));
    p.drawEllipse(QRectF(5, 20, 22, 9));
    p.setBrush(colour.lighter(140));
    p.drawEllipse(QRectF(5, 3, 22, 9));
}

// The body narrows from 18 at the top to 14 at the bottom, and the lid is 22 wide, so it overhangs
// on both sides.
void Bin(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour.darker(160), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(7, 9), QPointF(25, 9), QPointF(23, 30), QPointF(9, 30)}));
    p.drawRect(QRectF(5, 5, 22, 4));
    p.drawRect(QRectF(13, 2, 6, 3));
    for (double x : {12.5, 16.0, 19.5}) p.drawLine(QPointF(x, 13), QPointF(x, 26));
}

// The USB trident: a stem ending in an arrow, a round branch and a square one.
void UsbTrident(QPainter& p, const QColor& colour, double width) {
    // The width is a parameter because the sizes differ: 2.6 gives 1.3 pixels in the 16 pixel
    // status icons, and 2.2 stays 2.2 in the 32 pixel symbol.
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawLine(QPointF(16, 7), QPointF(16, 27));
    p.drawPolygon(QPolygonF({QPointF(16, 2), QPointF(19.5, 7.5), QPointF(12.5, 7.5)}));
    // drawPolyline ignores the brush, so the bent branches stay open lines while the arrow,
    // circles and square are filled.
    p.drawPolyline(QPolygonF({QPointF(16, 21), QPointF(9, 16), QPointF(9, 12)}));
    p.drawEllipse(QPointF(9, 11), 2.2, 2.2);
    p.drawPolyline(QPolygonF({QPointF(16, 18), QPointF(23, 13), QPointF(23, 10)}));
    p.drawRect(QRectF(21, 7, 4, 4));
    p.drawEllipse(QPointF(16, 27.5), 2.6, 2.6);
}

// The USB link's state in the R40E window's status bar: no device, device
// ready, anything else (data flowing or awaited).
const Icon kUsbIcons[] = {
    {"usb_absent",
     [](QPainter& p) {
         // Grey trident first, then the red stroke from corner to corner across it.
         UsbTrident(p, QColor(130, 130, 140), 2.6);
         p.setPen(QPen(kRed, 3.2, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(5, 5), QPointF(27, 27));
     }},
    {"usb_ready", [](QPainter& p) { UsbTrident(p, kGreen, 2.6); }},
    {"usb_active", [](QPainter& p) { UsbTrident(p, kBlue, 2.6); }},
};

// The database tree's node pictures; the contents list shares them.
const Icon kTreeIcons[] = {
    {"tree_select",
     [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(kOrange);
         // The fourth point, (11, 16), lies inside the left edge and gives the arrowhead its
         // notch.
         p.drawPolygon(QPolygonF({QPointF(6, 4), QPointF(28, 16), QPointF(6, 28), QPointF(11, 16)}));
     }},
    {"tree_database", [](QPainter& p) { Cylinder(p, kBlue); }},
    {"tree_group", [](QPainter& p) { Group(p, 1.15, kBlue.lighter(140), kBlue); }},
    {"tree_female", Woman},
    {"tree_male", Man},
    {"tree_container",
     [](QPainter& p) {
         p.setPen(QPen(kOrange.darker(150), 1.5));
         p.setBrush(kOrange.lighter(130));
         p.drawRect(QRectF(3, 12, 26, 17));
         p.setBrush(kOrange);
         p.drawPolygon(QPolygonF({QPointF(3, 12), QPointF(8, 5), QPointF(24, 5), QPointF(29, 12)}));
         p.setPen(QPen(kOrange.darker(170), 2));
         p.drawLine(QPointF(12, 18), QPointF(20, 18));
     }},
    {"tree_recycle_bin", [](QPainter& p) { Bin(p, QColor(150, 160, 170)); }},
    {"tree_deleted_person",
     [](QPainter& p) {
         // The person is grey rather than blue and a little up and to the left, which leaves the
         // lower right corner for the cross.
         Person(p, QPointF(14, 15), 1.1, QColor(140, 140, 150));
         p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(20, 20), QPointF(29, 29));
         p.drawLine(QPointF(29, 20), QPointF(20, 29));
     }},
};

// The multi-ergometer test's buttons: workload steps, Stop and the bar's commands.
void Triangle(QPainter& p, double left, const QColor& colour) {
    // Points right, 16 wide and 20 high; `left` is the x of its upright side.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(left, 6), QPointF(left + 16, 16), QPointF(left, 26)}));
}

const Icon kMultiGlyphs[] = {
    {"multi_plus",
     [](QPainter& p) {
         p.setPen(QPen(kGreen, 6, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(16, 6), QPointF(16, 26));
         p.drawLine(QPointF(6, 16), QPointF(26, 16));
     }},
    {"multi_minus",
     [](QPainter& p) {
         p.setPen(QPen(kRed, 6, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(6, 16), QPointF(26, 16));
     }},
    {"multi_stop",
     [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(kRed);
         p.drawRoundedRect(QRectF(7, 7, 18, 18), 3, 3);
     }},
    {"multi_start_all",
     [](QPainter& p) {
         Triangle(p, 4, kGreen);
         // Starts at 14 while the first triangle's tip reaches 20, so the two overlap by 6; the
         // darker green keeps them apart.
         Triangle(p, 14, kGreen.darker(130));
     }},
    {"multi_delayed_start",
     [](QPainter& p) {
         Triangle(p, 2, kGreen);
         p.setPen(QPen(kInk, 2));
         p.setBrush(Qt::white);
         // The clock face spans x = 14 to 30 and must come after the triangle, whose tip at 18 it
         // covers.
         p.drawEllipse(QPointF(22, 20), 8, 8);
         p.drawLine(QPointF(22, 20), QPointF(22, 15));
         p.drawLine(QPointF(22, 20), QPointF(26, 20));
     }},
    {"multi_save_analyse",
     [](QPainter& p) {
         Document(p);
         // Bars at 9, 14 and 19 end at x = 23, within the page's 6 to 25, and hide parts of the
         // text lines painted by Document.
         Bars(p, 9, kBlue, {6, 10, 14});
     }},
    {"multi_close",
     [](QPainter& p) {
         p.setPen(QPen(kRed, 5, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(8, 8), QPointF(24, 24));
         p.drawLine(QPointF(24, 8), QPointF(8, 24));
     }},
};

void PaintApplicationIcon(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kDarkBlue);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 7, 7);
    // The white wheel goes first and the heart over its hub. The heart's points mirror each other
    // about x = 16 (11 and 21, 13 and 19), so any change has to be made on both sides.
    Wheel(p, QPointF(16, 17), 10, Qt::white);
    QPainterPath heart;
    heart.moveTo(16, 14.5);
    heart.cubicTo(13, 10, 8.5, 13, 11, 16.5);
    heart.lineTo(16, 21.5);
    heart.lineTo(21, 16.5);
    heart.cubicTo(23.5, 13, 19, 10, 16, 14.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawPath(heart);
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before the application object exists, because its constructor chooses the
    // platform plugin. With "offscreen" the tool runs without a display, for example during a
    // build.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed although no window opens: the text in Letters uses Qt's font system, which requires
    // an application object.
    QGuiApplication app(argc, argv);
    // Checked after the constructor, which removes the arguments Qt itself recognises from argc
    // and argv.
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: tesval_icongen <icon folder> [<picture folder>]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    bool ok = true;
    // Tool icons also at 64 px as "@2x" files, which QIcon picks on a screen scaled to 200 %.
    for (const Icon& icon : kToolIcons) {
        for (const auto& [size, suffix] : {std::pair{32, ""}, std::pair{64, "@2x"}}) {
            // Painted anew for each size, so the 64 pixel image is not an enlarged copy.
            const QImage image = Paint(size, icon.paint);
            ok &= Save(image, folder, icon.name + QString(suffix));
            ok &= Save(Disabled(image), folder, icon.name + QString("_disabled") + suffix);
        }
    }
    for (const Icon& icon : kMultiGlyphs) {
        // These buttons use 24 pixels, a scale of 0.75, with 48 for the double size.
        for (const auto& [size, suffix] : {std::pair{24, ""}, std::pair{48, "@2x"}}) {
            const QImage image = Paint(size, icon.paint);
            ok &= Save(image, folder, icon.name + QString(suffix));
            ok &= Save(Disabled(image), folder, icon.name + QString("_disabled") + suffix);
        }
    }
    // The three small sets are written at 16 pixels alone, with neither a disabled nor an @2x
    // version.
    for (const Icon& icon : kStatusIcons) ok &= Save(Paint(16, icon.paint), folder, icon.name);
    for (const Icon& icon : kTreeIcons) ok &= Save(Paint(16, icon.paint), folder, icon.name);
    for (const Icon& icon : kUsbIcons) ok &= Save(Paint(16, icon.paint), folder, icon.name);
    // The symbol the ergometer's screen shows while it sends over USB.
    ok &= Save(Paint(32, [](QPainter& p) { UsbTrident(p, kInk, 2.2); }), folder, "usb_symbol");
    ok &= Save(Paint(64, PaintApplicationIcon), folder, "application");
    if (argc == 3) ok &= PaintGuidedPictures(QString::fromLocal8Bit(argv[2]));
    // One failed file is enough for status 1, so a build step notices it, although the remaining
    // files were still attempted.
    return ok ? 0 : 1;
}
