#include <gtest/gtest.h>

#include "support/DataManagerFixture.h"

namespace {

class DataManagerInitTest : public DataManagerFixture {
protected:
    void SetUp() override {}  // each test prepares its file first
};

std::string Joined(sqlite3* db, const std::string& sql) { return QueryText(db, "SELECT group_concat(x, ',') FROM (" + sql + ")"); }

TEST_F(DataManagerInitTest, ANewFileGetsEveryTableAndTheProgramsRegistration) {
    Open();
    EXPECT_EQ(Joined(Db(), "SELECT name AS x FROM sqlite_master WHERE type = 'table' AND name != 'counter_table' "
                           "ORDER BY name"),
              "Groups,LastUsedObjects,Persons,SoftwareVersion,TestReferences,TesvalR60AstrandTests,"
              "TesvalR60CustomTests,TesvalR60HrFactor,TesvalR60ManualTests,TesvalR60PWCTests,TesvalR60Protocols,"
              "TesvalR60RampProtocols,TesvalR60RampTests,TesvalR60TestSettings,TesvalR60TestSignals,"
              "TesvalR60TestTags,TesvalR60WHOTests,TesvalR60YMCATests,TesvalZorqBouts,TesvalZorqProtocol,"
              "TesvalZorqTestSettings,TesvalZorqTests");
    struct Case { const char* table; const char* sql; };
    const Case anaerobic[] = {
        {"TesvalZorqTests",
         "CREATE TABLE TesvalZorqTests ( ID integer primary key not null, PersonID integer, Created double, Name "
         "varchar(50), Supervisor varchar(50), AdditionalInfo text, PersonWeight double, BrakeWeight integer, "
         "TestDuration integer, FlyWheelLog blob, HeartRateLog blob, Inertia integer, ProtocolID integer, "
         "SamplingMagnets integer)"},
        {"TesvalZorqBouts",
         "CREATE TABLE TesvalZorqBouts ( ExecuteNumber integer, BrakeWeight double, Duration integer, FlyWheelLog "
         "blob, HeartRateLog blob, TestID integer, Created double)"},
        {"TesvalZorqProtocol",
         "CREATE TABLE TesvalZorqProtocol ( ID integer primary key not null, Name varchar(50), Creator varchar(50), "
         "Information text, Created double, Bouts integer, WorkTime integer, RestTime integer, RestType integer, "
         "StartType integer, RPMForAutoStart integer, Inertia integer, BrakeType integer, BrakeWeights blob)"},
        {"TesvalZorqTestSettings",
         "CREATE TABLE TesvalZorqTestSettings ( PersonID integer primary key not null, SeatHeight integer, TestTime "
         "integer, BrakeWeight integer, PersonWeight double, StartFoot integer )"},
    };
    for (const auto& c : anaerobic)
        EXPECT_EQ(Text(std::string("SELECT sql FROM sqlite_master WHERE name = '") + c.table + "'"), c.sql);

    const std::string registered = "TesvalR60AstrandTests,TesvalR60CustomTests,TesvalR60ManualTests,"
                                   "TesvalR60YMCATests,TesvalR60WHOTests,TesvalR60PWCTests,TesvalR60RampTests,"
                                   "TesvalZorqTests";
    auto references = [&] {
        return Joined(Db(), "SELECT TableName AS x FROM TestReferences WHERE Software = 'Tesval R60E Software' "
                            "ORDER BY ID");
    };
    EXPECT_EQ(references(), registered);
    EXPECT_EQ(Text("SELECT Software || '|' || Version FROM SoftwareVersion"), "Tesval R60E Software|" TESVAL_VERSION_TEXT);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM SoftwareVersion WHERE Created > 0 AND LastChange = Created"), 1);
    EXPECT_EQ(m->CountAllTests(), 0);

    m->Init();
    EXPECT_EQ(references(), registered);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TestReferences") + Int("SELECT COUNT(*) FROM SoftwareVersion"), 9);
    EXPECT_TRUE(prompts.Texts().empty());
}

TEST_F(DataManagerInitTest, AnotherVersionOfTheProgramIsRecordedWithoutLosingCreated) {
    Open();
    Exec("UPDATE SoftwareVersion SET Version = '0.9.0.0', Created = 1, LastChange = 1");
    Exec("INSERT INTO SoftwareVersion VALUES ('Peer', '3.0', 2, 2)");
    m->Init();
    EXPECT_EQ(Text("SELECT Version FROM SoftwareVersion WHERE Software = 'Tesval R60E Software'"), TESVAL_VERSION_TEXT);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM SoftwareVersion WHERE Created = 1 AND LastChange > 40000"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM SoftwareVersion WHERE Version = '3.0' AND LastChange = 2"), 1);
}

