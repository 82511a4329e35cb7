#pragma once
// The program's connection to its SQLite file. Every operation is virtual so
// that tests can fake the database under a data control.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "base/UserPrompts.h"
#include "data/DatabaseErrorText.h"
#include "data/LockWait.h"

struct sqlite3;


class CaIxoDatabase {
public:
    static constexpr int kDefaultBusyLimit = 120000;
    // `prompts` shows SQLite's error texts for this object and its data controls.
    explicit CaIxoDatabase(std::string displayName, UserPrompts& prompts = UserPrompts::Instance())
        : displayName_(std::move(displayName)), prompts_(prompts) {}
    CaIxoDatabase(const CaIxoDatabase&) = delete;
    CaIxoDatabase& operator=(const CaIxoDatabase&) = delete;

    // Paths are UTF-8.
    virtual bool Open(const std::string& path) = 0;
    virtual void Close() = 0;
    virtual ~CaIxoDatabase() = default;
    virtual std::string GetPath() const { return {}; }
    virtual bool OpenPath(const std::string& path) { return false; }
    // Why the last OpenPath failed, in SQLite's words; empty after a success.
    virtual std::string OpenFailure() const { return {}; }
    // 1 missing, 0 present, -1 error.
    virtual int IsTableMissing(const std::string& table) { return 0; }
    virtual sqlite3* GetHandle() { return nullptr; }
    // MAX(ID)+1; 0 when the query cannot be prepared, -1 when it yields no row,
    // kNoFreeId (already reported) when the next ID would not fit a record's ID.
    static constexpr int kNoFreeId = -2;
    virtual int GetNextId(const std::string& table) { return 0; }
    // 0 done, -1 a statement failed.
    virtual int InstallChangeCounter(const std::string& table) { return 0; }
    virtual int DropChangeCounter() { return 0; }
    // False, with n untouched, when the counter cannot be read.
    virtual bool ReadChangeCounter(int& n) { return false; }
    // False once after another connection changed a counted table.
    virtual bool IsUnchanged() { return false; }
    // The file is open for reading only: SQLite falls back to that, without a
    // word, when the system refuses writing the file at the open, and then
    // fails every write even once the cause is gone. Or SQLite opened it for
    // writing but cannot make its journal beside it (a folder that refuses
    // writing), which the open finds out by a write it rolls back (ProbeWrite).
    virtual bool IsReadOnly() { return false; }
    // Asked where a write begins (an outermost savepoint, a transaction that
    // writes, a writing statement outside any transaction): while the file is
    // open for reading only, no transaction is open and no statement is still
    // reading, opens it again, and takes the new connection only when it may
    // write, the probe's write included (the cause may be gone since the
    // open). Other programs' changes made before are still reported once by
    // IsUnchanged. True when it took one; the reopen listener is told then.
    bool ReopenWritable();
    // Told after ReopenWritable took a new connection: what its owner read on
    // the old one (such as counts kept until the file changes) is to be read again.
    void SetReopenListener(std::function<void()> listener) { reopenListener_ = std::move(listener); }
    virtual std::optional<std::string> GetVersionText() { return std::nullopt; }
    // Appends the check's report, one line per row; true when the check ran.
    virtual bool CheckIntegrity(std::string& report) { return false; }
    virtual bool Vacuum() { return false; }
    virtual std::optional<std::string> GetUserVersion() { return std::nullopt; }
    virtual bool Attach(const std::string& file, const std::string& alias) { return false; }
    virtual bool Detach(const std::string& alias) { return false; }

