#include "data/StoredTestKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/IxoBDataManager.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/SqliteTestFile.h"
#include "support/TempDir.h"

namespace {

class StoredTestKeysTest : public ::testing::Test {
protected:
    std::unique_ptr<CIxoBDataManager> Open(const std::string& name) {
        return std::make_unique<CIxoBDataManager>(OpenDatabase(dir.File(name), prompts));
    }
    static CIxoPerson* AddPerson(CIxoBDataManager& m) {
        CIxoGroup group;
        group.SetName("Club");
        CIxoPerson person(m.AddGroup(group));
        person.SetLastName("Lund");
        return m.AddPerson(person);
    }
    static sqlite3* Db(CIxoBDataManager& m) { return m.GetDatabase()->GetHandle(); }

    TempDir dir;
    RecordingPrompts prompts;
};

// The keys must never call a test present that the existence check, which
// compares the stored values themselves, would not find.
TEST_F(StoredTestKeysTest, HoldATestExactlyWhenTheExistenceCheckFindsIt) {
    auto m = Open("a.s3db");
    CIxoPerson* person = AddPerson(*m);
    const std::string id = std::to_string(person->ID);
    struct Case {
        const char* created;
        const char* supervisor;
        const char* info;
        bool present;
    };
    const Case cases[] = {
        {"46000.5", "'Sue'", "''", true},
        {"46000.5", "'Sue'", "'note'", false},
        {"46000.25", "'Sue'", "''", false},
        {"'46000.5 days'", "'Sue'", "''", false},  // a text a list read still gives as 46000.5
        {"46000.5", "NULL", "''", false},          // read as an empty text, compared as none
        {"46000.5", "X'537565'", "''", false},     // the bytes of "Sue", stored as a blob
        {"46000.5", "CAST(X'537565' AS TEXT)", "''", true},
        {"46000.5", "'Sue'", "CAST(X'4DFC6C6C6572' AS TEXT)", false},  // Windows-1252, read as UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.created) + " " + c.supervisor + " " + c.info);
        ASSERT_EQ(ExecSql(Db(*m), "DELETE FROM TesvalR60WHOTests"), SQLITE_OK);
        ASSERT_EQ(
            ExecSql(Db(*m), std::string("INSERT INTO TesvalR60WHOTests (ID, PersonID, Created, Supervisor, "
                                        "AdditionalInfo) VALUES (7, ") +
                                id + ", " + c.created + ", " + c.supervisor + ", " + c.info + ")"),
            SQLITE_OK);
        CIxoWHO test(person);
        test.SetCreated(46000.5);
        test.SetSupervisor("Sue");
        test.SetAdditionalInfo(std::string(c.info) == "CAST(X'4DFC6C6C6572' AS TEXT)" ? "M\xC3\xBCller" : "");

        KeptQuery query(m->GetDatabase(), StoredTestKeys::kQuery);
        std::unordered_map<int, StoredTestKeys> read;
        ASSERT_TRUE(StoredTestKeys::ReadEach(query, {person->ID}, read));
        const StoredTestKeys& keys = read.at(person->ID);
        EXPECT_TRUE(keys.Any(TestKind::WHO));
        EXPECT_FALSE(keys.Any(TestKind::Astrand));
        EXPECT_EQ(m->WHOTestExists(test), c.present);
        EXPECT_EQ(keys.Holds(TestKind::WHO, test), c.present);
        EXPECT_FALSE(keys.Holds(TestKind::Astrand, test)) << "another kind's table";
    }
    EXPECT_TRUE(prompts.Texts().empty());
}

// A person's tests as another file's list read gives them, against the rows of
// this file: every one present, or not.
TEST_F(StoredTestKeysTest, AllHeldByComparesTheOtherFilesTestsAsAListReadGivesThem) {
    auto source = Open("source.s3db");
    auto destination = Open("destination.s3db");
    CIxoPerson* from = AddPerson(*source);
    CIxoPerson* into = AddPerson(*destination);
    const auto insert = [](CIxoBDataManager& m, const char* table, int id, int person,
                           const char* supervisor) {
        ASSERT_EQ(ExecSql(Db(m), std::string("INSERT INTO ") + table +
                                     " (ID, PersonID, Created, Supervisor, AdditionalInfo) VALUES (" +
                                     std::to_string(id) + ", " + std::to_string(person) + ", 46000.5, " +
                                     supervisor + ", '')"),
                  SQLITE_OK);
    };
    // Stored in Windows-1252 by an older program: the same test as the UTF-8 one.
    insert(*source, "TesvalZorqTests", 1, from->ID, "CAST(X'4DFC6C6C6572' AS TEXT)");
    insert(*source, "TesvalR60PWCTests", 1, from->ID, "'Sue'");
    insert(*destination, "TesvalZorqTests", 1, into->ID, "'M\xC3\xBCller'");
    insert(*destination, "TesvalR60PWCTests", 1, into->ID, "'Max'");

    KeptQuery fromQuery(source->GetDatabase(), StoredTestKeys::kQuery);
    KeptQuery intoQuery(destination->GetDatabase(), StoredTestKeys::kQuery);
    std::unordered_map<int, StoredTestKeys> sourceRead, destinationRead;
    ASSERT_TRUE(StoredTestKeys::ReadEach(fromQuery, {from->ID}, sourceRead));
    ASSERT_TRUE(StoredTestKeys::ReadEach(intoQuery, {into->ID}, destinationRead));
    const StoredTestKeys& sourceKeys = sourceRead.at(from->ID);
    const StoredTestKeys& destinationKeys = destinationRead.at(into->ID);
    EXPECT_TRUE(sourceKeys.AllHeldBy(TestKind::Anaerobic, destinationKeys));
    EXPECT_FALSE(sourceKeys.AllHeldBy(TestKind::PWC, destinationKeys));
    EXPECT_TRUE(sourceKeys.AllHeldBy(TestKind::WHO, destinationKeys)) << "none to hold";
    // The other way round the Windows-1252 row is not what the check compares.
    EXPECT_FALSE(destinationKeys.AllHeldBy(TestKind::Anaerobic, sourceKeys));

    // A reading that fails keeps nothing, so nothing is taken as present.
    ASSERT_EQ(ExecSql(Db(*destination), "DROP TABLE TesvalR60RampTests"), SQLITE_OK);
    KeptQuery broken(destination->GetDatabase(), StoredTestKeys::kQuery);
    EXPECT_FALSE(StoredTestKeys::ReadEach(broken, {into->ID}, destinationRead));
    EXPECT_FALSE(destinationKeys.Any(TestKind::Anaerobic));
    EXPECT_FALSE(sourceKeys.AllHeldBy(TestKind::Anaerobic, destinationKeys));
}

// Many persons in one reading: each row goes to its own person, whatever the
// order and repetition of the IDs asked for; a person without tests gets an
// empty entry, and an entry not asked for is left as it was.
TEST_F(StoredTestKeysTest, ReadEachGivesEveryPersonAskedForItsOwnRows) {
    auto m = Open("a.s3db");
    const int first = AddPerson(*m)->ID;
    const int second = AddPerson(*m)->ID;
    const int without = AddPerson(*m)->ID;
    ASSERT_EQ(
        ExecSql(Db(*m),
                "INSERT INTO TesvalR60WHOTests (PersonID, Created, Supervisor, AdditionalInfo) VALUES (" +
                    std::to_string(first) + ", 46000.5, 'Sue', ''), (" + std::to_string(second) +
                    ", 46001.5, 'Max', ''), (" + std::to_string(first) + ", 46002.5, 'Sue', '')"),
        SQLITE_OK);
    ASSERT_EQ(ExecSql(Db(*m),
                      "INSERT INTO TesvalZorqTests (PersonID, Created, Supervisor, AdditionalInfo) VALUES (" +
                          std::to_string(second) + ", 46003.5, 'Max', '')"),
              SQLITE_OK);
    const auto test = [](double created, const char* supervisor) {
        CIxoWHO t(nullptr);
        t.SetCreated(created);
        t.SetSupervisor(supervisor);
        return t;
    };

    KeptQuery query(m->GetDatabase(), StoredTestKeys::kQuery);
    std::unordered_map<int, StoredTestKeys> keys;
    ASSERT_TRUE(StoredTestKeys::ReadEach(query, {first}, keys));
    ASSERT_TRUE(StoredTestKeys::ReadEach(query, {without, second, without}, keys));
    ASSERT_EQ(keys.size(), 3u);

    EXPECT_TRUE(keys.at(first).Holds(TestKind::WHO, test(46000.5, "Sue")));
    EXPECT_TRUE(keys.at(first).Holds(TestKind::WHO, test(46002.5, "Sue")));
    EXPECT_FALSE(keys.at(first).Holds(TestKind::WHO, test(46001.5, "Max")));
    EXPECT_FALSE(keys.at(first).Any(TestKind::Anaerobic));
    EXPECT_TRUE(keys.at(second).Holds(TestKind::WHO, test(46001.5, "Max")));
    EXPECT_FALSE(keys.at(second).Holds(TestKind::WHO, test(46000.5, "Sue")));
    EXPECT_TRUE(keys.at(second).Holds(TestKind::Anaerobic, test(46003.5, "Max")));
    for (int kind = 0; kind < 8; ++kind) EXPECT_FALSE(keys.at(without).Any(static_cast<TestKind>(kind)));
    EXPECT_TRUE(prompts.Texts().empty());
}

}  // namespace
