// SQLite opens a file the user may write for writing even where it cannot make
// its journal beside it; the probe's write, the file's own user version written
// back and rolled back, makes it try. The file stays byte for byte as it was and
// no journal is left, whatever the answer; another program's lock is no refusal.
#include "data/WriteProbe.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "support/ChildProcess.h"
#include "support/SqliteTestFile.h"
#include "support/TempDir.h"
#include "support/WriteRefusals.h"

namespace {

namespace fs = std::filesystem;

std::string ProbeWriteName(WriteProbe probe) {
    switch (probe) {
        case WriteProbe::Writable: return "writable";
        case WriteProbe::Refused: return "refused";
        case WriteProbe::Unknown: return "unknown";
    }
    return "?";
}

class WriteProbeOfAFile : public ::testing::Test {
protected:
    void SetUp() override {
        RawConnection file(Path());
        ASSERT_EQ(file.Exec("CREATE TABLE Groups (ID integer); INSERT INTO Groups VALUES (1); "
                            "PRAGMA user_version = 7"),
                  SQLITE_OK);
    }
    std::string Path() const { return dir.File("probed.s3db"); }

    // The probe's answer on a connection of its own, opened for writing in a child that took `setup` on.
    std::string ProbeInChild(const ChildSetup& setup) {
        const std::string path = Path();
        const ChildOutcome child = RunInChild(setup, [&path] {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
                sqlite3_db_readonly(db, "main") != 0) {
                sqlite3_close(db);
                return std::string("not opened for writing");
            }
            const WriteProbe probe = ProbeWrite(db);
            const bool closed = sqlite3_close(db) == SQLITE_OK;
            return ProbeWriteName(probe) + (closed ? "" : ", a transaction left open");
        });
        EXPECT_TRUE(child.Returned()) << child.text;
        return child.text;
    }

    TempDir dir;
};

TEST_F(WriteProbeOfAFile, AnswersWhatSQLiteDoesAtAWriteAndLeavesTheFileAsItWas) {
    const std::optional<ChildUser> user = UnprivilegedUser();
    if (user) GiveTo(dir.path(), *user);
    FolderForChild reachable(dir.path(), true);
    const std::string before = ReadFileBytes(Path());
    struct Case {
        const char* what;
        ChildSetup setup;
        // Makes the cause, and returns what takes it away; empty when the system refuses it.
        std::function<std::function<void()>()> cause;
        const char* expected;
    };
    std::optional<RawConnection> other;
    std::optional<ScopedImmutable> immutable;
    const Case cases[] = {
        {"a file and a folder the user may write", {.user = user}, [] { return [] {}; }, "writable"},
        {"another program holding the write lock",
         {.user = user},
         [&] {
             other.emplace(Path());
             EXPECT_EQ(other->Exec("BEGIN IMMEDIATE; INSERT INTO Groups VALUES (2)"), SQLITE_OK);
             return [&] {
                 EXPECT_EQ(other->Exec("ROLLBACK"), SQLITE_OK);
                 other.reset();
             };
         },
         "unknown"},
        {"a folder the user may not write (mode 555)",
         {.user = user},
         [&] {
             fs::permissions(dir.path(), fs::perms(0555));
             return [&] { fs::permissions(dir.path(), fs::perms(0755)); };
         },
         "refused"},
        // Binds root too, but only root sets it.
        {"a folder with the immutable flag",
         {},
         [&]() -> std::function<void()> {
             immutable.emplace(dir.path());
             if (!immutable->Refused().empty()) return {};
             return [&] { immutable.reset(); };
         },
         "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::function<void()> removeCause = c.cause();
        if (!removeCause)
            GTEST_SKIP() << "the system refuses the immutable flag here (" << immutable->Refused() << ")";
        EXPECT_EQ(ProbeInChild(c.setup), c.expected);
        removeCause();
        EXPECT_EQ(ReadFileBytes(Path()), before);
        EXPECT_FALSE(fs::exists(Path() + "-journal"));
    }
}

}  // namespace
