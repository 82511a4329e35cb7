#include "data/StoredTestKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
        StoredTestKeys keys;
        ASSERT_TRUE(keys.Read(query, person->ID));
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
    StoredTestKeys sourceKeys, destinationKeys;
    ASSERT_TRUE(sourceKeys.Read(fromQuery, from->ID));
    ASSERT_TRUE(destinationKeys.Read(intoQuery, into->ID));
    EXPECT_TRUE(sourceKeys.AllHeldBy(TestKind::Anaerobic, destinationKeys));
    EXPECT_FALSE(sourceKeys.AllHeldBy(TestKind::PWC, destinationKeys));
    EXPECT_TRUE(sourceKeys.AllHeldBy(TestKind::WHO, destinationKeys)) << "none to hold";
    // The other way round the Windows-1252 row is not what the check compares.
    EXPECT_FALSE(destinationKeys.AllHeldBy(TestKind::Anaerobic, sourceKeys));

    // A reading that fails keeps nothing, so nothing is taken as present.
    ASSERT_EQ(ExecSql(Db(*destination), "DROP TABLE TesvalR60RampTests"), SQLITE_OK);
    KeptQuery broken(destination->GetDatabase(), StoredTestKeys::kQuery);
    EXPECT_FALSE(destinationKeys.Read(broken, into->ID));
    EXPECT_FALSE(destinationKeys.Any(TestKind::Anaerobic));
    EXPECT_FALSE(sourceKeys.AllHeldBy(TestKind::Anaerobic, destinationKeys));
}

}  // namespace
