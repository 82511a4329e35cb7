#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "config/TextCtrl.h"
#include "data/IxoDatabase_BDE.h"
#include "support/RecordingPrompts.h"
#include "support/SqliteTestFile.h"
#include "support/TempDir.h"

namespace {

const char kCreateGroups[] =
    "CREATE TABLE Groups ( ID integer primary key not null, Name varchar(50), ContactLastName varchar(50), "
    "ContactFirstName varchar(25), ContactPhone varchar(20), ContactEmail varchar(50), Created double, "
    "AdditionalInfo text );";
const char kCreatePersons[] =
    "CREATE TABLE Persons ( ID integer primary key not null, LastName varchar(75), FirstName varchar(50), "
    "StreetAddress varchar(50), PostCode varchar(50), Town varchar(50), Country varchar(50), Phone varchar(50), "
    "EMail varchar(50), GroupID integer, Sex varchar(1), DateOfBirth double, Height integer, Weight integer, "
    "Created double, AdditionalInfo text);";
const char kCreateRampProtocols[] =
    "CREATE TABLE TesvalR60RampProtocols ( ID integer primary key not null, Created double, Name varchar(50), "
    "Creator varchar(50), AdditionalInfo text, Mode integer, Warmup integer, WarmupDuration integer, "
    "WarmupWorkload integer, StepDuration integer, StepWorkload integer, Cooldown integer, CooldownDuration "
    "integer, CooldownWorkload integer, StartWorkload integer, StartWorkloadIncludesWeight integer);";

class DatabaseTest : public ::testing::Test {
protected:
    std::unique_ptr<CIxoDatabase_BDE> OpenDb(const std::string& file = "ixo.s3db") {
        auto db = std::make_unique<CIxoDatabase_BDE>("Ixo Database v.3.0", prompts);
        EXPECT_TRUE(db->Open(dir.File(file)));
        return db;
    }
    static void Exec(CaIxoDatabase& db, const std::string& sql) { ASSERT_EQ(ExecSql(db.GetHandle(), sql), SQLITE_OK) << sql; }
    static int Counter(CaIxoDatabase& db) {
        int n = -1;
        EXPECT_TRUE(db.ReadChangeCounter(n));
        return n;
    }

    TempDir dir;
    RecordingPrompts prompts;
};

TEST_F(DatabaseTest, NextIdAndMissingTables) {
    auto db = OpenDb();
    EXPECT_EQ(db->IsTableMissing("Groups"), 1);
    Exec(*db, kCreateGroups);
    EXPECT_EQ(db->IsTableMissing("Groups"), 0);

    EXPECT_EQ(db->GetNextId("Groups"), 1);
    EXPECT_EQ(db->GetNextId("GROUPS"), 1);
    Exec(*db, "INSERT INTO Groups (ID, Name) VALUES (41, 'x')");
    EXPECT_EQ(db->GetNextId("Groups"), 42);
    EXPECT_EQ(db->GetNextId("NoSuchTable"), 0);

    StatementCounter statements(db->GetHandle());
    for (const char* name : {"Groups g", "Groups; DROP TABLE Groups", "", "Gr\"oups"}) {
        EXPECT_EQ(db->GetNextId(name), 0) << name;
        EXPECT_EQ(db->InstallChangeCounter(name), -1) << name;
    }
    EXPECT_EQ(statements.Count(), 0);
    EXPECT_EQ(db->IsTableMissing("counter_table"), 1);
}

// Two programs on one file, each with its own connection and triggers.
class TwoConnectionsTest : public DatabaseTest {
protected:
    void SetUp() override {
        a = OpenDb();
        b = OpenDb();
        Exec(*a, kCreatePersons);
        Exec(*a, kCreateRampProtocols);
        ASSERT_EQ(a->InstallChangeCounter("Persons"), 0);
        ASSERT_EQ(b->InstallChangeCounter("Persons"), 0);
        ASSERT_TRUE(a->IsUnchanged());
        ASSERT_TRUE(b->IsUnchanged());
    }
    void InsertPerson(CaIxoDatabase& db, int id) {
        Exec(db, "INSERT INTO Persons (ID, LastName) VALUES (" + std::to_string(id) + ", 'x')");
    }

