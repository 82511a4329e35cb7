#include "data/CtrlStatement.h"

CtrlStatement::CtrlStatement(CaIxoDatabase& db, std::string_view sql) : SqliteStatement(db.GetHandle(), sql), db_(db) {
    // A write outside a transaction on a file read-only at the open, which may
    // be writable by now: prepared again on a connection that may write, before
    // any value is bound, so that it never runs without its values.
    if (Writes() && db_.ReopenWritable()) Prepare(db_.GetHandle(), sql);
    if (!Prepared()) db_.ShowLastError();
}

bool CtrlStatement::Write() { return Finished(Step()); }

std::optional<bool> CtrlStatement::HasRow() {
    const int rc = Step();
    if (rc == SQLITE_ROW) {
        db_.FileSeenFree();
        return true;
    }
    if (Finished(rc)) return false;
    return std::nullopt;
}

bool CtrlStatement::Finished(int rc) {
    if (rc == SQLITE_DONE) {
        db_.FileSeenFree();
        return true;
    }
    db_.ShowLastError();
    return false;
}
