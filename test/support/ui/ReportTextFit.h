#pragma once
// Whether a report's texts show whole on the rendered page: a text cut at its
// box leaves ink on the box's edge on the side it runs over.
#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "base/Report.h"
#include "base/ui/ReportRenderer.h"

namespace report_text_fit {

constexpr int kPixelsPerMm = 8;

inline QImage RenderPage(const report::Report& report, const report::Page& page) {
    QImage image(static_cast<int>(report.PageWidthMm() * kPixelsPerMm),
                 static_cast<int>(report.PageHeightMm() * kPixelsPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderReportPage(report, page, painter, QRectF(image.rect()));
    return image;
}

inline bool ColumnHasInk(const QImage& image, int x, int top, int bottom) {
    for (int y = top; y <= bottom; ++y)
        if (qGray(image.pixel(x, y)) < 200) return true;
    return false;
}

// The texts among `items` whose ink touches the box edge they would run over
// (both edges for a centred text), as drawn on `image`.
inline std::vector<std::string> CutTexts(const QImage& image,
                                         const std::vector<const report::TextItem*>& items) {
    std::vector<std::string> cut;
    for (const report::TextItem* item : items) {
        const int left = static_cast<int>(item->box.x * kPixelsPerMm) + 1;
        const int right = static_cast<int>((item->box.x + item->box.width) * kPixelsPerMm) - 2;
        const int top = static_cast<int>(item->box.y * kPixelsPerMm) + 1;
        const int bottom = static_cast<int>((item->box.y + item->box.height) * kPixelsPerMm) - 2;
        const bool leftInk = ColumnHasInk(image, left, top, bottom);
        const bool rightInk = ColumnHasInk(image, right, top, bottom);
        const bool runsOver = item->align == report::Align::Left    ? rightInk
                              : item->align == report::Align::Right ? leftInk
                                                                    : leftInk && rightInk;
        if (runsOver) cut.push_back(item->text);
    }
    return cut;
}

}  // namespace report_text_fit
