#pragma once
// The comparison's rows as the test grid shows them. The texts are made for
// the cells the view asks for: a group of thousands of tests then costs the
// grid what its visible rows show, not an item per cell kept beside the rows.
#include <QAbstractTableModel>

#include "compare/ComparisonModel.h"

class ComparisonGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ComparisonGridModel(const ComparisonModel& rows, QObject* parent);

    // After the rows changed (sorted, removed, loaded): the view reads them again.
    void RowsChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const ComparisonModel& rows_;
    QStringList headers_;
};
