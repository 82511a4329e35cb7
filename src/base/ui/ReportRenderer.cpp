/*
 * Draws a report's pages by sending each item to the ItemPainter overload for its kind.
 * RenderReport prepares the device and its sheets and calls RenderReportPage for each page, which
 * maps the page's own units onto the target rectangle. Items therefore compute in hundredths of a
 * millimetre and need not know the device's resolution. The painter's state is shared between
 * items: the font family is set once per page, while an item sets its own pen and font size.
 */
#include "base/ui/ReportRenderer.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QTextLayout>
#include <algorithm>
#include <vector>

namespace {

// The painter works in hundredths of a millimetre, so integer font pixel sizes
// still give text within 0.01 mm of its size.
constexpr double kUnitsPerMm = 100;
// An inch is 72 points or 25.4 mm, so a point is about 0.353 mm.
constexpr double kMmPerPoint = 25.4 / 72;

QRectF Units(const report::MmRect& box) {
    return {box.x * kUnitsPerMm, box.y * kUnitsPerMm, box.width * kUnitsPerMm, box.height * kUnitsPerMm};
}

// fromRgb ignores the alpha bits, so colours come out opaque.
QColor Colour(report::Rgb rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

// Gives the horizontal part only; callers add the vertical flag and the single-line flag.
int ReportTextAlignment(report::Align align) {
    switch (align) {
        case report::Align::Left: return Qt::AlignLeft;
        case report::Align::Center: return Qt::AlignHCenter;
        case report::Align::Right: return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

// A single line that does not fit its box ends with "…" where it is cut, so
// the page shows that the text goes on (the exports keep it whole).
void DrawElidedLine(QPainter& painter, const QRectF& box, report::Align align, QString text) {
    // Drawn as one line, a line break is a space.
    text.replace(QChar('\n'), QChar(' ')).replace(QChar('\r'), QChar(' '));
    // Measured for the painter's device, because widths taken for the screen may differ from what
    // is drawn.
    const QFontMetricsF metrics(painter.font(), painter.device());
    if (metrics.horizontalAdvance(text) > box.width())
        text = metrics.elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, ReportTextAlignment(align) | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

// Wraps at words, or inside a word longer than a line, from the top of the
// box; the last line that fits ends with "…" when the text goes on below it.
void DrawWrappedElided(QPainter& painter, const QRectF& box, report::Align align, QString text) {
    // The pair is reduced first, or its carriage return would stay in the text. QTextLayout starts
    // a new line at a line separator, not at a plain newline.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\n'), QChar::LineSeparator);
    QTextOption option(static_cast<Qt::Alignment>(ReportTextAlignment(align)));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(text, painter.font(), painter.device());
    layout.setTextOption(option);
    const QFontMetricsF metrics(painter.font(), painter.device());
    // Some fonts report a negative leading, which would pull the lines into each other.
    const double leading = std::max(0.0, metrics.leading());
    std::vector<QTextLine> lines;
    bool goesOn = false;
    double y = 0;
    layout.beginLayout();
    // With a box 1000 high and lines of 400 without leading, lines start at 0 and 400; a third
    // would end at 1200, so the loop stops with two lines kept.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        // The first line is drawn even in a box too low for it.
        if (!lines.empty() && y + line.height() > box.height()) {
            goesOn = true;
            break;
        }
        line.setPosition(QPointF(0, y));
        y += line.height() + leading;
        lines.push_back(line);
    }
    layout.endLayout();
    if (!goesOn) {
        layout.draw(&painter, box.topLeft());
        return;
    }
    // The layout also holds the line that was rejected, so the kept ones are drawn singly here,
    // all but the last.
    for (size_t i = 0; i + 1 < lines.size(); ++i) lines[i].draw(&painter, box.topLeft());
    const QTextLine& last = lines.back();
    // Joins everything from the start of the last kept line into one line, hidden text included,
    // so that elidedText can cut it at the box's width.
    const QString rest = text.mid(last.textStart()).replace(QChar::LineSeparator, QChar(' ')).simplified();
    painter.drawText(QRectF(box.left(), box.top() + last.y(), box.width(), last.height()),
                     ReportTextAlignment(align) | Qt::AlignTop | Qt::TextSingleLine,
                     metrics.elidedText(rest, Qt::ElideRight, box.width()));
}

// The visitor for std::visit: a further kind of item needs an overload here, or RenderReportPage
// does not compile.
struct ItemPainter {
    QPainter& painter;

    void operator()(const report::TextItem& text) const {
        // Starting from the painter's font keeps the family set for the page; size, bold and
        // italic are set anew, so none carries over from the previous text.
        QFont font = painter.font();
        // 12 points are 12 * 25.4 / 72 = 4.233 mm, so 423 units. The minimum of 1 is needed
        // because Qt refuses a pixel size of zero.
        font.setPixelSize(std::max(1, qRound(text.pointSize * kMmPerPoint * kUnitsPerMm)));
        font.setBold(text.bold);
        font.setItalic(text.italic);
        const QString shown = QString::fromStdString(text.text);
        if (text.shrinkToFit && !text.wrap) {
            const double room = text.box.width * kUnitsPerMm;
            const double needed = QFontMetricsF(font).horizontalAdvance(shown);
            // A font of 423 units whose text needs 4000 in a room of 3000 becomes 423 * 0.96 *
            // 3000 / 4000 = 304.56, cut to 304.
            if (needed > room)
                // A little short of the box, so the last glyph's ink stays inside it too.
                font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * 0.96 * room / needed)));
        }
        painter.setFont(font);
        painter.setPen(Colour(text.colour));
        const QRectF box = Units(text.box);
        // The clip below replaces the page's clip; without save and restore, later items would be
        // cut to this text's box.
        painter.save();
        painter.setClipRect(box);
        if (text.wrap)
            DrawWrappedElided(painter, box, text.align, shown);
        else if (text.shrinkToFit)  // made to fit above: drawn whole
            painter.drawText(box, ReportTextAlignment(text.align) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        else
            DrawElidedLine(painter, box, text.align, shown);
        painter.restore();
    }
    void operator()(const report::LineItem& line) const {
        // Flat caps end the line exactly at its end points. A width of 0 gives Qt's cosmetic pen,
        // one device pixel wide at any scale.
        painter.setPen(QPen(Colour(line.colour), line.widthMm * kUnitsPerMm, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(line.x1, line.y1) * kUnitsPerMm, QPointF(line.x2, line.y2) * kUnitsPerMm);
    }
    void operator()(const report::RectItem& rect) const {
        // A filled rectangle has no outline, so its strokeMm is not used.
        if (rect.filled) {
            painter.fillRect(Units(rect.box), Colour(rect.colour));
            return;
        }
        // The stroke is centred on the box's edge: one of 0.4 mm reaches 0.2 mm outside it.
        painter.setPen(QPen(Colour(rect.colour), rect.strokeMm * kUnitsPerMm, Qt::SolidLine, Qt::SquareCap,
                            Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(Units(rect.box));
    }
    void operator()(const report::ImageItem& image) const {
        // Data that does not decode as PNG gives a null image, which is skipped while the rest of
        // the page is drawn. A valid picture is stretched to its box, whatever its proportions.
        const QImage picture = QImage::fromData(image.png.data(), static_cast<int>(image.png.size()), "PNG");
        if (!picture.isNull()) painter.drawImage(Units(image.box), picture);
    }
};

}  // namespace

void RenderReportPage(const report::Report& report, const report::Page& page, QPainter& painter,
                      const QRectF& target) {
    // The caller gets its painter back with its own clip, transformation and font.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Set before the transformation, because the target is given in the caller's coordinates.
    painter.setClipRect(target);
    painter.translate(target.topLeft());
    // A page 210 mm wide is 21000 units; on a target 2100 wide the scale is 0.1, so an item at 50
    // mm lands 500 from the target's left edge.
    painter.scale(target.width() / (report.PageWidthMm() * kUnitsPerMm),
                  target.height() / (report.PageHeightMm() * kUnitsPerMm));
    if (!report.FontFamily().empty()) {
        QFont font = painter.font();
        font.setFamily(QString::fromStdString(report.FontFamily()));
        font.setStyleHint(QFont::SansSerif);
        painter.setFont(font);
    }
    const ItemPainter draw{painter};
    // Drawn in list order, so a later item covers an earlier one.
    for (const report::Item& item : page.items) std::visit(draw, item);
    painter.restore();
}

bool RenderReport(const report::Report& report, QPagedPaintDevice& device) {
    // The size is that of the upright paper; QPageLayout swaps the sides for landscape, so 210 x
    // 297 mm gives a sheet of 297 x 210.
    const QPageLayout layout(
        QPageSize(QSizeF(report.PaperWidthMm(), report.PaperHeightMm()), QPageSize::Millimeter),
        report.GetOrientation() == report::Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
        QMarginsF());
    // Comes before begin(), which opens the first sheet, and before the sheet's size is read
    // below.
    device.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRectF sheet(0, 0, device.width(), device.height());
    bool first = true;
    for (const report::Page& page : report.Pages()) {
        // begin() has already opened the first sheet, so three pages need two calls.
        if (!first && !device.newPage()) return false;
        first = false;
        RenderReportPage(report, page, painter, sheet);
    }
    return painter.end();
}
