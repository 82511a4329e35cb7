/*
 * Checks a scoped read against a real SQLite file: what it holds while alive, and what it leaves
 * behind when its scope ends. The fixture opens a database with one row, Club, and the tests watch
 * the connection's autocommit state and row counts, with a second connection playing another
 * program. The last test covers a query object that outlives the file it was first used on.
 */
#include <gtest/gtest.h>

#include "data/CtrlStatement.h"
#include "data/IxoDatabase_BDE.h"
#include "data/ReadTransaction.h"
#include "support/RecordingPrompts.h"
#include "support/SqliteTestFile.h"
#include "support/TempDir.h"

namespace {

class ReadTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.Open(path));
        ASSERT_EQ(ExecSql(db.GetHandle(), "CREATE TABLE Groups (ID integer primary key, Name text)"),
                  SQLITE_OK);
        ASSERT_EQ(ExecSql(db.GetHandle(), "INSERT INTO Groups VALUES (1, 'Club')"), SQLITE_OK);
    }
    // SQLite turns autocommit off from BEGIN until the commit or rollback, so a result of 0 means
    // a transaction is open on this connection.
    bool InTransaction() { return sqlite3_get_autocommit(db.GetHandle()) == 0; }

    // Order matters: path is built from dir, and members are destroyed in reverse, so db goes
    // before the directory its file lies in.
    TempDir dir;
    const std::string path = dir.File("ixo.s3db");
    RecordingPrompts prompts;
    CIxoDatabase_BDE db{"Ixo Database v.3.0", prompts};
};

TEST_F(ReadTransactionTest, HoldsOneReadAndLetsOthersWriteOnceItEnds) {
    RawConnection other(path);
    {
        ReadTransaction reading(&db);
        EXPECT_TRUE(InTransaction());
        EXPECT_EQ(QueryInt(db.GetHandle(), "SELECT count(*) FROM Groups"), 1);
        // Still reading between two statements: another program's write waits.
        EXPECT_NE(other.Exec("INSERT INTO Groups VALUES (2, 'Peer')"), SQLITE_OK);
        EXPECT_EQ(QueryInt(db.GetHandle(), "SELECT count(*) FROM Groups"), 1);
    }
    EXPECT_FALSE(InTransaction());
    EXPECT_EQ(other.Exec("INSERT INTO Groups VALUES (2, 'Peer')"), SQLITE_OK);
    EXPECT_EQ(QueryInt(db.GetHandle(), "SELECT count(*) FROM Groups"), 2);
    EXPECT_TRUE(db.BeginWrite()) << "the connection can write again";
    db.EndFailedTransaction();
    EXPECT_TRUE(prompts.Texts().empty());
}

TEST_F(ReadTransactionTest, InsideACallersTransactionLeavesItOpenAndUncommitted) {
    ASSERT_TRUE(db.BeginWrite());
    ASSERT_EQ(ExecSql(db.GetHandle(), "INSERT INTO Groups VALUES (2, 'Pending')"), SQLITE_OK);
    { ReadTransaction reading(&db); }
    // The inner scope has ended here. Had it ended the outer transaction as well, the rollback
    // below would have nothing to undo and the count would be 2 instead of 1.
    EXPECT_TRUE(InTransaction());
    db.EndFailedTransaction();
    EXPECT_EQ(QueryInt(db.GetHandle(), "SELECT count(*) FROM Groups"), 1)
        << "the caller's insert was committed";
}

TEST_F(ReadTransactionTest, WithoutADatabaseDoesNothing) {
    ReadTransaction reading(nullptr);
    EXPECT_FALSE(InTransaction());
}

TEST_F(ReadTransactionTest, AKeptQueryAnswersFromTheFileOpenedSince) {
    KeptQuery named(&db, "SELECT ID FROM Groups WHERE Name = ?");
    EXPECT_TRUE(named.HasRow(std::string("Club")));
    std::vector<int> ids;
    const auto collect = [&](const SqliteStatement& row) { ids.push_back(row.ColumnInt(0)); };
    EXPECT_TRUE(named.ReadRows(collect, std::string("Club")));
    EXPECT_EQ(ids, std::vector<int>{1});

    const std::string second = dir.File("second.s3db");
    // The query object stays alive across this second Open. A statement belongs to the connection
    // it was prepared on, so it has to be prepared anew; ID 7 instead of 1 shows that it was.
    ASSERT_TRUE(db.Open(second));
    ASSERT_EQ(ExecSql(db.GetHandle(), "CREATE TABLE Groups (ID integer primary key, Name text)"), SQLITE_OK);
    ASSERT_EQ(ExecSql(db.GetHandle(), "INSERT INTO Groups VALUES (7, 'Club')"), SQLITE_OK);
    // The callback appends, so without clearing, the next read would give {1, 7}.
    ids.clear();
    EXPECT_TRUE(named.ReadRows(collect, std::string("Club")));
    EXPECT_EQ(ids, std::vector<int>{7}) << "read from the file closed before";
    ASSERT_EQ(ExecSql(db.GetHandle(), "DELETE FROM Groups"), SQLITE_OK);
    EXPECT_FALSE(named.HasRow(std::string("Club")));
    EXPECT_TRUE(prompts.Texts().empty());
}

}  // namespace
