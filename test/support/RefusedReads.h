#pragma once
// A connection that refuses reading a table, or one column of it, as a damaged
// or unreadable file would: SQLite's authorizer denies the read, and the
// statement fails with "access to <table>.<column> is prohibited". Statements
// prepared before are prepared again at their next step, so they are refused too.
#include <sqlite3.h>

#include <string>
#include <utility>

class ScopedReadRefusal {
public:
    // An empty `column` refuses every column of the table.
    ScopedReadRefusal(sqlite3* db, std::string table, std::string column = {})
        : db_(db), table_(std::move(table)), column_(std::move(column)) {
        sqlite3_set_authorizer(db_, &Refuse, this);
    }
    ~ScopedReadRefusal() { sqlite3_set_authorizer(db_, nullptr, nullptr); }
    ScopedReadRefusal(const ScopedReadRefusal&) = delete;
    ScopedReadRefusal& operator=(const ScopedReadRefusal&) = delete;

    // SQLite's text for the refusal of that column.
    static std::string Text(const std::string& table, const std::string& column) {
        return "access to " + table + "." + column + " is prohibited";
    }

private:
    static int Refuse(void* self, int action, const char* table, const char* column, const char*,
                      const char*) {
        const auto* refusal = static_cast<const ScopedReadRefusal*>(self);
        const bool refused =
            action == SQLITE_READ && table && sqlite3_stricmp(table, refusal->table_.c_str()) == 0 &&
            (refusal->column_.empty() || (column && sqlite3_stricmp(column, refusal->column_.c_str()) == 0));
        return refused ? SQLITE_DENY : SQLITE_OK;
    }

    sqlite3* db_;
    std::string table_;
    std::string column_;
};