TEST_F(DataManagerInitTest, ATableOfAnotherProgramIsNotRegisteredAgain) {
    {
        RawConnection raw(Path());
        raw.Exec("CREATE TABLE TestReferences ( ID integer primary key not null, Created double, Software "
                 "varchar(100), TableName varchar(100));"
                 "INSERT INTO TestReferences VALUES (1, 1, 'Peer', 'TesvalR60WHOTests')");
    }
    Open();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TestReferences"), 8);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TestReferences WHERE TableName = 'TesvalR60WHOTests'"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TestReferences WHERE Software = 'Tesval R60E Software'"), 7);
}

TEST_F(DataManagerInitTest, OlderTablesGetTheirNewColumns) {
    {
        RawConnection raw(Path());
        ASSERT_EQ(raw.Exec(
                      "CREATE TABLE Groups ( ID integer primary key not null, Name varchar(50), ContactLastName "
                      "varchar(50), ContactFirstName varchar(25), ContactPhone varchar(20), ContactEmail varchar(50), "
                      "Created double, AdditionalInfo text );"
                      "CREATE TABLE Persons ( ID integer primary key not null, LastName varchar(75), FirstName "
                      "varchar(50), StreetAddress varchar(50), PostCode varchar(50), Town varchar(50), Country "
                      "varchar(50), Phone varchar(50), EMail varchar(50), GroupID integer, Sex varchar(1), "
                      "DateOfBirth double, Height integer, Weight integer, Created double, AdditionalInfo text);"
                      "INSERT INTO Groups (ID, Name) VALUES (1, 'Club');"
                      "INSERT INTO Persons (ID, LastName, GroupID) VALUES (7, 'Lund', 1);"
                      "CREATE TABLE TesvalZorqTests ( ID integer primary key not null, PersonID integer, Created "
                      "double, Name varchar(50), Supervisor varchar(50), AdditionalInfo text, PersonWeight double, "
                      "BrakeWeight integer, TestDuration integer, FlyWheelLog blob, HeartRateLog blob, Inertia "
                      "integer);"
                      "INSERT INTO TesvalZorqTests (ID, PersonID, Created, Name) VALUES (1, 7, 45000.5, 'Old');"
                      "CREATE TABLE TesvalZorqBouts ( ExecuteNumber integer, BrakeWeight double, Duration integer, "
                      "FlyWheelLog blob, HeartRateLog blob, TestID integer);"
                      "INSERT INTO TesvalZorqBouts VALUES (0, 7.5, 30, NULL, NULL, 1);"
                      "CREATE TABLE TesvalZorqTestSettings ( PersonID integer primary key not null, SeatHeight "
                      "integer, TestTime integer, BrakeWeight integer );"
                      "INSERT INTO TesvalZorqTestSettings VALUES (7, 12, 30, 0);"
                      "CREATE TABLE TesvalR60TestSettings ( PersonID integer primary key not null, SeatHeight "
                      "integer, RPM integer);"
                      "INSERT INTO TesvalR60TestSettings VALUES (7, 44, 65);"),
                  SQLITE_OK);
    }
    Open();
    CIxoPerson* lund = m->FindPersonById(7);
    ASSERT_NE(lund, nullptr);
    auto& tests = m->GetZorqTests(lund);
    ASSERT_EQ(tests.size(), 1u);
    EXPECT_EQ(Text("SELECT SamplingMagnets || ProtocolID FROM TesvalZorqTests"), "10");
    EXPECT_EQ(tests.front().SamplingMagnets, 2692);
    EXPECT_EQ(tests.front().Protocol, nullptr);
    EXPECT_EQ(m->LoadZorqBouts(tests.front()), 1);
    ASSERT_EQ(tests.front().BoutCount(), 1u);
    EXPECT_EQ(tests.front().Bouts()[0].Created, 45000.5);

    CIxoTesvalZorqTestSettings zorq(lund);
    zorq.SetPersonWeight(99);
    ASSERT_TRUE(m->GetZorqTestSettings(zorq));
    EXPECT_EQ(zorq.PersonWeight, 0);
    EXPECT_EQ(zorq.StartFoot, 0);
    CIxoTestSettings aerobic(lund);
    aerobic.SetRampProtocolID(5);
    ASSERT_TRUE(m->GetTestSettings(&aerobic));
    EXPECT_TRUE(aerobic.Stored);
    EXPECT_EQ(aerobic.RampProtocolID, 0);
    EXPECT_TRUE(prompts.Texts().empty());
}

