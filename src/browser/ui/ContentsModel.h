#pragma once
// The contents list's rows as an item model: folders at the top level with
// their tests beneath, every other row at the top level. Texts, pictures and
// order come from the browser's contents logic.
#include <QAbstractItemModel>
#include <array>
#include <vector>

#include "browser/ContentsCells.h"

class ContentsModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int kRowKindRole = Qt::UserRole;

    using QAbstractItemModel::QAbstractItemModel;

    void SetRows(ContentsKind kind, std::vector<ContentsNode> rows);
    // Drops every row; called before anything repaints after the data manager reloaded.
    void Clear();
    void SetHeaders(const std::array<std::string, 4>& headers);
    void Sort(const ContentsSort& sort);
    // Null for an invalid index.
    const ContentsRow* Row(const QModelIndex& index) const;
    const std::vector<ContentsNode>& Rows() const { return rows_; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The row of `indexes` that comes first in the list: folders and their tests in display order.
    const ContentsRow* FirstInListOrder(const QModelIndexList& indexes) const;
    // The rows of `indexes` in that order.
    std::vector<const ContentsRow*> InListOrder(const QModelIndexList& indexes) const;
    // A drag carries the first of the rows in list order, by IDs.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    ContentsKind kind_ = ContentsKind::Database;
    std::vector<ContentsNode> rows_;
    std::array<QString, 4> headers_;
};
