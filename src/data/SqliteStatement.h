#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "data/LockWait.h"

// One prepared statement, finalized when it goes out of scope.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql) { Prepare(db, sql); }
    ~SqliteStatement() { sqlite3_finalize(stmt_); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool Prepared() const { return stmt_ != nullptr; }
    // It may change the file (sqlite3_stmt_readonly): an INSERT, UPDATE, DELETE, CREATE, ...
    bool Writes() const { return stmt_ && !sqlite3_stmt_readonly(stmt_); }
    // The connection it was prepared on; null when it was not prepared.
    sqlite3* Connection() const { return stmt_ ? sqlite3_db_handle(stmt_) : nullptr; }

    // Positions count from 1. Each returns true on success.
    bool BindInt(int pos, int32_t v) { return sqlite3_bind_int(stmt_, pos, v) == SQLITE_OK; }
    bool BindDouble(int pos, double v) { return sqlite3_bind_double(stmt_, pos, v) == SQLITE_OK; }
    bool BindNull(int pos) { return sqlite3_bind_null(stmt_, pos) == SQLITE_OK; }
    // UTF-8; an empty text is '' and never NULL.
    bool BindText(int pos, const std::string& v);
    // Bytes are copied; no bytes bind NULL, or a zero-length blob when !emptyAsNull.
    bool BindBlob(int pos, const std::string& bytes, bool emptyAsNull = true);

    // Ready to run again with new values: rows, a pending read and the bound values are dropped.
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() {
        const int rc = sqlite3_step(stmt_);
        lock_wait::StatementReturned();
        return rc;
    }

    int ColumnInt(int col) const { return sqlite3_column_int(stmt_, col); }
    sqlite3_int64 ColumnInt64(int col) const { return sqlite3_column_int64(stmt_, col); }
    double ColumnDouble(int col) const { return sqlite3_column_double(stmt_, col); }
    // A stored real as a whole number; one outside int's range (another
    // program's row) reads as 0 instead of an undefined conversion.
    int32_t ColumnRealAsInt(int col) const;
    bool ColumnIsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    // SQLITE_INTEGER, _FLOAT, _TEXT, _BLOB or _NULL: the value's class as stored, before any conversion.
    int ColumnType(int col) const { return sqlite3_column_type(stmt_, col); }
    std::string ColumnBlob(int col) const;
    // The same bytes where SQLite holds them, valid until the next step or reset:
    // for a list decoded at once, which need not be copied first.
    std::string_view ColumnBlobView(int col) const;
    // The column's bytes as SQLite holds them, without any decoding.
    std::string ColumnRawText(int col) const;
    // How every text column is read: valid UTF-8 as it is, anything else
    // (8-bit text written by other programs sharing the file) as Windows-1252.
    // NULL reads as "".
    std::string ColumnText(int col) const;
    // The same text written over `into`, whose buffer is reused: a record's
    // field is read in place, without a string of its own first.
    void ReadText(int col, std::string& into) const;
    int ColumnCount() const { return sqlite3_column_count(stmt_); }

protected:
    // Finalizes what was prepared and prepares `sql` on `db`; nothing stays prepared when that fails.
    void Prepare(sqlite3* db, std::string_view sql);

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// sqlite3_exec without callback or error text, for statements the program
// runs through no SqliteStatement (transactions, savepoints, schema changes):
// SQLite's result code.
int SqliteExec(sqlite3* db, const char* sql);
inline int SqliteExec(sqlite3* db, const std::string& sql) { return SqliteExec(db, sql.c_str()); }
