/*
 * Runs one store through a savepoint while another connection is reading, then again once the
 * reader is done. The blocked store must fail with a single prompt, leave no transaction open and
 * not count as a change; the second must land in the file.
 */
#include <gtest/gtest.h>

#include "data/IxoDatabase_BDE.h"
#include "data/Savepoint.h"
#include "support/RecordingPrompts.h"
#include "support/SqliteTestFile.h"
#include "support/TempDir.h"

namespace {

bool StoreGroup(CIxoDatabase_BDE& db, int id, const std::string& name) {
    Savepoint store(db, "StoreGroup");
    // The insert is expected to succeed even under a reader's lock. It is the commit that has to
    // wait for readers, so its result decides.
    EXPECT_EQ(ExecSql(db.GetHandle(), "INSERT INTO Groups VALUES (" + std::to_string(id) + ", '" + name + "')"),
              SQLITE_OK);
    return store.Commit();
}

}  // namespace

TEST(SavepointTest, AStoreAReaderOutlastsLeavesNoTransactionOpenAndIsNoChange) {
    TempDir dir;
    const std::string path = dir.File("ixo.s3db");
    RecordingPrompts prompts;
    CIxoDatabase_BDE db("Ixo Database v.3.0", prompts);
    ASSERT_TRUE(db.Open(path));
    ASSERT_EQ(ExecSql(db.GetHandle(), "CREATE TABLE Groups (ID integer primary key, Name text)"), SQLITE_OK);
    ASSERT_EQ(db.InstallChangeCounter("Groups"), 0);
    db.IsUnchanged();
    db.SetBusyLimit(2);

    // Another program reading for longer than the busy limit.
    RawConnection reader(path);
    // A plain BEGIN takes no lock; the SELECT takes the shared one, which lasts until COMMIT.
    ASSERT_EQ(reader.Exec("BEGIN; SELECT count(*) FROM Groups;"), SQLITE_OK);
    EXPECT_FALSE(StoreGroup(db, 1, "lost"));
    EXPECT_EQ(sqlite3_get_autocommit(db.GetHandle()), 1);
    EXPECT_EQ(prompts.Texts().size(), 1u);
    EXPECT_TRUE(db.IsUnchanged()) << "a rolled-back store counted as a change";
    ASSERT_EQ(reader.Exec("COMMIT"), SQLITE_OK);

    EXPECT_TRUE(StoreGroup(db, 2, "kept"));
    RawConnection third(path);
    EXPECT_EQ(third.Text("SELECT group_concat(Name) FROM Groups"), "kept");
    EXPECT_EQ(reader.Exec("INSERT INTO Groups VALUES (3, 'peer')"), SQLITE_OK);
    EXPECT_TRUE(db.IsUnchanged());
}
