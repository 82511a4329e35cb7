#pragma once
// How many rows each person has in a test table, read for every person by one
// grouped query and kept until the file changes, so that a group's counts do
// not need every member's list read.
#include <sqlite3.h>

#include <map>
#include <string>
#include <unordered_map>

class TestCountsByPerson {
public:
    using Counts = std::unordered_map<int, int>;

    // The rows of `table` per PersonID, read again once this connection or
    // another one changed the file since the last read; null when the read failed.
    // `table` is one of the program's own table names, never outside input.
    const Counts* Of(sqlite3* db, const std::string& table);
    // Forgets every count: the connection may be another one from now on.
    void Clear();

private:
    // What changes whenever a row of the file changes: this connection's own
    // changes (rolled back ones too) and the commits of other connections.
    struct FileState {
        sqlite3_int64 ownChanges = -1;
        sqlite3_int64 otherCommits = -1;
        bool operator==(const FileState&) const = default;
    };
    static bool ReadFileState(sqlite3* db, FileState& state);

    FileState readAt_;
    std::map<std::string, Counts> tables_;
};
