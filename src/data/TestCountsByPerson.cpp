/*
 * Answers row counts from a cache held per table and fills its gaps with one COUNT query per
 * person. Each lookup first compares the file's state with the one the cache was read at, and a
 * difference empties the counts of all tables, not just the one asked about.
 */
#include "data/TestCountsByPerson.h"

#include <memory>

#include "data/SqliteStatement.h"

bool TestCountsByPerson::ReadFileState(sqlite3* db, FileState& state) {
    SqliteStatement version(db, "PRAGMA data_version");
    if (!version.Prepared() || version.Step() != SQLITE_ROW) return false;
    state.otherCommits = version.ColumnInt64(0);
    state.ownChanges = sqlite3_total_changes64(db);
    return true;
}

const TestCountsByPerson::Counts* TestCountsByPerson::Of(sqlite3* db, const std::string& table,
                                                         const std::vector<int>& persons) {
    if (!db) return nullptr;
    // Taken before anything is counted, so that a commit landing during the counting shows as a
    // difference at the next call.
    FileState now;
    if (!ReadFileState(db, now)) return nullptr;
    if (!(now == readAt_)) {
        tables_.clear();
        readAt_ = now;
    }
    Counts& counts = tables_[table];
    std::unique_ptr<SqliteStatement> count;
    for (int person : persons) {
        if (counts.count(person)) continue;
        // Prepared at the first person missing from the cache; a call answered wholly from it
        // prepares no count.
        if (!count) {
            count = std::make_unique<SqliteStatement>(
                db, "SELECT COUNT(*) FROM " + table + " WHERE PersonID = ?");
            if (!count->Prepared()) return nullptr;
        }
        if (!count->BindInt(1, person) || count->Step() != SQLITE_ROW) return nullptr;
        counts[person] = count->ColumnInt(0);
        count->Reset();
    }
    return &counts;
}

void TestCountsByPerson::Clear() {
    tables_.clear();
    readAt_ = {};
}
