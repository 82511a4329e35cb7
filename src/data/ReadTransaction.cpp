#include "data/ReadTransaction.h"

#include <sqlite3.h>

#include "data/SqliteStatement.h"

ReadTransaction::ReadTransaction(CaIxoDatabase* db) : db_(db) {
    sqlite3* handle = db_ ? db_->GetHandle() : nullptr;
    // A deferred BEGIN takes no lock yet: the first read takes the shared one,
    // so another program's writing is not held up before anything is read.
    begun_ = handle && sqlite3_get_autocommit(handle) && SqliteExec(handle, "BEGIN") == SQLITE_OK;
}

ReadTransaction::~ReadTransaction() {
    if (!begun_) return;
    // Nothing was written, so ending it cannot lose anything: a COMMIT that
    // fails still leaves the connection out of the transaction.
    if (SqliteExec(db_->GetHandle(), "COMMIT") != SQLITE_OK) db_->EndFailedTransaction();
}
