#include "data/WriteProbe.h"

#include <sqlite3.h>

#include <string>

#include "data/SqliteStatement.h"

namespace {

WriteProbe ProbeOutcomeOf(int extendedCode) {
    switch (extendedCode & 0xFF) {
        case SQLITE_OK: return WriteProbe::Writable;
        // A file moved under the connection is no refusal of its folder.
        case SQLITE_READONLY:
            return extendedCode == SQLITE_READONLY_DBMOVED ? WriteProbe::Unknown : WriteProbe::Refused;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM: return WriteProbe::Refused;
        default: return WriteProbe::Unknown;
    }
}

// The write of the probe: the same value, which SQLite still journals.
int WriteUserVersionBack(sqlite3* db) {
    SqliteStatement read(db, "PRAGMA user_version");
    if (!read.Prepared()) return sqlite3_extended_errcode(db);
    if (read.Step() != SQLITE_ROW) return sqlite3_extended_errcode(db);
    const std::string write = "PRAGMA user_version = " + std::to_string(read.ColumnInt64(0));
    read.Reset();
    return SqliteExec(db, write) == SQLITE_OK ? SQLITE_OK : sqlite3_extended_errcode(db);
}

}  // namespace

WriteProbe ProbeWrite(sqlite3* db) {
    if (!db) return WriteProbe::Unknown;
    // A transaction already open would end with the probe's rollback.
    if (!sqlite3_get_autocommit(db)) return WriteProbe::Unknown;
    const int code = SqliteExec(db, "BEGIN IMMEDIATE") == SQLITE_OK ? WriteUserVersionBack(db)
                                                                    : sqlite3_extended_errcode(db);
    if (!sqlite3_get_autocommit(db)) SqliteExec(db, "ROLLBACK");
    return ProbeOutcomeOf(code);
}
