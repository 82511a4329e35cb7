#include "data/IxoDatabase_BDE.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string_view>
#include <thread>
#include <type_traits>

#include "base/SharedPlace.h"
#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "data/LockWait.h"
#include "data/OwnSchema.h"
#include "data/SqliteStatement.h"
#include "data/WriteProbe.h"

namespace {

// Tables whose changes through this connection count as the object's own.
// Exact, case-sensitive names.
constexpr std::string_view kCountedTables[] = {
    "Groups",
    "Persons",
    "TesvalR60AstrandTests",
    "TesvalR60CustomTests",
    "TesvalR60ManualTests",
    "TesvalR60YMCATests",
    "TesvalR60WHOTests",
    "TesvalR60PWCTests",
    "TesvalR60Protocols",
    "TesvalR60RampTests",
    "TesvalR60RampProtocols",
    "TesvalZorqTests",
};

// Names that are concatenated into SQL must be plain identifiers.
bool IsPlainIdentifier(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// The file's counter may stand anywhere, up to int's end; counting on wraps
// around as the stored integer reads, without a signed overflow.
void AddWrapping(int& counter, int amount) {
    counter = static_cast<int>(static_cast<unsigned>(counter) + static_cast<unsigned>(amount));
}

}  // namespace

CIxoDatabase_BDE::CIxoDatabase_BDE(std::string displayName, UserPrompts& prompts)
    : CaIxoDatabase(std::move(displayName), prompts) {}

CIxoDatabase_BDE::~CIxoDatabase_BDE() {
    DropChangeCounter();
    Close();
}

bool CIxoDatabase_BDE::Open(const std::string& path) {
    ownChanges_ = pendingChanges_ = 0;
    Close();
    FileSeenFree();
    path_ = path;
    sqlite3* db = nullptr;
    const bool existed = ::access(path.c_str(), F_OK) == 0;
    // One thread uses a connection (the data manager checks it), so SQLite's
    // own lock around every call, a fifth of reading ten thousand persons, buys nothing.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        openFailure_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(SQLITE_NOMEM);
        sqlite3_close(db);
        return false;
    }
    // SQLite made the file with the umask's mode; its journals take the file's mode.
    if (!existed) SharedPlace::ShareNewFile(path);
    Adopt(db);
    writeRefused_ = sqlite3_db_readonly(handle_, "main") == 0 && WriteRefused(handle_);
    // Under the busy limit as it stands, not the poll's: a start level left unread would make the
    // first tick after another program's lock reload for nothing.
    CounterUnchanged();
    return true;
}

bool CIxoDatabase_BDE::WriteRefused(sqlite3* db) {
    const BusyLimitAtMost probeLimit(*this, kWriteProbeBusyLimit);
    const BesideCommand probe(*this);
    return ProbeWrite(db) == WriteProbe::Refused;
}

void CIxoDatabase_BDE::Adopt(sqlite3* db) {
    handle_ = db;
    sqlite3_update_hook(handle_, &CIxoDatabase_BDE::OnRowChanged, this);
    sqlite3_rollback_hook(handle_, &CIxoDatabase_BDE::OnRollback, this);
    sqlite3_busy_handler(handle_, &CIxoDatabase_BDE::OnBusy, this);
}

bool CIxoDatabase_BDE::IsReadOnly() {
    return handle_ && (writeRefused_ || sqlite3_db_readonly(handle_, "main") == 1);
}

bool CIxoDatabase_BDE::TakeWritableConnection() {
    // Between transactions only: one open would end with the connection that holds it.
    if (!IsReadOnly() || !sqlite3_get_autocommit(handle_)) return false;
    // A statement still reading holds the old connection's shared lock, which
    // would keep the new connection's write waiting for it.
    for (sqlite3_stmt* st = sqlite3_next_stmt(handle_, nullptr); st; st = sqlite3_next_stmt(handle_, st))
        if (sqlite3_stmt_busy(st)) return false;
    sqlite3* writable = nullptr;
    // Never created anew: a file removed meanwhile stays removed.
    const bool opened = sqlite3_open_v2(path_.c_str(), &writable, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                        nullptr) == SQLITE_OK &&
                        sqlite3_db_readonly(writable, "main") == 0 &&
                        // Another program's write lock is waited for, as by every statement.
                        sqlite3_busy_handler(writable, &CIxoDatabase_BDE::OnBusy, this) == SQLITE_OK &&
                        SqliteExec(writable, "SELECT count(*) FROM sqlite_master") == SQLITE_OK;
    // SQLite opens the file for writing even where it cannot make its journal beside it.
    if (!opened || WriteRefused(writable)) {
        sqlite3_close(writable);
        return false;
    }
    // The counter keeps its level: a change another program made before now is still reported.
    AddWrapping(ownChanges_, pendingChanges_);
    pendingChanges_ = 0;
    nextIdQueries_.clear();
    // Statements the controls keep move to the new connection at their next use
    // (KeptQuery); until then the old one stays, closed, beside them.
    sqlite3_close_v2(handle_);
    Adopt(writable);
    writeRefused_ = false;
    counterTableSeen_ = false;
    FileSeenFree();
    for (const std::string& table : countedTables_) InstallTriggers(table);
    return true;
}

