/*
 * Lays items out like words in a paragraph and makes the panel around them ask for the matching
 * height. Arrange does the wrapping for both uses: heightForWidth runs it without moving anything,
 * setGeometry runs it to place the items. WrappingPanel turns that height into its size hint and
 * asks for a new layout when a resize changes it.
 */
#include "base/ui/WrapLayout.h"

#include <QResizeEvent>
#include <algorithm>

WrapLayout::WrapLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

WrapLayout::~WrapLayout() {
    // The layout owns its items until takeAt hands one over to the caller, who must then delete
    // it.
    for (QLayoutItem* item : items_) delete item;
}

void WrapLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* WrapLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<size_t>(index)] : nullptr;
}

QLayoutItem* WrapLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
}

void WrapLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

QSize WrapLayout::sizeHint() const {
    QSize size;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        size = QSize(size.width() + hint.width() + spacing(), std::max(size.height(), hint.height()));
    }
    return size;
}

QSize WrapLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    return size;
}

// With width 100, no spacing and items of 40 x 20, 50 x 30 and 30 x 20, the first two end at 90;
// the third would reach 120, so it starts a line at y = 30 and the result is 50. Empty items, such
// as those of hidden widgets, take no room.
int WrapLayout::Arrange(const QRect& rect, bool place) const {
    int x = rect.x();
    int y = rect.y();
    int lineHeight = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        // QRect::right() is one less than the true edge, hence the + 1. The first item of a line
        // never wraps, so one wider than the whole row overhangs instead of leaving an empty line.
        if (x > rect.x() && x + hint.width() > rect.right() + 1) {
            x = rect.x();
            y += lineHeight + spacing();
            lineHeight = 0;
        }
        if (place) item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + spacing();
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y();
}

WrappingPanel::WrappingPanel(QWidget* parent) : QWidget(parent) {
    // Fixed makes the height of sizeHint() binding, so the parent layout neither stretches nor
    // squeezes the lines.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int WrappingPanel::HeightAt(int width) const {
    return layout() && layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : 0;
}

QSize WrappingPanel::sizeHint() const {
    const QSize oneLine = layout() ? layout()->totalSizeHint() : QSize();
    return {oneLine.width(), width() > 0 ? HeightAt(width()) : oneLine.height()};
}

QSize WrappingPanel::minimumSizeHint() const {
    const QSize widest = layout() ? layout()->totalMinimumSize() : QSize();
    return {widest.width(), sizeHint().height()};
}

void WrappingPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int needed = HeightAt(event->size().width());
    // A new width may need another number of lines: the tool bar asks again.
    if (needed != heightAsked_) {
        heightAsked_ = needed;
        updateGeometry();
    }
}
