/*
 * Leaves a database with a journal still to be rolled back: a child process overflows its page
 * cache inside a transaction and exits without ending it, then the parent checks the files for the
 * traces this must leave.
 */
#include "support/InterruptedWrite.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

std::string LeaveInterruptedWrite(const std::string& path, const std::string& change,
                                  const ChildSetup& setup) {
    namespace fs = std::filesystem;
    const auto committedSize = fs::file_size(path);
    const ChildOutcome child = RunInChild(setup, [&path, &change]() -> std::string {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return std::string("the writer could not open the file: ") + sqlite3_errmsg(db);
        // A cache of ten pages cannot hold the change: SQLite writes its journal, then the file.
        const std::string sql =
            "PRAGMA cache_size = 10; BEGIN; " + change +
            "; CREATE TABLE UnfinishedWrite (Bytes blob); "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
            "INSERT INTO UnfinishedWrite SELECT zeroblob(4000) FROM n;";
        // The 100 blobs of 4000 bytes make 400,000 bytes; with pages of 4096 bytes, ten hold only
        // 40,960.
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return std::string("the change failed: ") + sqlite3_errmsg(db);
        // As a crash ends it: no commit, no rollback, no close.
        ::_exit(0);
    });
    // The child's function returns only with an error text; a finished write leaves through _exit
    // instead.
    if (child.end != ChildEnd::Died) return child.text;
    if (!fs::exists(path + "-journal")) return "the writer left no journal";
    // An unchanged size would mean that the new pages never left the cache.
    if (fs::file_size(path) <= committedSize) return "the change did not reach the file";
    return {};
}
