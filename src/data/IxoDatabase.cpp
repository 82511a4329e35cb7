#include "data/IxoDatabase.h"

#include <sqlite3.h>

void CaIxoDatabase::ShowLastError() { prompts_.ShowMessage(sqlite3_errmsg(GetHandle())); }

void CaIxoDatabase::EndFailedTransaction() {
    sqlite3* handle = GetHandle();
    // ROLLBACK needs no lock that a reader could hold, so it does not fail with SQLITE_BUSY.
    if (handle && !sqlite3_get_autocommit(handle)) sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
}
