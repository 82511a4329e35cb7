#pragma once
// The SQLite implementation of the database object (named after the engine
// the program once used).
//
// Change counter: counter_table holds one n that TEMP triggers raise for
// every row changed through a connection that installed them. Each object
// counts the changes its own connection made to the counted tables, so its
// poll reports only what other connections did.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/IxoDatabase.h"

class SqliteStatement;

class CIxoDatabase_BDE : public CaIxoDatabase {
public:
    // The open's and the reopen's write probe waits no longer for another program's lock: a lock is
    // no refusal to write, and must not hold the start up.
    static constexpr int kWriteProbeBusyLimit = 100;
    // The change poll's read of the counter waits no more than one retry for another program's lock:
    // the poll runs on the window's thread, and a counter it cannot read is unchanged for that tick.
    static constexpr int kChangePollBusyLimit = 0;

    explicit CIxoDatabase_BDE(std::string displayName, UserPrompts& prompts = UserPrompts::Instance());
    ~CIxoDatabase_BDE() override;

    // Also asks SQLite whether it can write the file (ProbeWrite) where it opened it for writing.
    bool Open(const std::string& path) override;
    void Close() override;
    std::string GetPath() const override { return path_; }
    // Open, then reads the schema once: a file that is damaged or no database
    // at all fails here, before anything writes to it.
    bool OpenPath(const std::string& path) override;
    std::string OpenFailure() const override { return openFailure_; }
    // The last OpenPath failed because another connection held the file
    // locked for longer than the busy limit.
    bool OpenFailedLocked() const { return openFailedLocked_; }
    int IsTableMissing(const std::string& table) override;
    sqlite3* GetHandle() override { return handle_; }
    int GetNextId(const std::string& table) override;
    int InstallChangeCounter(const std::string& table) override;
    // counter_table outlives every connection; only the TEMP triggers die with this one.
    int DropChangeCounter() override { return -1; }
    bool ReadChangeCounter(int& n) override;
    bool IsReadOnly() override;
    // The change poll's question: reads the counter under kChangePollBusyLimit.
    bool IsUnchanged() override;
    std::optional<std::string> GetVersionText() override;
    bool CheckIntegrity(std::string& report) override;
    bool Vacuum() override;
    std::optional<std::string> GetUserVersion() override;
    bool Attach(const std::string& file, const std::string& alias) override;
    bool Detach(const std::string& alias) override;

protected:
    bool TakeWritableConnection() override;

private:
    static int OnBusy(void* self, int retries);
    static void OnRollback(void* self);
    // The row ID is SQLite's sqlite3_int64, spelled out so that windows need not include <sqlite3.h>.
    static void OnRowChanged(void* self, int op, const char* database, const char* table, long long rowid);
    bool Exec(const std::string& sql);
    // Takes the connection on, with this object's hooks and busy handler.
    void Adopt(sqlite3* db);
    int InstallTriggers(const std::string& table);
    // IsUnchanged under the busy limit as it stands.
    bool CounterUnchanged();
    // ProbeWrite on a connection with this object's busy handler, waiting at most kWriteProbeBusyLimit.
    bool WriteRefused(sqlite3* db);

    sqlite3* handle_ = nullptr;
    std::string path_;
    std::string openFailure_;
    bool openFailedLocked_ = false;
    // SQLite opened the file for writing but refused the probe's write (its journal
    // cannot be made beside the file): every write fails as if it were read-only.
    bool writeRefused_ = false;
    int ownChanges_ = 0;
    // Rows changed inside the open transaction: they count once it commits.
    int pendingChanges_ = 0;
    bool counterTableSeen_ = false;
    // Every table whose change counter this connection was asked to install.
    std::vector<std::string> countedTables_;
    // GetNextId's query of each table, prepared once per connection: every stored row asks it.
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> nextIdQueries_;
};
