/*
 * Gives tests direct sqlite3 access to a database file, and the failure texts a user should see. A
 * query prepares its statement, steps it once and finalizes it, so later rows are never read. The
 * message helpers load the English texts into the shared TextCtrl before they build a message.
 */
#include "support/SqliteTestFile.h"

#include "config/TextCtrl.h"
#include "data/DatabaseErrorText.h"
#include "data/IxoDatabase.h"
#include "support/TempDir.h"

int ExecSql(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

long long QueryInt(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    long long value = -999;
    // A failed prepare leaves st null; the step is then skipped, and finalizing null does nothing.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        value = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return value;
}

long long CountRows(sqlite3* db, const std::string& table) { return QueryInt(db, "SELECT COUNT(*) FROM " + table); }

std::string QueryText(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        // The pointer is fetched before the length, since reading as text may convert the value.
        // SQL NULL gives a null pointer and leaves value empty.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (p) value.assign(p, static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    }
    sqlite3_finalize(st);
    return value;
}

StatementCounter::StatementCounter(sqlite3* db) : db_(db) {
    // A connection holds one trace callback, so a second counter on db would replace this one.
    sqlite3_trace_v2(
        db_, SQLITE_TRACE_STMT,
        [](unsigned, void* self, void*, void*) {
            ++static_cast<StatementCounter*>(self)->count_;
            return 0;
        },
        this);
}

StatementCounter::~StatementCounter() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }

RawConnection::RawConnection(const std::string& path) { sqlite3_open(path.c_str(), &db_); }

RawConnection::~RawConnection() { sqlite3_close_v2(db_); }

std::string LockedMessage(const std::string& path) {
    TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
    return DatabaseInUseText(path, "database is locked");
}

std::string DatabaseFailureMessage(const std::string& path, int code, const std::string& sqliteText) {
    TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
    return DatabaseErrorText(path, code, 0, sqliteText);
}
