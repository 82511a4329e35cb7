#include "data/Savepoint.h"

#include <sqlite3.h>

#include "data/SqliteStatement.h"

Savepoint::Savepoint(CaIxoDatabase& db, std::string name) : db_(db), name_(std::move(name)) {
    outermost_ = db_.GetHandle() && sqlite3_get_autocommit(db_.GetHandle());
    // A file read-only at the open may be writable by now: the transaction
    // begins on a connection that may write.
    if (outermost_) db_.ReopenWritable();
    begun_ = Exec(outermost_ ? "BEGIN IMMEDIATE" : "SAVEPOINT " + name_);
    if (!begun_) db_.ShowLastError();
}

Savepoint::~Savepoint() {
    if (begun_) Rollback();
}

bool Savepoint::Commit() {
    if (!begun_) return false;
    if (!Exec(outermost_ ? "COMMIT" : "RELEASE " + name_)) {
        db_.ShowLastError();
        Rollback();
        return false;
    }
    begun_ = false;
    return true;
}

void Savepoint::Rollback() {
    begun_ = false;
    // ROLLBACK needs no lock that a reader could hold; it ends the transaction
    // even when the commit could not.
    if (outermost_) {
        db_.EndFailedTransaction();
        return;
    }
    Exec("ROLLBACK TO " + name_);
    Exec("RELEASE " + name_);
}

bool Savepoint::Exec(const std::string& sql) { return SqliteExec(db_.GetHandle(), sql) == SQLITE_OK; }
