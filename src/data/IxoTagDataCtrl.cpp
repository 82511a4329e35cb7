/*
 * Keeps the tags of stored tests in one SQLite table, a tag being a time in seconds with a text.
 * Insert hands InsertWithNextId a binder that takes the ID chosen for the row, and the record
 * receives that ID only after the row is stored. The two loads differ only in their WHERE clause
 * and share ReadTags.
 */
#include "data/IxoTagDataCtrl.h"

namespace {

const char kTable[] = "TesvalR60TestTags";

bool ReadTags(CtrlStatement& st, std::vector<TestTag>& tags) {
    return st.ReadRows([&](const SqliteStatement& row) {
        TestTag& tag = tags.emplace_back();
        // The indexes follow the table's column order because the queries use SELECT *; a column
        // placed before Info would shift them.
        tag.ID = row.ColumnInt(0);
        tag.TestCreated = row.ColumnDouble(1);
        tag.TableName = row.ColumnText(2);
        tag.Seconds = row.ColumnInt(3);
        tag.Info = row.ColumnText(4);
    });
}

}  // namespace

CIxoTagDataCtrl::CIxoTagDataCtrl(CaIxoDatabase* db) : CaIxoDataCtrl(db) {
    CreateIfMissing(own_schema::kTestTags);
}

bool CIxoTagDataCtrl::Insert(TestTag& tag) {
    auto bind = [&](CtrlStatement& st, int id) {
        return st.Bind(id, tag.TestCreated, tag.TableName, tag.Seconds, tag.Info);
    };
    int id = 0;
    if (!InsertWithNextId(kTable,
                          "INSERT INTO TesvalR60TestTags (ID, TestCreated, TableName, Seconds, Info) VALUES (?, ?, ?, "
                          "?, ?)",
                          bind, id))
        return false;
    tag.ID = id;
    return true;
}

bool CIxoTagDataCtrl::Delete(TestTag& tag) { return Write("DELETE FROM TesvalR60TestTags WHERE ID = ?", tag.ID); }

bool CIxoTagDataCtrl::LoadTagsOfTest(std::vector<TestTag>& tags, double testCreated) {
    // The time is compared as an exact double, so testCreated must be the stored value itself, not
    // one rounded or rebuilt from a date text.
    CtrlStatement st(*db_, "Select * FROM TesvalR60TestTags WHERE TestCreated = ? ORDER BY TableName ASC");
    return st.Prepared() && st.Bind(testCreated) && ReadTags(st, tags);
}

bool CIxoTagDataCtrl::LoadAllTags(std::vector<TestTag>& tags) {
    CtrlStatement st(*db_, "Select * FROM TesvalR60TestTags ORDER BY TableName ASC");
    return st.Prepared() && ReadTags(st, tags);
}

bool CIxoTagDataCtrl::TagExists(const TestTag& tag) {
    // Info counts too: at 90 seconds, tags reading "start" and "stop" are two different tags.
    CtrlStatement st(*db_,
                     "Select * FROM TesvalR60TestTags WHERE TestCreated = ? AND TableName = ? AND Seconds = ? AND "
                     "Info = ?");
    return st.Prepared() && st.Bind(tag.TestCreated, tag.TableName, tag.Seconds, tag.Info) &&
           st.HasRow().value_or(false);
}