bool CIxoDatabase_BDE::OpenPath(const std::string& path) {
    openFailure_.clear();
    openFailedLocked_ = false;
    if (!Open(path)) return false;
    if (SqliteExec(handle_, "SELECT count(*) FROM sqlite_master") == SQLITE_OK) return true;
    const int code = sqlite3_extended_errcode(handle_);
    openFailedLocked_ = IsLockedCode(code);
    openFailure_ = openFailedLocked_ ? DatabaseInUseText(path, sqlite3_errmsg(handle_))
                                     : InterruptedWriteReason(path, code, sqlite3_system_errno(handle_))
                                           .value_or(sqlite3_errmsg(handle_));
    Close();
    return false;
}

void CIxoDatabase_BDE::Close() {
    writeRefused_ = false;
    counterTableSeen_ = false;
    countedTables_.clear();
    nextIdQueries_.clear();
    if (!handle_) return;
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
}

int CIxoDatabase_BDE::OnBusy(void* self, int retries) {
    auto& db = *static_cast<CIxoDatabase_BDE*>(self);
    if (!db.WaitOnLock(retries)) return 0;
    lock_wait::Waiting(db.Prompts(), retries);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

void CIxoDatabase_BDE::OnRollback(void* self) { static_cast<CIxoDatabase_BDE*>(self)->pendingChanges_ = 0; }

static_assert(std::is_same_v<sqlite3_int64, long long>, "OnRowChanged must match sqlite3_update_hook");

void CIxoDatabase_BDE::OnRowChanged(void* self, int, const char*, const char* table, long long) {
    for (std::string_view counted : kCountedTables) {
        if (counted == table) {
            AddWrapping(static_cast<CIxoDatabase_BDE*>(self)->pendingChanges_, 1);
            return;
        }
    }
}

bool CIxoDatabase_BDE::Exec(const std::string& sql) { return SqliteExec(handle_, sql) == SQLITE_OK; }

int CIxoDatabase_BDE::IsTableMissing(const std::string& table) {
    SqliteStatement st(handle_, "select * from sqlite_master where type='table' and name=?");
    if (!st.Prepared()) return -1;
    if (!st.BindText(1, table)) return -1;
    switch (st.Step()) {
        case SQLITE_ROW: return 0;
        case SQLITE_DONE: return 1;
        default: return -1;
    }
}

int CIxoDatabase_BDE::GetNextId(const std::string& table) {
    if (!IsPlainIdentifier(table)) return 0;
    auto kept = nextIdQueries_.find(table);
    if (kept == nextIdQueries_.end()) {
        auto st = std::make_unique<SqliteStatement>(handle_, "SELECT MAX(ID) AS NEXTID FROM " + table);
        if (!st->Prepared()) return 0;
        kept = nextIdQueries_.emplace(table, std::move(st)).first;
    }
    SqliteStatement& st = *kept->second;
    sqlite3_int64 next = -1;
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) next = st.ColumnInt64(0) + 1;
    // Reset at once: a kept query must hold no read open between calls.
    st.Reset();
    if (rc != SQLITE_DONE) {
        nextIdQueries_.erase(kept);  // prepared again, in case the table changed
        return -1;
    }
    // Another program may have stored an ID this program's records cannot hold.
    if (next > std::numeric_limits<int32_t>::max()) {
        Prompts().ShowMessage(
            FormatText(TextCtrl::Instance().GetText("CIxoBDataManager", "_NoFreeId"), {table, std::to_string(next - 1)}));
        return kNoFreeId;
    }
    return static_cast<int>(next);
}

