#pragma once
// Whether a report's texts show whole on the rendered page: a text cut at its
// box leaves ink on the box's edge on the side it runs over, and a text that
// ends with "…" was shortened to fit.
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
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

// A page of the rendered size that keeps only the texts drawn on it, each
// run of text as the paint engine receives it (a line of one font).
class DrawnTextsDevice : public QPaintDevice {
public:
    DrawnTextsDevice(int width, int height) : width_(width), height_(height) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<std::string>& Texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth: return width_;
            case PdmHeight: return height_;
            case PdmWidthMM: return width_ / kPixelsPerMm;
            case PdmHeightMM: return height_ / kPixelsPerMm;
            case PdmNumColors: return 1 << 24;
            case PdmDepth: return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return qRound(kPixelsPerMm * 25.4);
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        // The shapes are of no interest; the default ones would call each other round.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override {
            texts.push_back(item.text().toStdString());
        }
        Type type() const override { return User; }
        std::vector<std::string> texts;
    };
    int width_;
    int height_;
    mutable Engine engine_;
};

// The texts `page` draws, in the order drawn.
inline std::vector<std::string> DrawnTexts(const report::Report& report, const report::Page& page) {
    DrawnTextsDevice device(static_cast<int>(report.PageWidthMm() * kPixelsPerMm),
                            static_cast<int>(report.PageHeightMm() * kPixelsPerMm));
    QPainter painter(&device);
    RenderReportPage(report, page, painter, QRectF(0, 0, device.width(), device.height()));
    painter.end();
    return device.Texts();
}

}  // namespace report_text_fit
