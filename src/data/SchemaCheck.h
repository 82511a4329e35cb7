#pragma once
// Whether a database file is this program's before anything writes to it:
// another program's SQLite file is not changed without asking.
#include <string>

class CaIxoDatabase;

struct SchemaCheck {
    enum class Verdict {
        Ours,           // this program's tables, older ones included
        Empty,          // no tables yet: a new database
        Foreign,        // tables, none of them this program's
        MissingColumn,  // a table of this program's name lacks a column that no upgrade adds
        Unreadable,     // the schema could not be read
    };
    Verdict verdict = Verdict::Unreadable;
    // MissingColumn: the first table, in this program's order, and its first missing column.
    std::string table;
    std::string column;
};

// Reads the opened file's schema only; names match without regard to ASCII
// case, as SQLite matches them.
SchemaCheck CheckSchema(CaIxoDatabase& database);

// Every table, column and index this program builds is in the file, so
// opening it adds nothing; false also when the schema could not be read.
bool HasWholeSchema(CaIxoDatabase& database);

// What the user is asked (Foreign: whether to add this program's tables) or
// told (MissingColumn), naming the file; empty for the other verdicts.
std::string SchemaCheckText(const SchemaCheck& check, const std::string& path);
// Why the file is not used, after the user declined a foreign one or for a
// missing column, to follow "cannot be opened:"; empty for the other verdicts.
std::string SchemaCheckReason(const SchemaCheck& check);
