/*
 * Runs the controls for test references and program versions against a SQLite database made for
 * the test. Rows go in through the controls or as raw SQL, and results are checked both in the
 * returned values and by queries on the tables themselves. The recorded prompts separate an
 * ordinary negative answer, which shows no message, from a check that could not run.
 */
#include <gtest/gtest.h>

#include "data/IxoTestrefDataCtrl.h"
#include "data/IxoVersionDataCtrl.h"
#include "support/TestDatabase.h"

namespace {

using TestsOfPerson = CIxoTestrefDataCtrl::TestsOfPerson;

class SharedTablesTest : public ::testing::Test {
protected:
    // A failed insert is noted with EXPECT, so the caller still gets the record and the test goes
    // on.
    CIxoTestref Ref(const char* software, const std::string& table) {
        CIxoTestref r;
        r.SetSoftware(software);
        r.SetTableName(table);
        EXPECT_TRUE(testrefs.Insert(r));
        return r;
    }

    // Declared ahead of the controls, which hold its db's address: it is built first and destroyed
    // last.
    TestDatabase t;
    CIxoTestrefDataCtrl testrefs{&t.db};
    CIxoVersionDataCtrl versions{&t.db};
};

TEST_F(SharedTablesTest, PruningDeletesTheReferencesOfMissingTables) {
    t.Exec("CREATE TABLE First (PersonID integer); CREATE TABLE Third (PersonID integer)");
    Ref("A", "First");
    Ref("B", "Gone");
    Ref("C", "Third");
    std::vector<CIxoTestref> refs;
    ASSERT_TRUE(testrefs.LoadAll(refs));
    ASSERT_EQ(refs.size(), 3u);
    // Ref sets no Created, yet the stored row has one.
    EXPECT_GT(refs[1].Created, 0);

    // Pruning changes both sides: the vector keeps the references whose table exists, in their old
    // order, and the rows of the others leave TestReferences.
    ASSERT_TRUE(testrefs.PruneMissingTables(refs));
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].TableName, "First");
    EXPECT_EQ(refs[1].TableName, "Third");
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM TestReferences"), 2);
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM TestReferences WHERE TableName = 'Gone'"), 0);
}

TEST_F(SharedTablesTest, OnlyAnExistingTableIsAskedForThePersonsTests) {
    t.Exec("CREATE TABLE PeerTests (ID integer, PersonID integer); INSERT INTO PeerTests VALUES (1, 7);"
           "CREATE TABLE NoPerson (ID integer); CREATE TABLE \"a\"\"b\" (PersonID integer);"
           "INSERT INTO \"a\"\"b\" VALUES (7); CREATE TABLE Groups (ID integer)");
    CIxoPerson seven, eight;
    seven.SetID(7);
    eight.SetID(8);
    struct Case { const char* table; const CIxoPerson& person; TestsOfPerson result; };
    const Case cases[] = {
        {"PeerTests", seven, TestsOfPerson::Some},
        {"PeerTests", eight, TestsOfPerson::None},
        {"peertests", seven, TestsOfPerson::None},  // not the table's exact name
        {"NoPerson", seven, TestsOfPerson::None},
        {"Missing", seven, TestsOfPerson::None},
        {"a\"b", seven, TestsOfPerson::Some},  // quoted, not spliced
        {"Persons; DROP TABLE Groups", seven, TestsOfPerson::None},
        {"PeerTests WHERE 1 = 1 --", seven, TestsOfPerson::None},
    };
    for (const auto& c : cases) EXPECT_EQ(testrefs.HasTestsOfPerson(Ref("Peer", c.table), c.person), c.result) << c.table;
    // The name holding DROP TABLE Groups was looked up as a name and not run.
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Groups'"), 1);
    // A missing table or PersonID column is a plain None without a message, unlike CheckFailed in
    // the next test.
    EXPECT_TRUE(t.prompts.Texts().empty());
}

TEST_F(SharedTablesTest, ACheckThatCannotRunIsReported) {
    t.Exec("CREATE TABLE PeerTests (PersonID integer)");
    const CIxoTestref ref = Ref("Peer", "PeerTests");
    t.db.SetBusyLimit(20);
    const std::string locked = LockedMessage(t.Path());
    RawConnection other(t.Path());
    // Until the ROLLBACK this exclusive transaction makes both reads below fail.
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    CIxoPerson person;
    EXPECT_EQ(testrefs.HasTestsOfPerson(ref, person), TestsOfPerson::CheckFailed);
    EXPECT_EQ(t.prompts.Texts(), std::vector<std::string>{locked});
    std::vector<CIxoTestref> refs;
    EXPECT_FALSE(testrefs.LoadAll(refs));
    other.Exec("ROLLBACK");
}

TEST_F(SharedTablesTest, VersionRowsByProgramName) {
    std::string version = "unchanged";
    // A program without a row is no failure: the call succeeds and leaves the caller's text alone.
    EXPECT_TRUE(versions.ReadVersion("Nobody", version));
    EXPECT_EQ(version, "unchanged");
    // An update that matches no row succeeds too, and adds none.
    EXPECT_TRUE(versions.Update("Nobody", "2.0"));
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM SoftwareVersion"), 0);

    ASSERT_TRUE(versions.Insert("Peer", "1.0"));
    ASSERT_TRUE(versions.Insert("Peer", "1.1"));
    // Both times go back to 1, so the update must show a newer LastChange beside an untouched
    // Created.
    t.Exec("UPDATE SoftwareVersion SET Created = 1, LastChange = 1");
    ASSERT_TRUE(versions.ReadVersion("Peer", version));
    EXPECT_EQ(version, "1.1");  // the last row wins

    ASSERT_TRUE(versions.Update("Peer", "2.0"));
    // Both rows are named Peer, so one update reaches both.
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM SoftwareVersion WHERE Version = '2.0' AND Created = 1 AND LastChange > 1"), 2);
}

}  // namespace
