/*
 * Stores, changes, loads and counts the uses of incremental protocols, one row each with a plain
 * column per setting. Insert and Update both bind through AddSettings, which keeps their column
 * order in one place. LoadProtocols reads the same columns back by index, so a new setting needs a
 * change in AddSettings, both SQL texts and the reading lambda.
 */
#include "data/IxoRampProtocolDataCtrl.h"

#include "base/DateTime.h"
#include "data/ProtocolHeadColumns.h"

namespace {
const char kTable[] = "TesvalR60RampProtocols";

// Every column after ID and Created, in the table's order (the record holds
// AdditionalInfo before Creator).
void AddSettings(RowBinder& row, const CIxoRampProtocol& p) {
    // Fourteen values. The callers add what stands around them: Insert puts ID and Created in
    // front, Update puts Created in front and the ID behind.
    row.Add(p.Name, p.Creator, p.AdditionalInfo, p.Mode, p.Warmup, p.WarmupDuration, p.WarmupWorkload,
            p.StepDuration, p.StepWorkload, p.Cooldown, p.CooldownDuration, p.CooldownWorkload, p.StartWorkload,
            p.StartWorkloadIncludesWeight);
}
}  // namespace

CIxoRampProtocolDataCtrl::CIxoRampProtocolDataCtrl(CaIxoDatabase* db) : CaIxoDataCtrl(db) {
    CreateOrCount(own_schema::kRampProtocols);
}

bool CIxoRampProtocolDataCtrl::Insert(CIxoRampProtocol& protocol) {
    // A Created already set is kept, and 0 becomes the current time. The record itself takes the
    // value only after the row is stored.
    const double created = protocol.Created != 0 ? protocol.Created : DateTime::Now();
    auto bind = [&](CtrlStatement& st, int id) {
        RowBinder row(st);
        row.Add(id, created);
        AddSettings(row, protocol);
        // Asked once after all values are added, so one check covers the whole row.
        return row.Ok();
    };
    int id = 0;
    if (!InsertWithNextId(kTable,
                          "INSERT INTO TesvalR60RampProtocols (ID, Created, Name, Creator, AdditionalInfo, Mode, "
                          "Warmup, WarmupDuration, WarmupWorkload, StepDuration, StepWorkload, Cooldown, "
                          "CooldownDuration, CooldownWorkload, StartWorkload, StartWorkloadIncludesWeight) VALUES (?, "
                          "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                          bind, id))
        return false;
    protocol.ID = id;
    protocol.Created = created;
    return true;
}

// The statement names the protocol table alone. A test whose ProtocolID finds no protocol any more
// is loaded with a null link.
bool CIxoRampProtocolDataCtrl::Delete(CIxoRampProtocol& protocol) {
    return Write("DELETE FROM TesvalR60RampProtocols WHERE ID = ?", protocol.ID);
}

bool CIxoRampProtocolDataCtrl::Update(CIxoRampProtocol& protocol) {
    CtrlStatement st(*db_,
                     "UPDATE TesvalR60RampProtocols SET Created = ?, Name = ?, Creator = ?, AdditionalInfo = ?, Mode "
                     "= ?, Warmup = ?, WarmupDuration = ?, WarmupWorkload = ?, StepDuration = ?, StepWorkload = ?, "
                     "Cooldown = ?, CooldownDuration = ?, CooldownWorkload = ?, StartWorkload = ?, "
                     "StartWorkloadIncludesWeight = ? WHERE ID = ?");
    if (!st.Prepared()) return false;
    RowBinder row(st);
    // Binding goes by position: Created fills placeholder 1, the settings 2 to 15, and the ID
    // comes last as 16, for the WHERE clause. Unlike in Insert, a Created of 0 is written as it
    // is.
    row.Add(protocol.Created);
    AddSettings(row, protocol);
    row.Add(protocol.ID);
    return row.Ok() && st.Write();
}

bool CIxoRampProtocolDataCtrl::LoadProtocols(std::list<CIxoRampProtocol>& protocols) {
    CtrlStatement st(*db_, "Select * FROM TesvalR60RampProtocols ORDER BY Name ASC");
    if (!st.Prepared()) return false;
    // Rows are appended to what the list already holds. ReadProtocolHead fills the fields shared
    // with custom protocols; the settings from Warmup on follow in columns 6 to 15, in the order
    // AddSettings writes them. Flags are stored as integers, and any value but 0 reads as true.
    return st.ReadRows([&](const SqliteStatement& row) {
        CIxoRampProtocol& p = protocols.emplace_back();
        ReadProtocolHead(row, p);
        p.Warmup = row.ColumnInt(6) != 0;
        p.WarmupDuration = row.ColumnInt(7);
        p.WarmupWorkload = row.ColumnInt(8);
        p.StepDuration = row.ColumnInt(9);
        p.StepWorkload = row.ColumnInt(10);
        p.Cooldown = row.ColumnInt(11) != 0;
        p.CooldownDuration = row.ColumnInt(12);
        p.CooldownWorkload = row.ColumnInt(13);
        p.StartWorkload = row.ColumnInt(14);
        p.StartWorkloadIncludesWeight = row.ColumnInt(15) != 0;
    });
}

// Counts in the table of incremental tests, whose ProtocolID is NULL for tests without a protocol;
// an equality test never matches NULL, so those are left out.
int CIxoRampProtocolDataCtrl::CountTestsOfProtocol(const CIxoRampProtocol& protocol) {
    return CountRows("SELECT COUNT(*) as 'Amount' FROM TesvalR60RampTests WHERE ProtocolID = ?",
                     [&](CtrlStatement& st) { return st.Bind(protocol.ID); });
}
