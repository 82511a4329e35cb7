#pragma once
#include <sqlite3.h>

#include <string>

// Runs SQL on a handle; the result code (errors are the caller's to check).
int ExecSql(sqlite3* db, const std::string& sql);
// First column of the first row as an integer (-999 when no row or an error).
long long QueryInt(sqlite3* db, const std::string& sql);
// The rows of `table` (-999 on an error).
long long CountRows(sqlite3* db, const std::string& table);
// First column of the first row as raw text bytes ("" when none).
std::string QueryText(sqlite3* db, const std::string& sql);

// What the user is told when another program kept the file at `path` locked.
// Loads English.xml: call it before the failing statement, which reads the text.
std::string LockedMessage(const std::string& path);
// What the user is told when a statement on the file at `path` failed with
// SQLite's `code` and `sqliteText` (errno unknown). Loads English.xml as LockedMessage does.
std::string DatabaseFailureMessage(const std::string& path, int code, const std::string& sqliteText);

// Counts the statements a connection starts, for as long as it lives.
class StatementCounter {
public:
    explicit StatementCounter(sqlite3* db);
    ~StatementCounter();
    int Count() const { return count_; }

private:
    sqlite3* db_;
    int count_ = 0;
};

// A second, raw connection to a test file: another program sharing it.
class RawConnection {
public:
    explicit RawConnection(const std::string& path);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    sqlite3* Handle() const { return db_; }
    int Exec(const std::string& sql) { return ExecSql(db_, sql); }
    long long Int(const std::string& sql) { return QueryInt(db_, sql); }
    std::string Text(const std::string& sql) { return QueryText(db_, sql); }

private:
    sqlite3* db_ = nullptr;
};