int CIxoDatabase_BDE::InstallChangeCounter(const std::string& table) {
    if (!IsPlainIdentifier(table)) return -1;
    // Installed again on a connection that replaces this one (ReopenWritable).
    if (std::find(countedTables_.begin(), countedTables_.end(), table) == countedTables_.end())
        countedTables_.push_back(table);
    return InstallTriggers(table);
}

int CIxoDatabase_BDE::InstallTriggers(const std::string& table) {
    // Every counted table of an open asks for the counter: it is looked for once per connection.
    if (!counterTableSeen_) {
        if (IsTableMissing(own_schema::kChangeCounter.name) == 1 &&
            !Exec(std::string(own_schema::kChangeCounter.create) + ";INSERT INTO counter_table VALUES(0);"))
            return -1;
        counterTableSeen_ = true;
    }
    // One call for the three: a second install on one connection fails at the first trigger and keeps the existing ones.
    std::string triggers;
    for (const char* trigger : {"_counter_trigger_insert AFTER INSERT ON ", "_counter_trigger_update AFTER UPDATE ON ",
                                "_counter_trigger_delete AFTER DELETE ON "})
        triggers += "CREATE TEMP TRIGGER " + table + trigger + table +
                    " FOR EACH ROW BEGIN UPDATE counter_table SET n = n + 1; END;";
    return Exec(triggers) ? 0 : -1;
}

bool CIxoDatabase_BDE::ReadChangeCounter(int& n) {
    SqliteStatement st(handle_, "SELECT * FROM counter_table");
    if (!st.Prepared()) return false;
    int value = 0;
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) value = st.ColumnInt(0);
    if (rc != SQLITE_DONE) return false;
    n = value;
    return true;
}

bool CIxoDatabase_BDE::IsUnchanged() {
    const BusyLimitAtMost pollLimit(*this, kChangePollBusyLimit);
    // A tick may run inside a command's yield: its give-up is none of the command's.
    const BesideCommand poll(*this);
    return CounterUnchanged();
}

bool CIxoDatabase_BDE::CounterUnchanged() {
    if (handle_ && sqlite3_get_autocommit(handle_)) {
        AddWrapping(ownChanges_, pendingChanges_);
        pendingChanges_ = 0;
    }
    int n = 0;
    // An unreadable counter (a new file, a locked one) is no reason to reload: once it can be
    // read, a change made meanwhile is still found.
    SetLastPollReadCounter(ReadChangeCounter(n));
    if (!LastPollReadCounter()) return true;
    FileSeenFree();
    if (n == ownChanges_) return true;
    ownChanges_ = n;
    return false;
}

std::optional<std::string> CIxoDatabase_BDE::GetVersionText() {
    if (!handle_) return std::nullopt;
    return std::string(sqlite3_libversion());
}

bool CIxoDatabase_BDE::CheckIntegrity(std::string& report) {
    if (!handle_) return false;
    SqliteStatement st(handle_, "PRAGMA integrity_check;");
    if (!st.Prepared()) {
        ShowLastError();
        return false;
    }
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) report += st.ColumnRawText(0) + "\n";
    if (rc != SQLITE_DONE) {
        ShowLastError();
        return false;
    }
    return true;
}

bool CIxoDatabase_BDE::Vacuum() { return handle_ && Exec("VACUUM;"); }

std::optional<std::string> CIxoDatabase_BDE::GetUserVersion() {
    if (!handle_) return std::nullopt;
    SqliteStatement st(handle_, "PRAGMA user_version;");
    if (!st.Prepared()) {
        ShowLastError();
        return std::nullopt;
    }
    const int rc = st.Step();
    if (rc == SQLITE_ROW) return st.ColumnRawText(0);
    if (rc != SQLITE_DONE) ShowLastError();
    return std::nullopt;
}

bool CIxoDatabase_BDE::Attach(const std::string& file, const std::string& alias) {
    if (!handle_ || !IsPlainIdentifier(alias)) return false;
    SqliteStatement st(handle_, "ATTACH DATABASE ? AS " + alias);
    return st.Prepared() && st.BindText(1, file) && st.Step() == SQLITE_DONE;
}

bool CIxoDatabase_BDE::Detach(const std::string& alias) {
    if (!handle_ || !IsPlainIdentifier(alias)) return false;
    SqliteStatement st(handle_, "DETACH DATABASE " + alias);
    return st.Prepared() && st.Step() == SQLITE_DONE;
}
