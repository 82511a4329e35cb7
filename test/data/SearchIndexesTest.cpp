/*
 * Checks that a database file gets its search indexes when the data manager opens it, that the
 * program's queries really use them, and that a new file is built in few commits. Schema takes a
 * snapshot of the stored definitions to compare before and after, and Plan asks SQLite how it
 * would run a query without running it. The tests open, close and reopen the file themselves,
 * since several of them need it in a prepared state first.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/DataManagerFixture.h"

namespace {

class SearchIndexesTest : public DataManagerFixture {
protected:
    // Left empty so that the base fixture's setup does not run; each test decides when the file is
    // opened, and the last one must hook the connection before the manager is built.
    void SetUp() override {}

    // The inner query sorts by name, so two snapshots are equal whenever the definitions are,
    // whatever order they were created in. An entry without SQL text yields NULL and is skipped by
    // group_concat.
    std::string Schema(const char* type) {
        return Text(std::string("SELECT group_concat(name || ':' || sql, '\n') FROM (SELECT name, sql FROM "
                                "sqlite_master WHERE type = '") +
                    type + "' ORDER BY name)");
    }
    // Returns the plan's detail texts, column 3 of EXPLAIN QUERY PLAN, joined without a separator.
    // A statement that fails to prepare gives a text no search below matches, so a missing table
    // fails the test and is named in plans that are printed.
    std::string Plan(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::string plan;
        if (sqlite3_prepare_v2(Db(), ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr) != SQLITE_OK)
            return "does not prepare";
        while (sqlite3_step(st) == SQLITE_ROW) plan += reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
        sqlite3_finalize(st);
        return plan;
    }
};

TEST_F(SearchIndexesTest, AFileWithoutIndexesGetsThemOnceAndKeepsItsTables) {
    // A file as earlier versions left it: every table, no index.
    Open();
    Exec("INSERT INTO Persons (ID, LastName, GroupID) VALUES (3, 'Lund', 1)");
    const std::string tables = Schema("table");
    const std::string indexes = Schema("index");
    ASSERT_NE(indexes, "");
    // The manager has to let go of the file before a separate connection changes its schema.
    m.reset();
    {
        RawConnection raw(Path());
        // The first remaining name is asked for again after each drop, until none is left. In LIKE
        // an underscore stands for any character, so it is escaped to match only names that begin
        // with "ix_".
        for (std::string name = raw.Text("SELECT name FROM sqlite_master WHERE name LIKE 'ix\\_%' ESCAPE '\\'");
             !name.empty(); name = raw.Text("SELECT name FROM sqlite_master WHERE name LIKE 'ix\\_%' ESCAPE '\\'"))
            ASSERT_EQ(raw.Exec("DROP INDEX " + name), SQLITE_OK);
        ASSERT_EQ(raw.Int("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'"), 0);
    }

    Open();
    EXPECT_EQ(Schema("index"), indexes);
    EXPECT_EQ(Schema("table"), tables);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'ix\\_%' ESCAPE '\\'"), 0);
    // SQLite raises this number with every schema change. If it is the same after another Init,
    // the indexes were not dropped and created again, which equal definitions alone would not
    // show.
    const long long schemaVersion = Int("PRAGMA schema_version");
    m->Init();
    EXPECT_EQ(Int("PRAGMA schema_version"), schemaVersion);

    // Another program sharing the file reads and writes the tables as before.
    m.reset();
    RawConnection peer(Path());
    EXPECT_EQ(peer.Exec("INSERT INTO Persons (ID, LastName, GroupID) VALUES (4, 'Berg', 1)"), SQLITE_OK);
    EXPECT_EQ(peer.Text("SELECT group_concat(LastName) FROM (SELECT LastName FROM Persons WHERE GroupID = 1 "
                        "ORDER BY ID)"),
              "Lund,Berg");
    EXPECT_EQ(peer.Text("PRAGMA integrity_check"), "ok");
}

TEST_F(SearchIndexesTest, TheProgramsSearchesUseAnIndex) {
    Open();
    const char* searches[] = {
        "SELECT * FROM PERSONS WHERE (GroupID = 1) ORDER BY LastName ASC",
        "SELECT * FROM Persons ORDER BY Created DESC LIMIT 5",
        "SELECT * FROM TesvalR60AstrandTests WHERE PersonID = 1 ORDER BY Name ASC",
        "SELECT * FROM TesvalR60CustomTests WHERE PersonID = 1 ORDER BY Name ASC",
        "SELECT COUNT(*) FROM TesvalR60CustomTests WHERE ProtocolID = 1",
        "SELECT * FROM TesvalR60ManualTests WHERE PersonID = 1 ORDER BY Name ASC",
        "SELECT * FROM TesvalR60PWCTests WHERE PersonID = 1 ORDER BY Name ASC",
        "SELECT * FROM TesvalR60WHOTests WHERE PersonID = 1 ORDER BY Name ASC",
        "SELECT * FROM TesvalR60YMCATests WHERE PersonID = 1 ORDER BY Name ASC",
        "SELECT * FROM TesvalR60RampTests WHERE PersonID = 1 ORDER BY Name ASC",
        "SELECT COUNT(*) FROM TesvalR60RampTests WHERE ProtocolID = 1",
        "SELECT * FROM TesvalZorqTests WHERE PersonID = 1 ORDER BY Name ASC",
        "SELECT COUNT(*) FROM TesvalZorqTests WHERE ProtocolID = 1",
        "SELECT * FROM TesvalZorqBouts WHERE TestID = 1",
        "SELECT * FROM TesvalR60TestTags WHERE TestCreated = 1 ORDER BY TableName ASC",
        "SELECT * FROM TesvalR60TestSignals WHERE TestCreated = 1 ORDER BY TableName ASC",
        "SELECT * FROM LastUsedObjects WHERE ObjectType = 1 ORDER BY Created DESC",
    };
    // The text "INDEX ix_" also occurs in "COVERING INDEX ix_", so either kind of use passes,
    // while a full table scan does not name an index and fails.
    for (const char* sql : searches) EXPECT_NE(Plan(sql).find("INDEX ix_"), std::string::npos) << sql;
}

// The settings tables need no index of their own: PersonID is their INTEGER
// PRIMARY KEY, the row's key itself, so every read by person seeks one row.
TEST_F(SearchIndexesTest, ASettingsRowIsFoundByItsPersonsKey) {
    Open();
    const char* reads[] = {
        "Select * FROM TesvalR60TestSettings WHERE PersonID = 1",
        "Select * FROM TesvalR60TestSettings WHERE PersonID = 1 AND RPM = 2 AND SeatHeight = 3",
        "UPDATE TesvalR60TestSettings SET SeatHeight = 1, RPM = 2, RampProtocolID = 3 WHERE PersonID = 1",
        "Select * FROM TesvalZorqTestSettings WHERE PersonID = 1",
        "Select * FROM TesvalZorqTestSettings WHERE PersonID = 1 AND BrakeWeight = 2 AND TestTime = 3 AND "
        "SeatHeight = 4",
        "UPDATE TesvalZorqTestSettings SET SeatHeight = 1, TestTime = 2, BrakeWeight = 3, PersonWeight = 4, "
        "StartFoot = 5 WHERE PersonID = 1",
    };
    // "rowid=?" stands for a seek to one key. A scan of the table would have no such condition in
    // its plan.
    for (const char* sql : reads)
        EXPECT_NE(Plan(sql).find("USING INTEGER PRIMARY KEY (rowid=?)"), std::string::npos) << sql;
}

TEST_F(SearchIndexesTest, TheCheckForAStoredTestSeeksPersonAndCreated) {
    // A synchronisation asks once for every test it brings; by the person
    // alone it would read all of a person's rows for each of them.
    Open();
    for (const char* table :
         {"TesvalR60AstrandTests", "TesvalR60CustomTests", "TesvalR60ManualTests", "TesvalR60PWCTests",
          "TesvalR60WHOTests", "TesvalR60YMCATests", "TesvalR60RampTests", "TesvalZorqTests"}) {
        const std::string plan = Plan(std::string("SELECT ID FROM ") + table +
                                      " WHERE PersonID = 1 AND Created = 2.5 AND Supervisor = 'S' AND "
                                      "AdditionalInfo = 'A'");
        // The bracket lists the columns used for the seek itself. An index on PersonID alone would
        // show "(PersonID=?)" and fail; Supervisor and AdditionalInfo are then compared only on
        // the rows found.
        EXPECT_NE(plan.find("(PersonID=? AND Created=?)"), std::string::npos) << table << ": " << plan;
    }
}

TEST_F(SearchIndexesTest, ANewFileIsBuiltInAFewCommits) {
    auto db = OpenDatabase(Path(), prompts);
    int commits = 0;
    // The hook is set on the connection before the manager takes it over, so the commits made
    // while building are counted too. It must return 0: any other value makes SQLite turn the
    // commit into a rollback.
    sqlite3_commit_hook(
        db->GetHandle(),
        [](void* n) {
            ++*static_cast<int*>(n);
            return 0;
        },
        &commits);
    m = std::make_unique<CIxoBDataManager>(std::move(db));
    // The hook holds the address of a local variable, while the connection lives on in the
    // fixture's manager, so it is removed before that variable goes away.
    sqlite3_commit_hook(Db(), nullptr, nullptr);
    // The tables go in two commits; the recycle bin and the program's registration rows follow one by one.
    EXPECT_LE(commits, 12) << commits;
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TestReferences"), 8);
}

}  // namespace
