#pragma once
// The indexes on the columns the program's statements search and join by.
// They live only in the file's schema: the CREATE TABLE texts stay as the
// family's programs know them, and a program that never uses an index still
// reads and writes the tables as before (SQLite keeps every index in step).
class CaIxoDatabase;

// Creates each missing index in one transaction. An index whose table or
// column is missing is skipped; the others are still created. Index names
// start with "ix_", which no table name does.
void CreateSearchIndexes(CaIxoDatabase& db);
