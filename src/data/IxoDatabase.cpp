/*
 * Turns SQLite failures into texts and decides whether each is shown, kept or dropped, and how
 * long a locked statement goes on waiting. ShowLastError asks in a fixed order: an active hold_
 * keeps the first failure, a locked view read follows the flags WaitOnLock has set, file failures
 * may be held back, and the rest goes to prompts_. The scoped holds save hold_ when they start and
 * put it back when they end, so they can be nested.
 */
#include "data/IxoDatabase.h"

#include <sqlite3.h>

#include "data/DatabaseErrorText.h"
#include "data/LockWait.h"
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
    // Noted ahead of the branches below, so a failure that ends up held still counts as the first.
    if (IsFileFailure(code) && !firstFileFailure_) firstFileFailure_ = LastErrorReason();
    if (hold_.on) {
        KeepHeldFailure(LastErrorReason(), LastReadErrorMessage(), IsLockedCode(code));
        return;
    }
    // When WaitOnLock gives up after the full limit, viewReadsWait_ is false and giveUpUntold_
    // true: the first failure shows the box and clears giveUpUntold_, and the next one finds both
    // false and stays silent.
    if (InViewRead() && IsLockedCode(code)) {
        // One box for every view read a lock stops until the file is seen free: the one that waited.
        if (!viewReadsWait_ && !giveUpUntold_) return;
        giveUpUntold_ = false;
        ++readBoxesShown_;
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
    // Starting a hold drops what an earlier one kept; ending it leaves the kept failure in place
    // to be read.
    if (hold) hold_ = FailureHold();
    hold_.on = hold;
}

void CaIxoDatabase::KeepHeldFailure(std::string reason, std::string message, bool locked) {
    if (hold_.reason) return;
    hold_.reason = std::move(reason);
    hold_.message = std::move(message);
    hold_.locked = locked;
}

std::string CaIxoDatabase::LastReadErrorMessage() {
    if (LastErrorLocked()) return DatabaseInUseForReadingText(GetPath(), LastErrorText());
    return LastErrorMessage();
}

CaIxoDatabase::FailuresHeld::FailuresHeld(CaIxoDatabase& db) : db_(db), before_(db.hold_) { db_.HoldFailures(true); }

CaIxoDatabase::FailuresHeld::~FailuresHeld() {
    // A hold around it that had kept nothing keeps what was met inside.
    if (before_.on && !before_.reason) return;
    // Reached when there was no outer hold, or when it already had its first failure; either way
    // what was met inside is discarded.
    db_.hold_ = std::move(before_);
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

// SQLite may already have rolled back by itself after some errors; autocommit is then on again and
// a ROLLBACK would itself fail.
void CaIxoDatabase::EndFailedTransaction() {
    sqlite3* handle = GetHandle();
    // ROLLBACK needs no lock that a reader could hold, so it does not fail with SQLITE_BUSY.
    if (handle && !sqlite3_get_autocommit(handle)) SqliteExec(handle, "ROLLBACK");
}

bool CaIxoDatabase::WaitOnLock(int retries) {
    const bool viewRead = InViewRead();
    const bool gaveUp = viewRead && !viewReadsWait_;
    // With a limit of 5, retry 5 still waits and retry 6 stops. Once view reads have given up,
    // they stop at the first call, whatever the count.
    if (!gaveUp && retries <= busyLimit_) return true;
    lock_wait::End();
    if (besideCommand_ > 0) return false;
    ++lockStops_;
    // Only a wait through the whole limit says that waiting is in vain: a
    // lowered limit (the start's tries) ends early on purpose.
    if (viewRead && !gaveUp && loweredLimits_ == 0) {
        viewReadsWait_ = false;
        giveUpUntold_ = true;
    }
    return false;
}

void CaIxoDatabase::ViewRead::TellStopped() {
    // A changed box count means a message was already shown during this read, so a second one is
    // not added.
    if (!db_ || !Stopped() || db_->readBoxesShown_ != readBoxesBefore_) return;
    const std::string text = DatabaseInUseForReadingText(db_->GetPath(), sqlite3_errstr(SQLITE_BUSY));
    if (db_->hold_.on) {
        db_->KeepHeldFailure(sqlite3_errstr(SQLITE_BUSY), text, true);
        return;
    }
    ++db_->readBoxesShown_;
    db_->prompts_.ShowMessage(text);
}

static_assert(CaIxoDatabase::BookkeepingWrites::kBusyLimit < lock_wait::kShownAfterRetries,
              "a bookkeeping write must not show the wait cursor");

CaIxoDatabase::BookkeepingWrites::BookkeepingWrites(CaIxoDatabase& db)
    : db_(db), limit_(db, kBusyLimit), beside_(db), before_(db.hold_) {
    db_.HoldFailures(true);
}

CaIxoDatabase::BookkeepingWrites::~BookkeepingWrites() {
    // Taken before hold_ is put back, which would overwrite it. A failure caused by a lock is
    // dropped without a message.
    const std::optional<std::string> shown = db_.hold_.locked ? std::nullopt : db_.hold_.message;
    // Put back exactly: what the entry met is none of a hold around it.
    db_.hold_ = std::move(before_);
    // Goes straight to prompts_, so a hold around this one does not keep it back.
    if (shown) db_.prompts_.ShowMessage(*shown);
}