    UserPrompts& Prompts() const { return prompts_; }
    // SQLite's latest error text of this connection.
    std::string LastErrorText();
    // A transaction is open on this connection.
    bool InTransaction();
    // The latest error of this connection was another program's lock.
    bool LastErrorLocked();
    // Takes the write lock for the writes that follow (BEGIN IMMEDIATE).
    bool BeginWrite();
    // The latest error of this connection as the user is told it: the file,
    // the system's reason when the file or its disk caused it, and SQLite's text.
    std::string LastErrorMessage();
    // The reason that message names (DatabaseErrorReason).
    std::string LastErrorReason();
    // Shows LastErrorMessage.
    void ShowLastError();
    // While held, a failure the file or its disk causes (IsFileFailure) is
    // kept instead of shown, the first one only: a run of writes that stops
    // at it tells it once. Holding anew forgets what was kept.
    void HoldFileFailures(bool hold);
    // The message of the failure kept while held; empty when there was none.
    const std::string& HeldFileFailure() const { return heldFailure_; }
    // The reason its message names (DatabaseErrorReason) of the first failure
    // the file or its disk caused that was shown or held since
    // ForgetFileFailure; nullopt when there was none. Every further write would
    // meet it too.
    const std::optional<std::string>& FirstFileFailure() const { return firstFileFailure_; }
    void ForgetFileFailure() { firstFileFailure_.reset(); }
    // While held, no failure is shown: the reason (DatabaseErrorReason) of the
    // first one is kept instead, for a caller that tells it in a message of its
    // own. Holding anew forgets what was kept.
    void HoldFailures(bool hold);
    // The hold and the first failure it kept, as the scopes below put it back.
    struct FailureHold {
        bool on = false;
        std::optional<std::string> reason;
        std::optional<std::string> message;
        bool locked = false;
    };
    const std::optional<std::string>& HeldFailureReason() const { return hold_.reason; }
    // The whole message of that failure, as a read that met it tells it.
    const std::optional<std::string>& HeldFailureMessage() const { return hold_.message; }
    // Whether another program's lock caused it.
    bool HeldFailureLocked() const { return hold_.locked; }
    // LastErrorMessage, but another program's lock in a read's words.
    std::string LastReadErrorMessage();
    // Holds failures while it lives. Then the hold and what it kept are as
    // they were, except that a hold around it keeps the failure met inside
    // when it had none of its own.
    class FailuresHeld {
    public:
        explicit FailuresHeld(CaIxoDatabase& db);
        ~FailuresHeld();
        FailuresHeld(const FailuresHeld&) = delete;
        FailuresHeld& operator=(const FailuresHeld&) = delete;

    private:
        CaIxoDatabase& db_;
        FailureHold before_;
    };
    // After a failed commit or rollback: rolls back whatever is still open, so
    // nothing later is stored inside a transaction that can never be committed.
    void EndFailedTransaction();

    // ---- another program's lock ----
    // While another connection holds a lock, a statement sleeps 1 ms per retry
    // and fails once SQLite's retry count exceeds this limit; one that waits
    // longer than a moment (lock_wait) is shown to the user through the prompts.
    // A view read (ViewRead) waits only while view reads wait.
    int BusyLimit() const { return busyLimit_; }
    void SetBusyLimit(int retries) { busyLimit_ = retries; }

    // For its lifetime the busy limit is at most `retries`; then the former limit is back.
    // A view read that gives up under it gave up early on purpose: view reads go on waiting.
    class BusyLimitAtMost {
    public:
        BusyLimitAtMost(CaIxoDatabase& database, int retries) : database_(database), former_(database.BusyLimit()) {
            database.SetBusyLimit(std::min(former_, retries));
            ++database.loweredLimits_;
        }
        ~BusyLimitAtMost() {
            --database_.loweredLimits_;
            database_.SetBusyLimit(former_);
        }
        BusyLimitAtMost(const BusyLimitAtMost&) = delete;
        BusyLimitAtMost& operator=(const BusyLimitAtMost&) = delete;

    private:
        CaIxoDatabase& database_;
        const int former_;
    };

    // Held around what the program reads or writes beside what the user asked
    // for (the change poll's counter read, the write probe, the last-used
    // entries a command notes): another program's lock stopping one of these
    // is no stop of the command's own reads (LockStopCheck).
    class BesideCommand {
    public:
        explicit BesideCommand(CaIxoDatabase& db) : db_(db) { ++db_.besideCommand_; }
        ~BesideCommand() { --db_.besideCommand_; }
        BesideCommand(const BesideCommand&) = delete;
        BesideCommand& operator=(const BesideCommand&) = delete;

    private:
        CaIxoDatabase& db_;
    };

    // Around what a command writes for its own bookkeeping, beside what the
    // user asked for (the last-used entries): another program's lock is waited
    // for only a moment, too short to show the wait, and leaves the entry out
    // without a word, so that the command goes on at once; a give-up here is no
    // stop of the command's reads and leaves view reads waiting. Any other
    // failure (a full disk, a read-only file) is shown as every write's. The
    // hold of failures found is put back afterwards.
    class BookkeepingWrites {
    public:
        static constexpr int kBusyLimit = 100;
        explicit BookkeepingWrites(CaIxoDatabase& db);
        ~BookkeepingWrites();
        BookkeepingWrites(const BookkeepingWrites&) = delete;
        BookkeepingWrites& operator=(const BookkeepingWrites&) = delete;

