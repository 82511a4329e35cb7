// The database file's mode: a new file in the place all users share is the
// group's, and SQLite's journal takes the file's mode wherever it lies.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/SharedPlace.h"
#include "data/IxoDatabase_BDE.h"
#include "support/FileModes.h"
#include "support/RecordingPrompts.h"
#include "support/ScopedUmask.h"
#include "support/SqliteTestFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

TEST(DatabaseFileMode, ANewFileIsTheGroupsOnlyInTheSharedPlaceAndItsJournalTakesTheFilesMode) {
    TempDir dir;
    const std::string shared = dir.File("srv/Tesval/");
    const std::string own = dir.File("home/Tesval/");
    ScopedEnv common{"TESVAL_COMMON_DOCUMENTS_DIR", dir.File("srv")};
    ScopedEnv root{"TESVAL_SETTINGS_ROOT", own};
    ScopedUmask mask(022);
    for (const std::string& folder : {shared + "IxoDB30", own + "IxoDB30"}) {
        std::error_code error;
        SharedPlace::CreateFolders(folder, error);
        ASSERT_FALSE(error) << folder << ": " << error.message();
    }
    const struct {
        const char* name;
        std::string path;
        const char* existing;  // the mode of a file there before the open; "" for none
        const char* expected;
    } cases[] = {
        {"new in the shared place", shared + "IxoDB30/ixo.s3db", "", "664"},
        {"new in the user's place", own + "IxoDB30/ixo.s3db", "", "644"},
        {"an empty file an administrator made", shared + "IxoDB30/admin.s3db", "640", "640"},
        {"an earlier release's file", shared + "IxoDB30/old.s3db", "644", "644"},
    };
    RecordingPrompts prompts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.existing) {
            WriteFileBytes(c.path, "");
            fs::permissions(c.path, fs::perms(std::stoi(c.existing, nullptr, 8)));
        }
        CIxoDatabase_BDE database("Ixo Database v.3.0", prompts);
        ASSERT_TRUE(database.OpenPath(c.path)) << database.OpenFailure();
        EXPECT_EQ(ModeOf(c.path), c.expected);

        // The journal lives only while a transaction writes.
        ASSERT_EQ(ExecSql(database.GetHandle(), "CREATE TABLE T(x);"), SQLITE_OK);
        ASSERT_EQ(ExecSql(database.GetHandle(), "BEGIN; INSERT INTO T VALUES (1);"), SQLITE_OK);
        EXPECT_EQ(ModeOf(c.path + "-journal"), c.expected);
        ASSERT_EQ(ExecSql(database.GetHandle(), "COMMIT;"), SQLITE_OK);
        EXPECT_FALSE(fs::exists(c.path + "-journal"));
        EXPECT_EQ(ModeOf(c.path), c.expected);
    }
}

}  // namespace