    std::unique_ptr<CIxoDatabase_BDE> a, b;
};

TEST_F(TwoConnectionsTest, OwnChangesAreQuietAndOthersAreReportedOnce) {
    InsertPerson(*a, 1);
    EXPECT_TRUE(a->IsUnchanged());
    EXPECT_FALSE(b->IsUnchanged());
    EXPECT_TRUE(b->IsUnchanged());

    InsertPerson(*b, 2);
    Exec(*b, "DELETE FROM Persons WHERE ID = 2");
    EXPECT_TRUE(b->IsUnchanged());
    EXPECT_FALSE(a->IsUnchanged());
    EXPECT_TRUE(a->IsUnchanged());
}

TEST_F(TwoConnectionsTest, EveryChangedRowRaisesTheCounterOnce) {
    for (int id : {1, 2, 3}) InsertPerson(*a, id);
    int before = Counter(*a);
    Exec(*a, "UPDATE Persons SET FirstName = 'y'");
    EXPECT_EQ(Counter(*a), before + 3);

    EXPECT_EQ(a->InstallChangeCounter("Persons"), -1);  // already installed on this connection
    before = Counter(*a);
    InsertPerson(*a, 4);
    EXPECT_EQ(Counter(*a), before + 1);
    EXPECT_TRUE(a->IsUnchanged());
}

TEST_F(TwoConnectionsTest, RampProtocolChangesCountAsOwnChanges) {
    ASSERT_EQ(a->InstallChangeCounter("TesvalR60RampProtocols"), 0);
    Exec(*a, "INSERT INTO TesvalR60RampProtocols (ID, Name) VALUES (1, 'r')");
    Exec(*a, "UPDATE TesvalR60RampProtocols SET Name = 's'");
    EXPECT_TRUE(a->IsUnchanged());
    EXPECT_FALSE(b->IsUnchanged());
}

TEST_F(TwoConnectionsTest, AnotherObjectOnAnotherFileLeavesTheCountAlone) {
    {
        RawConnection other(dir.File("other.s3db"));
        other.Exec("CREATE TABLE counter_table(n INTEGER);INSERT INTO counter_table VALUES(5);");
    }
    auto c = OpenDb("other.s3db");
    InsertPerson(*a, 1);
    EXPECT_TRUE(a->IsUnchanged());
    EXPECT_TRUE(c->IsUnchanged());
    EXPECT_FALSE(b->IsUnchanged());
}

TEST_F(DatabaseTest, OpenStartsLevelWithTheFile) {
    {
        RawConnection raw(dir.File("seven.s3db"));
        raw.Exec("CREATE TABLE counter_table(n INTEGER);INSERT INTO counter_table VALUES(7);");
    }
    for (const char* file : {"seven.s3db", "brand-new.s3db"}) {
        auto db = OpenDb(file);
        EXPECT_TRUE(db->IsUnchanged()) << file;
        EXPECT_TRUE(db->IsUnchanged()) << file;
    }
}

TEST_F(DatabaseTest, OpenAndClose) {
    auto db = OpenDb("first.s3db");
    EXPECT_EQ(db->GetVersionText(), std::string(sqlite3_libversion()));
    Exec(*db, kCreateGroups);
    Exec(*db, "BEGIN EXCLUSIVE");

    ASSERT_TRUE(db->Open(dir.File("second.s3db")));
    EXPECT_EQ(db->GetPath(), dir.File("second.s3db"));
    EXPECT_EQ(db->IsTableMissing("Groups"), 1);
    RawConnection first(dir.File("first.s3db"));
    EXPECT_EQ(first.Exec("INSERT INTO Groups (ID) VALUES (1)"), SQLITE_OK);  // its lock went with its connection

    db->Close();
    db->Close();
    EXPECT_EQ(db->GetHandle(), nullptr);
    EXPECT_EQ(db->GetVersionText(), std::nullopt);

    EXPECT_FALSE(db->OpenPath(dir.File("no-such-folder/ixo.s3db")));
    EXPECT_EQ(db->GetHandle(), nullptr);
    EXPECT_EQ(db->GetPath(), dir.File("no-such-folder/ixo.s3db"));
}

TEST_F(DatabaseTest, AFileThatIsNoDatabaseOpensAndItsFirstStatementFails) {
    WriteFileBytes(dir.File("notes.txt"), std::string(4096, 'x'));
    auto db = OpenDb("notes.txt");
    EXPECT_NE(db->GetHandle(), nullptr);
    EXPECT_EQ(db->IsTableMissing("Groups"), -1);
    EXPECT_TRUE(prompts.Texts().empty());

    // The file's own fault: the message says so beside SQLite's words.
    const std::string noDatabase =
        DatabaseFailureMessage(dir.File("notes.txt"), SQLITE_NOTADB, "file is not a database");
    EXPECT_NE(noDatabase.find(TextCtrl::Instance().GetText("CIxoBDataManager", "_FileDamaged")),
              std::string::npos);
    std::string report;
    EXPECT_FALSE(db->CheckIntegrity(report));
    EXPECT_EQ(db->GetUserVersion(), std::nullopt);
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{noDatabase, noDatabase}));
}

