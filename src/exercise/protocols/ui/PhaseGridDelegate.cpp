/*
 * Paints a cell entirely by itself without calling the base class, so selection and focus leave no
 * mark on it; save and restore keep its font and pen from reaching other cells.
 */
#include "exercise/protocols/ui/PhaseGridDelegate.h"

#include <QPainter>

#include "base/ui/ReadableColours.h"

void PhaseGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    painter->save();
    // The text colours are fixed, so the background is too.
    painter->fillRect(option.rect, Qt::white);
    painter->setFont(option.font);
    painter->setPen(ReadableOn(TextColour(index.column()), Qt::white));
    painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    painter->restore();
}
