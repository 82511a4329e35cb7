/*
 * Maintains the list of which program owns which test table, and looks for a person's tests in the
 * tables it names. LoadAll fills a list, PruneMissingTables shortens it to the tables found to
 * exist, and HasTestsOfPerson answers for one reference and one person. That last check looks the
 * table up again itself, so it does not depend on a prune having run.
 */
#include "data/IxoTestrefDataCtrl.h"

#include "base/DateTime.h"

namespace {

const char kTable[] = "TestReferences";

// The name as an SQL identifier, whatever characters it holds.
std::string QuotedIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        // A quote inside the name is doubled: a"b becomes "a""b", which SQLite reads back as the
        // one name.
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

}  // namespace

CIxoTestrefDataCtrl::CIxoTestrefDataCtrl(CaIxoDatabase* db) : IxoDataCtrlBase(db) {
    CreateIfMissing(own_schema::kTestReferences);
}

bool CIxoTestrefDataCtrl::LoadAll(std::vector<CIxoTestref>& refs) {
    SqliteStatement st(db_->GetHandle(), "SELECT * FROM TestReferences");
    if (!st.Prepared()) return false;
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) {
        CIxoTestref& ref = refs.emplace_back();
        // The table's order is ID, Created, Software, TableName, which differs from the member
        // order in CIxoTestref.
        ref.ID = st.ColumnInt(0);
        ref.Created = st.ColumnDouble(1);
        ref.Software = st.ColumnRawText(2);
        ref.TableName = st.ColumnRawText(3);
    }
    // Any other code ended the loop early; the references read until then stay in refs.
    if (rc == SQLITE_DONE) return true;
    db_->ShowLastError();
    return false;
}

bool CIxoTestrefDataCtrl::Insert(CIxoTestref& ref) {
    // Held apart from the record so that a failed insert leaves Created as it was, for instance
    // still 0.
    const double created = ref.Created != 0 ? ref.Created : DateTime::Now();
    auto bind = [&](CtrlStatement& st, int id) { return st.Bind(id, created, ref.Software, ref.TableName); };
    int id = 0;
    if (!InsertWithNextId(kTable, "INSERT INTO TestReferences (ID, Created, Software, TableName) values (?, ?, ?, ?)",
                          bind, id))
        return false;
    ref.ID = id;
    ref.Created = created;
    return true;
}

bool CIxoTestrefDataCtrl::Delete(const CIxoTestref& ref) {
    return Write("DELETE FROM TestReferences WHERE ID = ?", ref.ID);
}

bool CIxoTestrefDataCtrl::PruneMissingTables(std::vector<CIxoTestref>& refs) {
    std::vector<CIxoTestref> kept;
    for (const CIxoTestref& ref : refs) {
        const int missing = db_->IsTableMissing(ref.TableName);
        // 0 means the table exists and 1 that it is gone. Any other result matches neither test,
        // so the row stays in the file while the reference leaves the list.
        if (missing == 0) kept.push_back(ref);
        if (missing == 1) Delete(ref);
    }
    refs = std::move(kept);
    return true;
}

CIxoTestrefDataCtrl::TestsOfPerson CIxoTestrefDataCtrl::HasTestsOfPerson(const CIxoTestref& ref,
                                                                        const CIxoPerson& person) {
    // Other programs write TableName: only the exact name of an existing table
    // reaches a statement, and only as a quoted identifier.
    {
        CtrlStatement known(*db_, "SELECT name FROM sqlite_master WHERE type='table' AND name = ?");
        if (!known.Prepared() || !known.Bind(ref.TableName)) return TestsOfPerson::CheckFailed;
        const auto isTable = known.HasRow();
        // No value means the query failed, which must not be taken for a missing table.
        if (!isTable) return TestsOfPerson::CheckFailed;
        if (!*isTable) return TestsOfPerson::None;
    }
    // SQL does not accept a table name as a bound parameter, so it has to be part of the text; the
    // person's ID is still bound.
    SqliteStatement st(db_->GetHandle(), "SELECT * FROM " + QuotedIdentifier(ref.TableName) + " WHERE PersonID = ?");
    if (!st.Prepared()) {
        // SQLITE_ERROR: no PersonID column. Anything else (busy, I/O) kept the check from running.
        if (sqlite3_errcode(db_->GetHandle()) == SQLITE_ERROR) return TestsOfPerson::None;
        db_->ShowLastError();
        return TestsOfPerson::CheckFailed;
    }
    if (!st.BindInt(1, person.ID)) return TestsOfPerson::CheckFailed;
    // One step is enough, as the first row already proves that the person has tests there.
    switch (st.Step()) {
        case SQLITE_ROW: return TestsOfPerson::Some;
        case SQLITE_DONE: return TestsOfPerson::None;
        default:
            db_->ShowLastError();
            return TestsOfPerson::CheckFailed;
    }
}
