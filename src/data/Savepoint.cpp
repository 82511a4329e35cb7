#include "data/Savepoint.h"

#include <sqlite3.h>

Savepoint::Savepoint(CaIxoDatabase& db, std::string name) : db_(db), name_(std::move(name)) {
    outermost_ = db_.GetHandle() && sqlite3_get_autocommit(db_.GetHandle());
    begun_ = Exec("SAVEPOINT " + name_);
    if (!begun_) db_.ShowLastError();
}

Savepoint::~Savepoint() {
    if (begun_) Rollback();
}

bool Savepoint::Commit() {
    if (!begun_) return false;
    if (!Exec("RELEASE " + name_)) {
        db_.ShowLastError();
        Rollback();
        return false;
    }
    begun_ = false;
    return true;
}

void Savepoint::Rollback() {
    Exec("ROLLBACK TO " + name_);
    const bool released = Exec("RELEASE " + name_);
    // A release that failed (a reader outlasted the busy limit) leaves the
    // transaction open; a transaction someone else began is theirs to end.
    if (!released && outermost_) db_.EndFailedTransaction();
    begun_ = false;
}

bool Savepoint::Exec(const std::string& sql) {
    return sqlite3_exec(db_.GetHandle(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}