    private:
        CaIxoDatabase& db_;
        BusyLimitAtMost limit_;
        BesideCommand beside_;
        FailureHold before_;
    };

    // Whether another program's lock stopped a read of `db` since it was made,
    // marked as a view read or not: a read that it stopped gave no answer, which
    // is not one of nothing found. What the program runs beside a command
    // (BesideCommand) never counts.
    class LockStopCheck {
    public:
        explicit LockStopCheck(const CaIxoDatabase* db) : db_(db), before_(db ? db->lockStops_ : 0) {}
        bool Stopped() const { return db_ && db_->lockStops_ != before_; }

    private:
        const CaIxoDatabase* db_;
        unsigned long before_;
    };

    // ---- reads that fill a view ----
    // Held around the reads that fill a view or answer a command that only
    // reads (a person's tests, a group's counts, a list, a comparison, the
    // quick start, a reload). Another program's lock is waited for once: after
    // a view read gave up at the whole busy limit, view reads run without the
    // wait, and one that fails then shows no box of its own (the one that
    // waited showed it), until the file is seen free (FileSeenFree). A view
    // read that a lock stopped is told in a read's words, not a change's;
    // writes and every statement of a change keep their whole wait and their words.
    class ViewRead {
    public:
        explicit ViewRead(CaIxoDatabase* db)
            : db_(db), stops_(db), readBoxesBefore_(db ? db->readBoxesShown_ : 0) {
            if (db_) ++db_->viewReads_;
        }
        ~ViewRead() {
            if (db_) --db_->viewReads_;
        }
        ViewRead(const ViewRead&) = delete;
        ViewRead& operator=(const ViewRead&) = delete;

        // Another program's lock stopped a read since this view began.
        bool Stopped() const { return stops_.Stopped(); }
        // For a view or command that, because of the lock, ends with nothing of
        // its own to show or with less than it should: says so once, in a
        // read's words, unless a box since this view began said it already.
        void TellStopped();

    private:
        CaIxoDatabase* db_;
        LockStopCheck stops_;
        unsigned long readBoxesBefore_;
    };
    bool InViewRead() const { return viewReads_ > 0; }
    // False from a view read's give-up at the whole limit until the file is seen free.
    bool ViewReadsWait() const { return viewReadsWait_; }
    // A statement of this object got through, its change poll read the
    // counter, or it opened the file anew: view reads wait for a lock again.
    void FileSeenFree() {
        viewReadsWait_ = true;
        giveUpUntold_ = false;
    }
    // Whether the latest change poll (IsUnchanged) could read the counter:
    // a counter it could not read answers "unchanged" as well.
    bool LastPollReadCounter() const { return lastPollReadCounter_; }

protected:
    // The reopen of ReopenWritable; true when the new connection was taken.
    virtual bool TakeWritableConnection() { return false; }
    // The busy handler's answer after `retries` retries: whether the statement
    // waits on. A statement it stops counts as a stop of the command's reads.
    bool WaitOnLock(int retries);
    void SetLastPollReadCounter(bool read) { lastPollReadCounter_ = read; }

private:
    // While failures are held: keeps the first one.
    void KeepHeldFailure(std::string reason, std::string message, bool locked);

    std::string displayName_;
    UserPrompts& prompts_;
    bool holdFileFailures_ = false;
    std::string heldFailure_;
    FailureHold hold_;
    std::optional<std::string> firstFileFailure_;
    std::function<void()> reopenListener_;
    int busyLimit_ = kDefaultBusyLimit;
    // BusyLimitAtMost scopes now open.
    int loweredLimits_ = 0;
    // BesideCommand scopes now open.
    int besideCommand_ = 0;
    int viewReads_ = 0;
    unsigned long lockStops_ = 0;
    // Boxes shown in a read's words for another program's lock.
    unsigned long readBoxesShown_ = 0;
    bool viewReadsWait_ = true;
    // The view read that gave up has not shown its box yet.
    bool giveUpUntold_ = false;
    bool lastPollReadCounter_ = false;
};
