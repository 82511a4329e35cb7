#pragma once
// The rows of the incremental protocol list: one per cached protocol, held by
// ID and resolved through the data manager whenever a cell is drawn, so an
// edit shows at once and a removed protocol never leaves a dangling row.
#include <QAbstractTableModel>
#include <QStringList>
#include <map>
#include <vector>

#include "exercise/protocols/RampProtocolCells.h"

class CIxoBDataManager;
class CIxoRampProtocol;

class RampProtocolListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 5;

    RampProtocolListModel(CIxoBDataManager& data, QObject* parent = nullptr);

    // Takes the cached list's IDs in its order and counts each protocol's tests once.
    void Rebuild();
    void SetTexts(RampProtocolTexts texts, QStringList headers);
    // The cached protocol of the row; null when it is gone.
    CIxoRampProtocol* ProtocolAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    CIxoBDataManager& data_;
    std::vector<int> ids_;
    std::map<int, int> testCounts_;  // by protocol ID
    RampProtocolTexts texts_;
    QStringList headers_;
};
