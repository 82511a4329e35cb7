#pragma once
// How many rows persons have in a test table, read for the persons asked
// about through the table's PersonID index and kept until the file changes,
// so that a group's counts cost what its members hold, whatever the file's
// size, and need no member's list read.
#include <sqlite3.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class TestCountsByPerson {
public:
    using Counts = std::unordered_map<int, int>;

    // The rows of `table` per PersonID, holding at least every one of
    // `persons` (0 for a person without rows); a person not read since this
    // connection or another one last changed the file is read now. Null when a
    // read failed. `table` is one of the program's own table names, never
    // outside input.
    const Counts* Of(sqlite3* db, const std::string& table, const std::vector<int>& persons);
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
