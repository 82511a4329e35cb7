/*
 * Draws one report page at its physical size, white with a black shadow on grey. The geometry is
 * derived anew from the report and the screen's resolution at each call, so size hint and painting
 * agree.
 */
#include "base/ui/ReportPageView.h"

#include <QPainter>

#include "base/ui/ReportRenderer.h"

namespace {
constexpr double kMarginShare = 0.05;
constexpr int kShadow = 2;
}  // namespace

ReportPageView::ReportPageView(const report::Report& report, QWidget* parent) : QWidget(parent), report_(report) {
    setObjectName("ReportPageView");
    setAutoFillBackground(false);
}

void ReportPageView::SetPage(int index) {
    page_ = index;
    update();
}

// Millimetres become pixels by way of inches: 210 mm at 96 dpi is 210 / 25.4 * 96 = 793.7, rounded
// to 794.
QSize ReportPageView::PagePixels() const {
    return {qRound(report_.PageWidthMm() / 25.4 * logicalDpiX()),
            qRound(report_.PageHeightMm() / 25.4 * logicalDpiY())};
}

int ReportPageView::Margin() const { return qRound(PagePixels().width() * kMarginShare); }

QRect ReportPageView::PageRect() const { return {QPoint(Margin(), Margin()), PagePixels()}; }

QSize ReportPageView::sizeHint() const {
    return PagePixels() + QSize(2 * Margin() + kShadow, 2 * Margin() + kShadow);
}

void ReportPageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    // An index outside the report leaves just the grey background, so SetPage can store any value.
    if (page_ < 0 || page_ >= report_.PageCount()) return;
    const QRect page = PageRect();
    painter.fillRect(page.translated(kShadow, kShadow), Qt::black);
    painter.fillRect(page, Qt::white);
    RenderReportPage(report_, report_.Pages()[static_cast<size_t>(page_)], painter, page);
}
