#include "data/TestCountsByPerson.h"

#include "data/SqliteStatement.h"

bool TestCountsByPerson::ReadFileState(sqlite3* db, FileState& state) {
    SqliteStatement version(db, "PRAGMA data_version");
    if (!version.Prepared() || version.Step() != SQLITE_ROW) return false;
    state.otherCommits = version.ColumnInt64(0);
    state.ownChanges = sqlite3_total_changes64(db);
    return true;
}

const TestCountsByPerson::Counts* TestCountsByPerson::Of(sqlite3* db, const std::string& table) {
    if (!db) return nullptr;
    FileState now;
    if (!ReadFileState(db, now)) return nullptr;
    if (!(now == readAt_)) {
        tables_.clear();
        readAt_ = now;
    }
    if (auto known = tables_.find(table); known != tables_.end()) return &known->second;
    SqliteStatement st(db, "SELECT PersonID, COUNT(*) FROM " + table + " GROUP BY PersonID");
    if (!st.Prepared()) return nullptr;
    Counts counts;
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) counts[st.ColumnInt(0)] += st.ColumnInt(1);
    if (rc != SQLITE_DONE) return nullptr;
    Counts& kept = tables_[table];
    kept = std::move(counts);
    return &kept;
}

void TestCountsByPerson::Clear() {
    tables_.clear();
    readAt_ = {};
}
