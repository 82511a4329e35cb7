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

namespace {

// The painter works in hundredths of a millimetre, so integer font pixel sizes
// still give text within 0.01 mm of its size.
constexpr double kUnitsPerMm = 100;
constexpr double kMmPerPoint = 25.4 / 72;

QRectF Units(const report::MmRect& box) {
    return {box.x * kUnitsPerMm, box.y * kUnitsPerMm, box.width * kUnitsPerMm, box.height * kUnitsPerMm};
}

QColor Colour(report::Rgb rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

int TextFlags(const report::TextItem& text) {
    int flags = 0;
    switch (text.align) {
        case report::Align::Left: flags |= Qt::AlignLeft; break;
        case report::Align::Center: flags |= Qt::AlignHCenter; break;
        case report::Align::Right: flags |= Qt::AlignRight; break;
    }
    flags |= text.wrap ? (Qt::AlignTop | Qt::TextWordWrap) : (Qt::AlignVCenter | Qt::TextSingleLine);
    return flags;
}

struct ItemPainter {
    QPainter& painter;

    void operator()(const report::TextItem& text) const {
        QFont font = painter.font();
        font.setPixelSize(std::max(1, qRound(text.pointSize * kMmPerPoint * kUnitsPerMm)));
        font.setBold(text.bold);
        font.setItalic(text.italic);
        const QString shown = QString::fromStdString(text.text);
        if (text.shrinkToFit && !text.wrap) {
            const double room = text.box.width * kUnitsPerMm;
            const double needed = QFontMetricsF(font).horizontalAdvance(shown);
            if (needed > room)
                // A little short of the box, so the last glyph's ink stays inside it too.
                font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * 0.96 * room / needed)));
        }
        painter.setFont(font);
        painter.setPen(Colour(text.colour));
        const QRectF box = Units(text.box);
        painter.save();
        painter.setClipRect(box);
        painter.drawText(box, TextFlags(text), shown);
        painter.restore();
    }
    void operator()(const report::LineItem& line) const {
        painter.setPen(QPen(Colour(line.colour), line.widthMm * kUnitsPerMm, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(line.x1, line.y1) * kUnitsPerMm, QPointF(line.x2, line.y2) * kUnitsPerMm);
    }
    void operator()(const report::RectItem& rect) const {
        if (rect.filled) {
            painter.fillRect(Units(rect.box), Colour(rect.colour));
            return;
        }
        painter.setPen(QPen(Colour(rect.colour), rect.strokeMm * kUnitsPerMm, Qt::SolidLine, Qt::SquareCap,
                            Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(Units(rect.box));
    }
    void operator()(const report::ImageItem& image) const {
        const QImage picture = QImage::fromData(image.png.data(), static_cast<int>(image.png.size()), "PNG");
        if (!picture.isNull()) painter.drawImage(Units(image.box), picture);
    }
};

}  // namespace

void RenderReportPage(const report::Report& report, const report::Page& page, QPainter& painter,
                      const QRectF& target) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(target);
    painter.translate(target.topLeft());
    painter.scale(target.width() / (report.PageWidthMm() * kUnitsPerMm),
                  target.height() / (report.PageHeightMm() * kUnitsPerMm));
    if (!report.FontFamily().empty()) {
        QFont font = painter.font();
        font.setFamily(QString::fromStdString(report.FontFamily()));
        font.setStyleHint(QFont::SansSerif);
        painter.setFont(font);
    }
    const ItemPainter draw{painter};
    for (const report::Item& item : page.items) std::visit(draw, item);
    painter.restore();
}

bool RenderReport(const report::Report& report, QPagedPaintDevice& device) {
    const QPageLayout layout(
        QPageSize(QSizeF(report.PaperWidthMm(), report.PaperHeightMm()), QPageSize::Millimeter),
        report.GetOrientation() == report::Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
        QMarginsF());
    device.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRectF sheet(0, 0, device.width(), device.height());
    bool first = true;
    for (const report::Page& page : report.Pages()) {
        if (!first && !device.newPage()) return false;
        first = false;
        RenderReportPage(report, page, painter, sheet);
    }
    return painter.end();
}
