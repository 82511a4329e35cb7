/*
 * Paints each result cell entirely by itself, with a background chosen by the mark that the lookup
 * gives for its row and column.
 */
#include "anaerobic/analysis/ui/ZorqResultGridDelegate.h"

#include <QPainter>

QColor ZorqResultGridDelegate::Background(ZorqResultTable::Mark mark) {
    switch (mark) {
        case ZorqResultTable::Mark::Highest: return QColor(0x88FF88);
        case ZorqResultTable::Mark::Lowest: return QColor(0xCACBFF);
        case ZorqResultTable::Mark::None: break;
    }
    return QColor(Qt::white);
}

void ZorqResultGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    painter->save();
    // The base class paint is not called, so the style draws no selection highlight over the
    // mark's colour; bold type alone shows the selection.
    painter->fillRect(option.rect, Background(mark_(index.row(), index.column())));
    QFont font = option.font;
    font.setBold(option.state.testFlag(QStyle::State_Selected));
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, index.data().toString());
    painter->restore();
}
