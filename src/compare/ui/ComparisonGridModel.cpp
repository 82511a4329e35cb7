#include "compare/ui/ComparisonGridModel.h"

#include "base/ui/QtText.h"
#include "compare/ComparisonView.h"

ComparisonGridModel::ComparisonGridModel(const ComparisonModel& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows) {
    for (const std::string& header : comparison_view::GridHeaders(rows.Type())) headers_ << ToQString(header);
}

void ComparisonGridModel::RowsChanged() {
    beginResetModel();
    endResetModel();
}

int ComparisonGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_.RowCount();
}

int ComparisonGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : comparison_view::kColumnCount;
}

QVariant ComparisonGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.RowCount()) return {};
    if (role == Qt::DisplayRole)
        return ToQString(comparison_view::GridCells(rows_, index.row())[static_cast<size_t>(index.column())]);
    // The name reads from the left, the numbers and dates stand centred.
    if (role == Qt::TextAlignmentRole && index.column() != 1) return static_cast<int>(Qt::AlignCenter);
    return {};
}

QVariant ComparisonGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}
