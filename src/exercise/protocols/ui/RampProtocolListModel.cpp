/*
 * Serves the protocol table from two snapshots taken in Rebuild, the row IDs and the test counts,
 * while the cell texts come from the live protocol looked up by ID. After protocols or tests are
 * added or removed, rows and counts stay as they were until the next Rebuild.
 */
#include "exercise/protocols/ui/RampProtocolListModel.h"

#include "data/RecordLookup.h"
#include "data/IxoBDataManager.h"
#include "data/IxoProtocols.h"

RampProtocolListModel::RampProtocolListModel(CIxoBDataManager& data, QObject* parent)
    : QAbstractTableModel(parent), data_(data),
      headers_({"Name", "Tests", "Warmup", "Steps", "Cooldown"}) {}

void RampProtocolListModel::Rebuild() {
    beginResetModel();
    ids_.clear();
    testCounts_.clear();
    for (const CIxoRampProtocol& p : data_.RampProtocols()) {
        ids_.push_back(p.ID);
        testCounts_[p.ID] = data_.CountRampTestsOfProtocol(p);
    }
    endResetModel();
}

void RampProtocolListModel::SetTexts(RampProtocolTexts texts, QStringList headers) {
    texts_ = std::move(texts);
    // An empty or absent header text keeps the column's present one, so a partial translation
    // still leaves five titles.
    for (int column = 0; column < kColumnCount && column < headers.size(); ++column)
        if (!headers[column].isEmpty()) headers_[column] = headers[column];
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
    // With no rows the last index would be built from row -1 and be invalid, so the signal is sent
    // only for a filled table.
    if (!ids_.empty()) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

CIxoRampProtocol* RampProtocolListModel::ProtocolAt(int row) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    return FindById(data_.RampProtocols(), ids_[static_cast<size_t>(row)]);
}

int RampProtocolListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

int RampProtocolListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant RampProtocolListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const CIxoRampProtocol* p = ProtocolAt(index.row());
    // A protocol removed since the last Rebuild leaves its row in place with blank cells.
    if (!p) return QString();
    const auto count = testCounts_.find(p->ID);
    return QString::fromStdString(
        RampProtocolCell(*p, index.column(), count == testCounts_.end() ? 0 : count->second, texts_));
}

QVariant RampProtocolListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) return {};
    return headers_[section];
}