TEST_F(DataManagerInitTest, ProtocolListsHoldEveryStoredProtocolOnce) {
    Open();
    CIxoCustomProtocol custom;
    custom.SetName("c");
    CIxoRampProtocol ramp;
    ramp.SetName("r");
    CIxoTesvalZorqProtocol zorq;
    zorq.SetName("z");
    ASSERT_TRUE(m->AddCustomProtocol(custom));
    ASSERT_TRUE(m->AddRampProtocol(ramp));
    ASSERT_NE(m->AddZorqProtocol(zorq).ID, 0);
    m->Init();
    m->Init();
    EXPECT_EQ(m->CustomProtocols().size(), 1u);
    EXPECT_EQ(m->RampProtocols().size(), 1u);
    ASSERT_EQ(m->ZorqProtocols().size(), 1u);
    EXPECT_EQ(m->ZorqProtocols().front().Name, "z");
}

// What an Init that cannot write leaves: one message, no transaction, empty lists.
class DataManagerInitFailureTest : public DataManagerFixture {
protected:
    void ShortBusyLimit() { static_cast<CIxoDatabase_BDE*>(m->GetDatabase())->SetBusyLimit(5); }
    const std::string locked = LockedMessage(Path());  // names the file and the other program
    void ExpectFailedOnce() {
        EXPECT_EQ(prompts.Texts(), std::vector<std::string>{locked});
        EXPECT_EQ(sqlite3_get_autocommit(Db()), 1);
        EXPECT_TRUE(m->CustomProtocols().empty());
    }
};

TEST_F(DataManagerInitFailureTest, AFileLockedByAnotherProgramStopsInitAtItsFirstStatement) {
    CIxoCustomProtocol protocol;
    protocol.SetName("Steps");
    ASSERT_TRUE(m->AddCustomProtocol(protocol));
    ShortBusyLimit();
    auto peer = std::make_unique<RawConnection>(Path());
    ASSERT_EQ(peer->Exec("BEGIN EXCLUSIVE"), SQLITE_OK);

    EXPECT_FALSE(m->Init());
    ExpectFailedOnce();

    peer.reset();
    EXPECT_TRUE(m->Init());
    EXPECT_EQ(m->CustomProtocols().size(), 1u);
    EXPECT_EQ(prompts.Count(), 1u);
}

TEST_F(DataManagerInitFailureTest, AnEndTransactionThatFailsRollsBackAndFailsInit) {
    ASSERT_EQ(Exec("DELETE FROM TestReferences"), SQLITE_OK);
    ShortBusyLimit();
    // Another program reading for longer than the busy limit keeps the commit out.
    RawConnection reader(Path());
    ASSERT_EQ(reader.Exec("BEGIN; SELECT count(*) FROM Groups;"), SQLITE_OK);

    EXPECT_FALSE(m->Init());
    ExpectFailedOnce();
    ASSERT_EQ(reader.Exec("COMMIT"), SQLITE_OK);
    EXPECT_EQ(reader.Int("SELECT COUNT(*) FROM TestReferences"), 0);
    EXPECT_EQ(reader.Exec("INSERT INTO Groups (ID, Name) VALUES (99, 'peer')"), SQLITE_OK);

    EXPECT_TRUE(m->Init());
    EXPECT_EQ(reader.Int("SELECT COUNT(*) FROM TestReferences"), 8);
}

