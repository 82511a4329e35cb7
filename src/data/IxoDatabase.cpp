#include "data/IxoDatabase.h"

#include <sqlite3.h>

#include "data/DatabaseErrorText.h"
#include "data/SqliteStatement.h"

std::string CaIxoDatabase::LastErrorMessage() {
    sqlite3* handle = GetHandle();
    return DatabaseErrorText(GetPath(), sqlite3_extended_errcode(handle), sqlite3_system_errno(handle),
                             sqlite3_errmsg(handle));
}

std::string CaIxoDatabase::LastErrorReason() {
    sqlite3* handle = GetHandle();
    return DatabaseErrorReason(GetPath(), sqlite3_extended_errcode(handle), sqlite3_system_errno(handle),
                               sqlite3_errmsg(handle));
}

void CaIxoDatabase::ShowLastError() {
    const int code = sqlite3_extended_errcode(GetHandle());
    if (IsFileFailure(code) && !firstFileFailure_) firstFileFailure_ = LastErrorReason();
    if (holdFailures_) {
        if (!heldFailureReason_) {
            heldFailureReason_ = LastErrorReason();
            heldFailureMessage_ = LastReadErrorMessage();
        }
        return;
    }
    if (InViewRead() && IsLockedCode(code)) {
        // One box for every view read a lock stops until the file is seen free: the one that waited.
        if (!viewReadsWait_ && !giveUpUntold_) return;
        giveUpUntold_ = false;
        prompts_.ShowMessage(DatabaseInUseForReadingText(GetPath(), LastErrorText()));
        return;
    }
    const std::string text = LastErrorMessage();
    if (holdFileFailures_ && IsFileFailure(code)) {
        if (heldFailure_.empty()) heldFailure_ = text;
        return;
    }
    prompts_.ShowMessage(text);
}

void CaIxoDatabase::HoldFileFailures(bool hold) {
    holdFileFailures_ = hold;
    if (hold) heldFailure_.clear();
}

void CaIxoDatabase::HoldFailures(bool hold) {
    holdFailures_ = hold;
    if (!hold) return;
    heldFailureReason_.reset();
    heldFailureMessage_.reset();
}

std::string CaIxoDatabase::LastReadErrorMessage() {
    if (LastErrorLocked()) return DatabaseInUseForReadingText(GetPath(), LastErrorText());
    return LastErrorMessage();
}

CaIxoDatabase::FailuresHeld::FailuresHeld(CaIxoDatabase& db)
    : db_(db), held_(db.holdFailures_), reason_(db.heldFailureReason_), message_(db.heldFailureMessage_) {
    db_.HoldFailures(true);
}

CaIxoDatabase::FailuresHeld::~FailuresHeld() {
    db_.holdFailures_ = held_;
    if (held_ && !reason_) return;
    db_.heldFailureReason_ = std::move(reason_);
    db_.heldFailureMessage_ = std::move(message_);
}

std::string CaIxoDatabase::LastErrorText() { return sqlite3_errmsg(GetHandle()); }

bool CaIxoDatabase::InTransaction() { return GetHandle() && sqlite3_get_autocommit(GetHandle()) == 0; }

bool CaIxoDatabase::LastErrorLocked() { return IsLockedCode(sqlite3_errcode(GetHandle())); }

bool CaIxoDatabase::ReopenWritable() {
    if (!TakeWritableConnection()) return false;
    if (reopenListener_) reopenListener_();
    return true;
}

bool CaIxoDatabase::BeginWrite() {
    return GetHandle() && SqliteExec(GetHandle(), "BEGIN IMMEDIATE") == SQLITE_OK;
}

void CaIxoDatabase::EndFailedTransaction() {
    sqlite3* handle = GetHandle();
    // ROLLBACK needs no lock that a reader could hold, so it does not fail with SQLITE_BUSY.
    if (handle && !sqlite3_get_autocommit(handle)) SqliteExec(handle, "ROLLBACK");
}

void CaIxoDatabase::ViewReadStopped(bool waitedWholeLimit) {
    ++stoppedViewReads_;
    if (!waitedWholeLimit) return;
    viewReadsWait_ = false;
    giveUpUntold_ = true;
}
