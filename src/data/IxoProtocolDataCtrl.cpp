/*
 * Stores custom protocols, one row each, with the whole list of steps packed into a single blob.
 * Insert encodes the steps and LoadProtocols decodes them again, so both must use the same Step
 * layout. Changing that layout would affect the rows already stored.
 */
#include "data/IxoProtocolDataCtrl.h"

#include "base/DateTime.h"
#include "data/ProtocolHeadColumns.h"

namespace {
const char kTable[] = "TesvalR60Protocols";
}

CIxoProtocolDataCtrl::CIxoProtocolDataCtrl(CaIxoDatabase* db) : CaIxoDataCtrl(db) {
    CreateOrCount(own_schema::kProtocols);
}

bool CIxoProtocolDataCtrl::Insert(CIxoCustomProtocol& protocol) {
    // Held in a local, so a failed insert leaves the record's Created at 0.
    const double created = protocol.Created != 0 ? protocol.Created : DateTime::Now();
    const Blob steps = BlobCodec::Encode(protocol.Steps);
    auto bind = [&](CtrlStatement& st, int id) {
        return st.Bind(id, created, protocol.Name, protocol.Creator, protocol.AdditionalInfo, protocol.Mode, steps);
    };
    int id = 0;
    if (!InsertWithNextId(kTable,
                          "INSERT INTO TesvalR60Protocols (ID, Created, Name, Creator, AdditionalInfo, Mode, Data) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?)",
                          bind, id))
        return false;
    protocol.ID = id;
    protocol.Created = created;
    return true;
}

bool CIxoProtocolDataCtrl::Delete(CIxoCustomProtocol& protocol) {
    return Write("DELETE FROM TesvalR60Protocols WHERE ID = ?", protocol.ID);
}

bool CIxoProtocolDataCtrl::LoadProtocols(std::list<CIxoCustomProtocol>& protocols) {
    CtrlStatement st(*db_, "Select * FROM TesvalR60Protocols ORDER BY Name ASC");
    if (!st.Prepared()) return false;
    // SELECT * makes the indexes follow the table's own column order; the steps are in column 6,
    // after the head fields.
    return st.ReadRows([&](const SqliteStatement& row) {
        CIxoCustomProtocol& p = protocols.emplace_back();
        ReadProtocolHead(row, p);
        p.Steps = BlobCodec::Decode<CIxoCustomProtocol::Step>(row.ColumnBlob(6));
    });
}

// Looks in the table of custom tests, not in this control's own. Delete does not ask for this
// count, so a caller who cares about tests still using the protocol must check first.
int CIxoProtocolDataCtrl::CountTestsOfProtocol(const CIxoCustomProtocol& protocol) {
    return CountRows("SELECT COUNT(*) as 'Amount' FROM TesvalR60CustomTests WHERE ProtocolID = ?",
                     [&](CtrlStatement& st) { return st.Bind(protocol.ID); });
}
