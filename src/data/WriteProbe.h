#pragma once
// Whether SQLite can write the database file through a connection it opened
// for reading and writing. It opens such a file without a word even where it
// cannot make its rollback journal beside it (a folder the user may not write,
// or a share, an ACL or a security module that refuses it), and then refuses
// every write. Only SQLite can tell: access() passes root, and does not see
// every such refusal.
struct sqlite3;

enum class WriteProbe {
    Writable,
    Refused,  // SQLite refused the write as read-only or could not open its journal
    Unknown,  // another connection's lock, or a failure that is not a refusal to write (a full disk)
};

// Takes the write lock, writes the file's user version back as it reads it,
// which makes SQLite open its journal, and rolls back: the file stays as it
// was. SQLite creates and removes its journal itself, in the connection's
// journal mode. Another connection's lock is waited for as the connection's
// busy handler waits.
WriteProbe ProbeWrite(sqlite3* db);
