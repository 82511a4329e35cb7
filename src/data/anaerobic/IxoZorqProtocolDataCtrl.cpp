/*
 * Keeps the anaerobic protocols in the table TesvalZorqProtocol, with the brake weights of all
 * bouts packed into one blob column. Insert and Update bind their values through a RowBinder and
 * share one helper for the columns after Created, so both SQL texts must list those columns in the
 * helper's order. The number of bouts is stored beside the blob but is derived from it, and
 * reading rebuilds the list from the blob alone.
 */
#include "data/anaerobic/IxoZorqProtocolDataCtrl.h"

#include "base/DateTime.h"

namespace {

const char kTable[] = "TesvalZorqProtocol";

// The record has no bout count of its own: a protocol with brake weights {4.0, 5.5, 5.5} is stored
// with Bouts 3, and one with an empty list with 0.
int32_t Bouts(const CIxoTesvalZorqProtocol& p) { return static_cast<int32_t>(p.BrakeWeights.size()); }

// The columns after Created, in the table's order.
void AddSettings(RowBinder& row, const CIxoTesvalZorqProtocol& p) {
    // Nine values, which follow five others in Insert and four in Update. A new column must be
    // added here and at the same place in both SQL texts.
    row.Add(Bouts(p), p.WorkTime, p.RestTime, p.RestType, p.StartType, p.RPMForAutoStart, p.Inertia, p.BrakeType,
            BlobCodec::Encode(p.BrakeWeights));
}

}  // namespace

CIxoZorqProtocolDataCtrl::CIxoZorqProtocolDataCtrl(CaIxoDatabase* db) : CaIxoDataCtrl(db) {
    CreateIfMissing(own_schema::kZorqProtocol);
}

bool CIxoZorqProtocolDataCtrl::Insert(CIxoTesvalZorqProtocol& protocol) {
    // Worked out in a local and copied to the record only after the row is written, so a failed
    // insert leaves both ID and Created as they were.
    const double created = protocol.Created != 0 ? protocol.Created : DateTime::Now();
    // The ID is known only once InsertWithNextId has picked it, so the binding is handed over as a
    // function that receives it.
    auto bind = [&](CtrlStatement& st, int id) {
        RowBinder row(st);
        row.Add(id, protocol.Name, protocol.Creator, protocol.Information, created);
        AddSettings(row, protocol);
        return row.Ok();
    };
    int id = 0;
    if (!InsertWithNextId(kTable,
                          "INSERT INTO TesvalZorqProtocol (ID, Name, Creator, Information, Created, Bouts, WorkTime, "
                          "RestTime, RestType, StartType, RPMForAutoStart, Inertia, BrakeType, BrakeWeights) VALUES "
                          "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                          bind, id))
        return false;
    protocol.ID = id;
    protocol.Created = created;
    return true;
}

bool CIxoZorqProtocolDataCtrl::Delete(CIxoTesvalZorqProtocol& protocol) {
    return Write("DELETE FROM TesvalZorqProtocol WHERE ID = ?", protocol.ID);
}

bool CIxoZorqProtocolDataCtrl::Update(CIxoTesvalZorqProtocol& protocol) {
    CtrlStatement st(*db_,
                     "UPDATE TesvalZorqProtocol SET Name = ?, Creator = ?, Information = ?, Created = ?, Bouts = ?, "
                     "WorkTime = ?, RestTime = ?, RestType = ?, StartType = ?, RPMForAutoStart = ?, Inertia = ?, "
                     "BrakeType = ?, BrakeWeights = ? WHERE ID = ?");
    if (!st.Prepared()) return false;
    RowBinder row(st);
    // Created is written as it stands: unlike Insert, a 0 is not replaced by the current time.
    row.Add(protocol.Name, protocol.Creator, protocol.Information, protocol.Created);
    AddSettings(row, protocol);
    row.Add(protocol.ID);
    return row.Ok() && st.Write();
}

bool CIxoZorqProtocolDataCtrl::ReadAll(std::list<CIxoTesvalZorqProtocol>& protocols) {
    // Cleared before the query is prepared, so after a failure the old contents are gone and the
    // list may hold only the rows read so far.
    protocols.clear();
    CtrlStatement st(*db_, "Select * FROM TesvalZorqProtocol ORDER BY Name ASC");
    if (!st.Prepared()) return false;
    return st.ReadRows([&](const SqliteStatement& row) {
        CIxoTesvalZorqProtocol& p = protocols.emplace_back();
        p.ID = row.ColumnInt(0);
        p.Name = row.ColumnText(1);
        p.Creator = row.ColumnText(2);
        p.Information = row.ColumnText(3);
        p.Created = row.ColumnDouble(4);
        // Column 5, Bouts, is skipped: the size of the decoded BrakeWeights gives the count.
        p.WorkTime = row.ColumnInt(6);
        p.RestTime = row.ColumnInt(7);
        p.RestType = row.ColumnInt(8);
        p.StartType = row.ColumnInt(9);
        p.RPMForAutoStart = row.ColumnInt(10);
        p.Inertia = row.ColumnInt(11) != 0;
        p.BrakeType = row.ColumnInt(12);
        p.BrakeWeights = BlobCodec::Decode<double>(row.ColumnBlob(13));
    });
}

// Two protocols with three bouts each match even if their brake weights differ, as only Bouts is
// compared. A statement that cannot be prepared or bound gives the same empty result as no match.
std::optional<int32_t> CIxoZorqProtocolDataCtrl::FindEqual(const CIxoTesvalZorqProtocol& p) {
    CtrlStatement st(*db_,
                     "Select ID FROM TesvalZorqProtocol WHERE Name = ? AND Creator = ? AND Information = ? AND Bouts = "
                     "? AND RestTime = ? AND RestType = ? AND StartType = ? AND RPMForAutoStart = ? AND Inertia = ? AND "
                     "WorkTime = ? AND BrakeType = ? ORDER BY ID LIMIT 1");
    if (!st.Prepared() ||
        !st.Bind(p.Name, p.Creator, p.Information, Bouts(p), p.RestTime, p.RestType, p.StartType, p.RPMForAutoStart,
                 p.Inertia, p.WorkTime, p.BrakeType))
        return std::nullopt;
    std::optional<int32_t> id;
    st.ReadRows([&](const SqliteStatement& row) {
        if (!id) id = row.ColumnInt(0);
    });
    return id;
}