// Each thing an open adds to a file that lacks it makes the open take the
// write lock first; a file that lacks nothing is read in a plain transaction.
TEST_F(DataManagerInitTest, TheOpenTakesTheWriteLockExactlyWhenTheFileLacksSomething) {
    Open();
    m.reset();
    const std::vector<std::pair<const char*, const char*>> olderFiles = {
        {"nothing lacking", ""},
        {"an index", "DROP INDEX ix_TesvalZorqTests_PersonCreated"},
        {"a column an upgrade adds", "ALTER TABLE TesvalZorqBouts DROP COLUMN Created"},
        {"a table", "DROP TABLE TesvalR60TestSignals"},
        {"the change counter's table", "DROP TABLE counter_table"},
        {"the persons' table", "DROP TABLE Persons"},
        {"another version's registration", "UPDATE SoftwareVersion SET Version = '0.9'"},
        {"the registration of one test table",
         "DELETE FROM TestReferences WHERE TableName = 'TesvalZorqTests'"},
        // Loading the groups stores it, which another program's writing refuses inside a read transaction.
        {"the recycle bin", "DELETE FROM Groups WHERE ContactFirstName = '[RecycleBin]'"},
    };
    for (const auto& [lacking, change] : olderFiles) {
        SCOPED_TRACE(lacking);
        {
            RawConnection raw(Path());
            ASSERT_EQ(raw.Exec(change), SQLITE_OK);
        }
        auto db = OpenDatabase(Path(), prompts);
        ASSERT_TRUE(CIxoBDataManager::BeginOpenTransaction(*db));
        EXPECT_EQ(sqlite3_txn_state(db->GetHandle(), "main"), *change ? SQLITE_TXN_WRITE : SQLITE_TXN_READ);
        ASSERT_EQ(ExecSql(db->GetHandle(), "COMMIT"), SQLITE_OK);
        // Made whole again for the next case, and then lacking nothing.
        m = std::make_unique<CIxoBDataManager>(std::move(db));
        ASSERT_TRUE(CIxoBDataManager::BeginOpenTransaction(*m->GetDatabase()));
        EXPECT_EQ(sqlite3_txn_state(Db(), "main"), SQLITE_TXN_READ);
        ASSERT_EQ(Exec("COMMIT"), SQLITE_OK);
        m.reset();
    }
    EXPECT_TRUE(prompts.Texts().empty());
}

// Another program's read transaction, or its write lock, does not hold up an
// open that only reads the file: the open never waits. An open that has to
// add something (here an index an older file lacks) takes the write lock as
// before, and so meets the other program. The busy handler counts each wait
// and gives up at once, so a wait shows as a failed open, never as time.
TEST_F(DataManagerInitTest, AnOpenThatChangesNothingNeverWaitsForAnotherProgram) {
    const std::string locked = LockedMessage(Path());
    Open();
    const int lund = AddPerson(AddGroup("Club"), "Lund")->ID;
    for (const char* peerLock : {"BEGIN; SELECT count(*) FROM Persons;", "BEGIN IMMEDIATE"})
        for (const bool lacksIndex : {false, true}) {
            SCOPED_TRACE(std::string(peerLock) + (lacksIndex ? " lacking an index" : " as left"));
            m.reset();
            prompts.Clear();
            RawConnection peer(Path());
            if (lacksIndex) {
                ASSERT_EQ(peer.Exec("DROP INDEX ix_Persons_GroupID"), SQLITE_OK);
            }
            ASSERT_EQ(peer.Exec(peerLock), SQLITE_OK);

            auto db = OpenDatabase(Path(), prompts);
            int waits = 0;
            sqlite3_busy_handler(
                db->GetHandle(),
                [](void* n, int) {
                    ++*static_cast<int*>(n);
                    return 0;
                },
                &waits);
            m = std::make_unique<CIxoBDataManager>(std::move(db));
            const bool initAgain = m->Init();
            const long long indexes =
                peer.Int("SELECT COUNT(*) FROM sqlite_master WHERE name = 'ix_Persons_GroupID'");
            ASSERT_EQ(peer.Exec("ROLLBACK"), SQLITE_OK);

            EXPECT_EQ(sqlite3_get_autocommit(Db()), 1);
            if (lacksIndex) {
                EXPECT_GE(waits, 1);
                EXPECT_FALSE(initAgain);
                EXPECT_EQ(indexes, 0);
                EXPECT_EQ(prompts.Texts().front(), locked);
                EXPECT_TRUE(m->Init());  // the other program is done
                EXPECT_EQ(Int("SELECT COUNT(*) FROM sqlite_master WHERE name = 'ix_Persons_GroupID'"), 1);
            } else {
                EXPECT_EQ(waits, 0);
                EXPECT_TRUE(initAgain);
                EXPECT_EQ(indexes, 1);
                EXPECT_TRUE(prompts.Texts().empty());
                EXPECT_NE(m->FindPersonById(lund), nullptr);
            }
        }
}

TEST_F(DataManagerInitTest, InitInsideACallersTransactionLeavesItOpen) {
    Open();
    ASSERT_EQ(m->BeginTransaction(), SQLITE_OK);
    Exec("INSERT INTO Groups (ID, Name) VALUES (77, 'Pending')");
    m->Init();
    ASSERT_EQ(Exec("ROLLBACK"), SQLITE_OK);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Groups WHERE ID = 77"), 0);
}

}  // namespace
