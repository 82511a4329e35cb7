/*
 * Prepares statements, binds values and reads columns through SQLite's C API. Prepare leaves
 * either a usable statement or null, and the column readers need a current row from Step.
 * ColumnText decodes through ReadText, while ColumnRawText and the blob readers pass the bytes on
 * undecoded.
 */
#include "data/SqliteStatement.h"

#include "base/TextEncoding.h"

void SqliteStatement::Prepare(sqlite3* db, std::string_view sql) {
    // Finalizing null does nothing, so the first call from the constructor is fine too.
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    if (!db || sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    // Reading the schema may have waited for another program's lock.
    lock_wait::StatementReturned();
}

int SqliteExec(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    lock_wait::StatementReturned();
    return rc;
}

bool SqliteStatement::BindText(int pos, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so `v` may be gone before Step runs.
    return sqlite3_bind_text(stmt_, pos, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqliteStatement::BindBlob(int pos, const std::string& bytes, bool emptyAsNull) {
    if (bytes.empty()) return emptyAsNull ? BindNull(pos) : sqlite3_bind_zeroblob(stmt_, pos, 0) == SQLITE_OK;
    return sqlite3_bind_blob(stmt_, pos, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

std::string SqliteStatement::ColumnBlob(int col) const { return std::string(ColumnBlobView(col)); }

std::string_view SqliteStatement::ColumnBlobView(int col) const {
    const void* p = sqlite3_column_blob(stmt_, col);
    // Asked after the pointer: fetching the value may convert it, and the length must be that of
    // the converted form.
    const int n = sqlite3_column_bytes(stmt_, col);
    return p && n > 0 ? std::string_view(static_cast<const char*>(p), static_cast<size_t>(n))
                      : std::string_view();
}

std::string SqliteStatement::ColumnRawText(int col) const {
    const unsigned char* p = sqlite3_column_text(stmt_, col);
    const int n = sqlite3_column_bytes(stmt_, col);
    return p && n > 0 ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

std::string SqliteStatement::ColumnText(int col) const {
    std::string text;
    ReadText(col, text);
    return text;
}

void SqliteStatement::ReadText(int col, std::string& into) const {
    const unsigned char* p = sqlite3_column_text(stmt_, col);
    const int n = sqlite3_column_bytes(stmt_, col);
    const std::string_view raw =
        p && n > 0 ? std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(n))
                   : std::string_view();
    if (TextEncoding::IsValidUtf8(raw))
        into.assign(raw);
    else
        into = TextEncoding::Cp1252ToUtf8(raw);
}

int32_t SqliteStatement::ColumnRealAsInt(int col) const {
    const double value = ColumnDouble(col);
    // The bounds are exclusive because the cast drops the fraction: 2147483647.9 still gives
    // 2147483647, while 2147483648.0 gives 0. NaN fails both comparisons and gives 0 as well.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return 0;
    return static_cast<int32_t>(value);
}