TEST_F(DatabaseTest, BusyHandlerGivesUpAfterItsLimit) {
    EXPECT_EQ(CIxoDatabase_BDE("x").BusyLimit(), 120000);

    auto db = OpenDb();
    db->SetBusyLimit(50);
    Exec(*db, kCreateGroups);
    ASSERT_EQ(db->GetNextId("Groups"), 1);

    RawConnection other(dir.File("ixo.s3db"));
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    const auto start = std::chrono::steady_clock::now();
    const int rc = ExecSql(db->GetHandle(), "INSERT INTO Groups (ID) VALUES (1)");
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(rc, SQLITE_BUSY);
    EXPECT_GE(waited, std::chrono::milliseconds(51));
    // Far below the default limit, far above what any load makes of 50 ms.
    EXPECT_LT(waited, std::chrono::seconds(60));
    EXPECT_EQ(db->GetNextId("Groups"), -1);

    other.Exec("ROLLBACK");
    EXPECT_EQ(db->GetNextId("Groups"), 1);
}

// A hang guard: the open's write probe would wait the whole busy limit behind another program's write
// lock, which lets every read through.
TEST_F(DatabaseTest, AnotherProgramsWriteLockNeitherHoldsTheOpenUpNorMakesTheFileReadOnly) {
    Exec(*OpenDb(), kCreateGroups);
    RawConnection other(dir.File("ixo.s3db"));
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; INSERT INTO Groups (ID) VALUES (1)"), SQLITE_OK);

    CIxoDatabase_BDE db("Ixo Database v.3.0", prompts);
    db.SetBusyLimit(20000);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(db.Open(dir.File("ixo.s3db")));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(db.IsReadOnly());
    EXPECT_EQ(db.BusyLimit(), 20000);

    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    Exec(db, "INSERT INTO Groups (ID) VALUES (2)");
}

TEST_F(DatabaseTest, MaintenanceNeedsAnOpenFile) {
    auto db = OpenDb();
    std::string report = "before\n";
    EXPECT_TRUE(db->CheckIntegrity(report));
    EXPECT_EQ(report, "before\nok\n");
    EXPECT_EQ(db->GetUserVersion(), "0");
    EXPECT_TRUE(db->Vacuum());

    db->Close();
    report.clear();
    EXPECT_FALSE(db->CheckIntegrity(report));
    EXPECT_EQ(report, "");
    EXPECT_EQ(db->GetUserVersion(), std::nullopt);
    EXPECT_FALSE(db->Vacuum());
    EXPECT_FALSE(db->Attach(dir.File("other.s3db"), "other"));
    EXPECT_FALSE(db->Detach("other"));
    EXPECT_TRUE(prompts.Texts().empty());
}

TEST_F(DatabaseTest, AttachBindsTheFileNameAndRefusesOddAliases) {
    auto db = OpenDb();
    Exec(*db, kCreateGroups);
    const std::string other = dir.File("o'brien.s3db");
    ASSERT_TRUE(db->Attach(other, "other"));
    Exec(*db, "CREATE TABLE other.Extra (x integer)");
    EXPECT_TRUE(db->Detach("other"));
    EXPECT_EQ(RawConnection(other).Int("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Extra'"), 1);

    StatementCounter statements(db->GetHandle());
    EXPECT_FALSE(db->Attach(other, "x; DROP TABLE Groups"));
    EXPECT_FALSE(db->Detach("x; DROP TABLE Groups"));
    EXPECT_EQ(statements.Count(), 0);
    EXPECT_EQ(db->IsTableMissing("Groups"), 0);
    EXPECT_FALSE(db->Detach("other"));  // no longer attached
}

}  // namespace

TEST_F(TwoConnectionsTest, ACounterAtTheEndOfIntWrapsAsTheStoredIntegerDoes) {
    Exec(*a, "UPDATE counter_table SET n = 2147483647");
    EXPECT_FALSE(a->IsUnchanged());
    EXPECT_FALSE(b->IsUnchanged());
    InsertPerson(*a, 1);  // the file's counter passes int's end
    EXPECT_TRUE(a->IsUnchanged());
    EXPECT_FALSE(b->IsUnchanged());
    EXPECT_TRUE(b->IsUnchanged());
}
