#pragma once
// Cells of the repeated-sprint result table: black text centred on one line,
// the highest value of a column on green, the lowest on blue, the rest on
// white; the selected bout is bold instead of highlighted.
#include <QColor>
#include <QStyledItemDelegate>
#include <functional>

#include "anaerobic/analysis/ZorqResultTable.h"

class ZorqResultGridDelegate : public QStyledItemDelegate {
public:
    using MarkLookup = std::function<ZorqResultTable::Mark(int row, int column)>;
    ZorqResultGridDelegate(MarkLookup mark, QObject* parent)
        : QStyledItemDelegate(parent), mark_(std::move(mark)) {}

    static QColor Background(ZorqResultTable::Mark mark);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    MarkLookup mark_;
};
