#pragma once
// Cells of the phase grid: each text centred on one line over white, the heart
// rates (column 1) in red, the times in black.
#include <QColor>
#include <QStyledItemDelegate>

class PhaseGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor TextColour(int column) { return column == 1 ? QColor(Qt::red) : QColor(Qt::black); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
