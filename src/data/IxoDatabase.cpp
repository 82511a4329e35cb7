#include "data/IxoDatabase.h"

#include <sqlite3.h>

#include "base/TextFormat.h"
#include "config/TextCtrl.h"

std::string DatabaseInUseText(const std::string& path, const std::string& reason) {
    try {
        return FormatText(TextCtrl::Instance().GetText("CIxoBDataManager", "_DatabaseInUse"), {path}) + "\n" +
               reason;
    } catch (const TextCtrl::ETextError&) {
        // No language file yet (a tool, the first moments of start-up): the file and the reason still tell
        // it.
        return path + "\n" + reason;
    }
}

bool IsLockedCode(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void CaIxoDatabase::ShowLastError() {
    sqlite3* handle = GetHandle();
    const std::string reason = sqlite3_errmsg(handle);
    prompts_.ShowMessage(IsLockedCode(sqlite3_errcode(handle)) ? DatabaseInUseText(GetPath(), reason)
                                                               : reason);
}

std::string CaIxoDatabase::LastErrorText() { return sqlite3_errmsg(GetHandle()); }

bool CaIxoDatabase::InTransaction() { return GetHandle() && sqlite3_get_autocommit(GetHandle()) == 0; }

bool CaIxoDatabase::LastErrorLocked() { return IsLockedCode(sqlite3_errcode(GetHandle())); }

bool CaIxoDatabase::BeginWrite() {
    return GetHandle() &&
           sqlite3_exec(GetHandle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void CaIxoDatabase::EndFailedTransaction() {
    sqlite3* handle = GetHandle();
    // ROLLBACK needs no lock that a reader could hold, so it does not fail with SQLITE_BUSY.
    if (handle && !sqlite3_get_autocommit(handle)) sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
}
