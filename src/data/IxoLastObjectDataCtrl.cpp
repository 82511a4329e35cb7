/*
 * Keeps the last-used lists in one table, told apart by ObjectType. The three Add methods for
 * persons, tests and comparisons meet in AddAndTrim, which stores an entry through Insert and then
 * lets TrimToNewest delete what lies beyond the fifth. Trimming and loading both sort by Created,
 * so the time stamped by Insert decides what survives and what comes first.
 */
#include "data/IxoLastObjectDataCtrl.h"

#include "base/DateTime.h"

namespace {
const char kTable[] = "LastUsedObjects";
}

CIxoLastObjectDataCtrl::CIxoLastObjectDataCtrl(CaIxoDatabase* db) : CaIxoDataCtrl(db) {
    CreateIfMissing(own_schema::kLastUsedObjects);
    // Names no table on purpose: creates counter_table on a new file and no
    // trigger, so these lists never make other programs reload.
    db_->InstallChangeCounter("LastObjectUsed");
}

bool CIxoLastObjectDataCtrl::Insert(CIxoLastObject& entry) {
    // Taken afresh here; the time the entry got when it was constructed is not stored.
    const double created = DateTime::Now();
    auto bind = [&](CtrlStatement& st, int id) {
        return st.Bind(id, entry.ObjectType, entry.ReferenceID, created, BlobCodec::Encode(entry.Data));
    };
    int id = 0;
    if (!InsertWithNextId(
            kTable, "INSERT INTO LastUsedObjects (ID, ObjectType, ReferenceID, Created, Data) VALUES (?, ?, ?, ?, ?);",
            bind, id))
        return false;
    entry.ID = id;
    entry.Created = created;
    return true;
}

bool CIxoLastObjectDataCtrl::Delete(CIxoLastObject& entry) {
    return Write("DELETE FROM LastUsedObjects WHERE ID = ?;", entry.ID);
}

bool CIxoLastObjectDataCtrl::AddPerson(const CIxoPerson& person) {
    // A person already listed keeps its old time and place; using it again does not move it to the
    // front.
    if (IsPersonListed(person)) return false;
    return AddAndTrim(0, person.ID, {});
}

bool CIxoLastObjectDataCtrl::AddTest(const CIxoBaseTest& test, int kind) {
    // The kind goes into ReferenceID, so the IDs travel in Data: the test first, then its person,
    // or 0 for a test without one.
    return AddAndTrim(1, kind, {test.ID, test.Person ? test.Person->ID : 0});
}

bool CIxoLastObjectDataCtrl::AddComparison(std::vector<int32_t> ids, int compareType) {
    return AddAndTrim(2, compareType, std::move(ids));
}

bool CIxoLastObjectDataCtrl::AddAndTrim(int objectType, int referenceId, std::vector<int32_t> data) {
    CIxoLastObject entry;
    entry.ObjectType = objectType;
    entry.ReferenceID = referenceId;
    entry.SetData(std::move(data));
    // Trimming follows even a failed insert, and the result tells only whether the entry was
    // stored.
    const bool stored = Insert(entry);
    TrimToNewest(objectType);
    return stored;
}

bool CIxoLastObjectDataCtrl::TrimToNewest(int objectType) {
    // OFFSET skips the five newest of the type. LIMIT counts rows of all types, so it never cuts
    // the rest short: with 6 persons and 3 tests it is 9 - 5 = 4, and the one person left over is
    // found. Below five rows in total it turns negative, which SQLite reads as no limit, but the
    // offset then leaves nothing.
    CtrlStatement st(*db_,
                     "SELECT ID FROM LastUsedObjects WHERE ObjectType = ? ORDER BY Created DESC LIMIT (SELECT "
                     "COUNT(*) FROM LastUsedObjects)-5 OFFSET 5");
    if (!st.Prepared() || !st.Bind(objectType)) return false;
    // IDs are collected first and deleted after the reading is over, so the table does not change
    // under the running SELECT. Delete needs no field but the ID.
    std::vector<CIxoLastObject> beyondFive;
    if (!st.ReadRows([&](const SqliteStatement& row) { beyondFive.emplace_back().ID = row.ColumnInt(0); }))
        return false;
    for (CIxoLastObject& entry : beyondFive) Delete(entry);
    return true;
}

bool CIxoLastObjectDataCtrl::IsPersonListed(const CIxoPerson& person) {
    CtrlStatement st(*db_, "SELECT * FROM LastUsedObjects WHERE ObjectType = 0 AND ReferenceID = ?;");
    // A query that fails or gives no answer counts as not listed.
    return st.Prepared() && st.Bind(person.ID) && st.HasRow().value_or(false);
}

bool CIxoLastObjectDataCtrl::LoadByType(int objectType, std::vector<CIxoLastObject>& entries) {
    CtrlStatement st(*db_, "SELECT * FROM LastUsedObjects WHERE ObjectType = ? ORDER BY Created DESC;");
    if (!st.Prepared() || !st.Bind(objectType)) return false;
    return st.ReadRows([&](const SqliteStatement& row) {
        CIxoLastObject& entry = entries.emplace_back();
        entry.ID = row.ColumnInt(0);
        entry.ObjectType = row.ColumnInt(1);
        entry.ReferenceID = row.ColumnInt(2);
        entry.Created = row.ColumnDouble(3);
        BlobCodec::AppendDecoded(row.ColumnBlob(4), entry.Data);
    });
}
