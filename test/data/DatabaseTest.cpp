/*
 * Runs the database class against real files in a temporary folder, covering ids, the change
 * counter, opening, lock waits, maintenance and attached files. The other program is played by a
 * second connection on the same thread, so a lock ends either before the blocked statement starts
 * or from a callback that the wait itself calls. For the change counter, triggers raise a number
 * stored in the file, and each connection tells its own changes from those of others by it. Time
 * limits are set far from the expected duration, so that a loaded machine does not fail a test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "config/TextCtrl.h"
#include "data/CtrlStatement.h"
#include "data/IxoDatabase_BDE.h"
#include "data/LockWait.h"
#include "support/RecordingPrompts.h"
#include "support/SqliteTestFile.h"
#include "support/TempDir.h"

namespace {

// The tests create their tables themselves, because opening a new file makes none: Groups is still
// reported missing right after the open.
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

// Gives each test its own folder and a recorder in place of message boxes. A test opens as many
// databases on the folder's files as it needs.
class DatabaseTest : public ::testing::Test {
protected:
    // Every call makes a new object with its own connection, so two calls with the same name stand
    // for two programs on one file. The open is checked with EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    std::unique_ptr<CIxoDatabase_BDE> OpenDb(const std::string& file = "ixo.s3db") {
        auto db = std::make_unique<CIxoDatabase_BDE>("Ixo Database v.3.0", prompts);
        EXPECT_TRUE(db->Open(dir.File(file)));
        return db;
    }
    // A failing ASSERT leaves this helper only. The calling test is marked as failed but goes on
    // with its next line.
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

    // An empty table starts at 1, and the name is matched without regard to case. With 41 as the
    // only ID the next is 42 and not 2, so the result follows the IDs and not the number of rows.
    // A table that does not exist gives 0.
    EXPECT_EQ(db->GetNextId("Groups"), 1);
    EXPECT_EQ(db->GetNextId("GROUPS"), 1);
    Exec(*db, "INSERT INTO Groups (ID, Name) VALUES (41, 'x')");
    EXPECT_EQ(db->GetNextId("Groups"), 42);
    EXPECT_EQ(db->GetNextId("NoSuchTable"), 0);

    // Counts from here on, so that the loop can prove the odd names are turned away before any SQL
    // runs, not merely that SQLite rejects the result.
    StatementCounter statements(db->GetHandle());
    for (const char* name : {"Groups g", "Groups; DROP TABLE Groups", "", "Gr\"oups"}) {
        EXPECT_EQ(db->GetNextId(name), 0) << name;
        EXPECT_EQ(db->InstallChangeCounter(name), -1) << name;
    }
    // Read before the next call can add a statement of its own. The missing counter_table then
    // shows that no refused install created it.
    EXPECT_EQ(statements.Count(), 0);
    EXPECT_EQ(db->IsTableMissing("counter_table"), 1);
}

// Two programs on one file, each with its own connection and triggers.
class TwoConnectionsTest : public DatabaseTest {
protected:
    // The tables come first because a trigger can only be made on an existing table. Both
    // connections must end level with the file, or a later report could stem from the setup. That
    // a is still level after b's install shows that installing is not taken for another program's
    // change.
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

    // Members of the derived class are destroyed before those of the base, so both connections
    // close while the folder and the recorder handed to them still exist.
    std::unique_ptr<CIxoDatabase_BDE> a, b;
};

TEST_F(TwoConnectionsTest, OwnChangesAreQuietAndOthersAreReportedOnce) {
    InsertPerson(*a, 1);
    EXPECT_TRUE(a->IsUnchanged());
    // The first call reports the change and takes the file's count as known, which is why the same
    // question is answered with true right after it.
    EXPECT_FALSE(b->IsUnchanged());
    EXPECT_TRUE(b->IsUnchanged());

    // An insert and a delete leave the table as it was, yet both are counted, so the other
    // connection still hears of a change.
    InsertPerson(*b, 2);
    Exec(*b, "DELETE FROM Persons WHERE ID = 2");
    EXPECT_TRUE(b->IsUnchanged());
    EXPECT_FALSE(a->IsUnchanged());
    EXPECT_TRUE(a->IsUnchanged());
}

TEST_F(TwoConnectionsTest, EveryChangedRowRaisesTheCounterOnce) {
    for (int id : {1, 2, 3}) InsertPerson(*a, id);
    int before = Counter(*a);
    // The statement has no WHERE and touches three rows. If the counter stood at 3 it is 6
    // afterwards: it counts rows, not statements.
    Exec(*a, "UPDATE Persons SET FirstName = 'y'");
    EXPECT_EQ(Counter(*a), before + 3);

    EXPECT_EQ(a->InstallChangeCounter("Persons"), -1);  // already installed on this connection
    before = Counter(*a);
    // One row must add exactly 1. A second set of triggers from the repeated install, or b's
    // triggers firing for a's insert, would make it more.
    InsertPerson(*a, 4);
    EXPECT_EQ(Counter(*a), before + 1);
    EXPECT_TRUE(a->IsUnchanged());
}

TEST_F(TwoConnectionsTest, RampProtocolChangesCountAsOwnChanges) {
    // Only a installs the counter on this table. b notices the changes all the same, since the
    // number is kept in the shared file and not per table.
    ASSERT_EQ(a->InstallChangeCounter("TesvalR60RampProtocols"), 0);
    Exec(*a, "INSERT INTO TesvalR60RampProtocols (ID, Name) VALUES (1, 'r')");
    Exec(*a, "UPDATE TesvalR60RampProtocols SET Name = 's'");
    EXPECT_TRUE(a->IsUnchanged());
    EXPECT_FALSE(b->IsUnchanged());
}

TEST_F(TwoConnectionsTest, AnotherObjectOnAnotherFileLeavesTheCountAlone) {
    {
        // The file gets a counter of 5 in advance, so that a third object starts from another
        // count than a and b. The block closes the raw connection before the file is opened again.
        RawConnection other(dir.File("other.s3db"));
        other.Exec("CREATE TABLE counter_table(n INTEGER);INSERT INTO counter_table VALUES(5);");
    }
    auto c = OpenDb("other.s3db");
    // If the objects shared one remembered count, a's insert would disturb c, or c's 5 would
    // disturb a.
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
    // One file already holds a count of 7 and the other has no counter table yet. Neither may look
    // changed by another program right after the open, and the second call shows that the first
    // did not upset that.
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
    // Left open on purpose: the next Open has to give up this connection together with its lock,
    // or the raw insert below could not succeed.
    Exec(*db, "BEGIN EXCLUSIVE");

    ASSERT_TRUE(db->Open(dir.File("second.s3db")));
    EXPECT_EQ(db->GetPath(), dir.File("second.s3db"));
    EXPECT_EQ(db->IsTableMissing("Groups"), 1);
    RawConnection first(dir.File("first.s3db"));
    EXPECT_EQ(first.Exec("INSERT INTO Groups (ID) VALUES (1)"), SQLITE_OK);  // its lock went with its connection

    // The second call shows that closing a closed database does no harm. Afterwards the handle is
    // null and the version is empty.
    db->Close();
    db->Close();
    EXPECT_EQ(db->GetHandle(), nullptr);
    EXPECT_EQ(db->GetVersionText(), std::nullopt);

    // A failed open leaves no handle but keeps the path that was tried, so that the path can still
    // be named.
    EXPECT_FALSE(db->OpenPath(dir.File("no-such-folder/ixo.s3db")));
    EXPECT_EQ(db->GetHandle(), nullptr);
    EXPECT_EQ(db->GetPath(), dir.File("no-such-folder/ixo.s3db"));
}

TEST_F(DatabaseTest, AFileThatIsNoDatabaseOpensAndItsFirstStatementFails) {
    // SQLite looks at a file's header only when the first statement needs it. That is why 4096
    // bytes of text open without complaint and fail later.
    WriteFileBytes(dir.File("notes.txt"), std::string(4096, 'x'));
    auto db = OpenDb("notes.txt");
    EXPECT_NE(db->GetHandle(), nullptr);
    // -1 means the question could not be answered, apart from 1 for missing and 0 for present.
    // This call shows no message of its own, as the next line checks.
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
    // One message comes from CheckIntegrity and one from GetUserVersion, both with the same text.
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{noDatabase, noDatabase}));
}

TEST_F(DatabaseTest, BusyHandlerGivesUpAfterItsLimit) {
    // The default applies without any file being opened.
    EXPECT_EQ(CIxoDatabase_BDE("x").BusyLimit(), 120000);

    auto db = OpenDb();
    db->SetBusyLimit(50);
    Exec(*db, kCreateGroups);
    ASSERT_EQ(db->GetNextId("Groups"), 1);

    RawConnection other(dir.File("ixo.s3db"));
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    const auto start = std::chrono::steady_clock::now();
    // This same thread holds the exclusive lock, so it cannot end while the insert waits. Only the
    // limit brings the statement back.
    const int rc = ExecSql(db->GetHandle(), "INSERT INTO Groups (ID) VALUES (1)");
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(rc, SQLITE_BUSY);
    // With a limit of 50 the wait must go past the limit, not just reach it.
    EXPECT_GE(waited, std::chrono::milliseconds(51));
    // Far below the default limit, far above what any load makes of 50 ms.
    EXPECT_LT(waited, std::chrono::seconds(60));
    // A locked file gives -1, while 0 is kept for a table that does not exist. Once the lock is
    // gone the same call returns 1 again.
    EXPECT_EQ(db->GetNextId("Groups"), -1);

    other.Exec("ROLLBACK");
    EXPECT_EQ(db->GetNextId("Groups"), 1);
}

// Another program holds the file (a second copy importing a large set) longer
// than the busy limit. Guards against hangs, with the lock ended from the wait's
// own notice, not timings.
TEST_F(DatabaseTest, AViewWaitsForAnotherProgramsLockOnceAndAgainOnceTheFileWasSeenFree) {
    ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    auto db = OpenDb();
    Exec(*db, kCreateGroups);
    std::vector<std::string> seen;  // the lock waits shown and the boxes, in order
    // Both callbacks write into the same list, so the order of the wait's start, its end and the
    // box can be compared in one go.
    prompts.onLockWait = [&](bool began) { seen.push_back(began ? "wait" : "end"); };
    prompts.onShown = [&](const std::string& text) { seen.push_back("box: " + text); };
    const std::string readBox =
        "box: " + DatabaseInUseForReadingText(dir.File("ixo.s3db"), "database is locked");
    // Marks its read as a view's and watches for a stop by the lock while it runs. Both objects
    // must exist before the statement is prepared, because preparing can already meet the lock.
    // Stopped is asked while the check is still alive.
    const auto viewRead = [&]() -> std::string {
        const CaIxoDatabase::ViewRead reading(db.get());
        const CaIxoDatabase::LockStopCheck lock(db.get());
        CtrlStatement count(*db, "SELECT COUNT(*) FROM Groups");
        if (count.Prepared() && count.HasRow()) return "read";
        return lock.Stopped() ? "stopped by the lock" : "failed";
    };
    // Measured against the limit of 20000 set below: a read that waited again would take far
    // longer than these two seconds.
    const std::chrono::milliseconds aTenthOfTheWait(2000);

    RawConnection other(dir.File("ixo.s3db"));
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    // Past the moment a wait is shown, short of the default limit: it is shown,
    // and ends at the give-up, before the read's one box.
    db->SetBusyLimit(lock_wait::kShownAfterRetries + 50);
    // This give-up under the full limit is what turns ViewReadsWait to false. From then on view
    // reads return at once, until a statement has got through.
    EXPECT_EQ(viewRead(), "stopped by the lock");
    EXPECT_EQ(seen, (std::vector<std::string>{"wait", "end", readBox}));
    EXPECT_FALSE(db->ViewReadsWait());

    seen.clear();
    db->SetBusyLimit(20000);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(viewRead(), "stopped by the lock");
    EXPECT_LT(std::chrono::steady_clock::now() - start, aTenthOfTheWait);
    EXPECT_EQ(seen, std::vector<std::string>{}) << "no second wait, no box of its own";
    // The poll does not read the counter through the lock: that is no sign of a free file.
    EXPECT_TRUE(db->IsUnchanged());
    EXPECT_FALSE(db->ViewReadsWait());
    EXPECT_EQ(db->BusyLimit(), 20000);

    // A write still waits, shown, until the other program lets go.
    prompts.onLockWait = [&](bool began) {
        seen.push_back(began ? "wait" : "end");
        // The insert blocks this thread, so the lock can only be released from inside the notice.
        // Without this commit the wait would run to its limit and the write would fail.
        if (began) other.Exec("COMMIT");
    };
    {
        CtrlStatement insert(*db, "INSERT INTO Groups (ID) VALUES (1)");
        EXPECT_TRUE(insert.Write());
        EXPECT_EQ(seen, (std::vector<std::string>{"wait", "end"})) << "ended where the statement returned";
    }
    // It got through: the next lock is waited for again, by a view read too.
    EXPECT_TRUE(db->ViewReadsWait());
    seen.clear();
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    prompts.onLockWait = [&](bool began) {
        seen.push_back(began ? "wait" : "end");
        if (began) other.Exec("ROLLBACK");
    };
    EXPECT_EQ(viewRead(), "read");
    EXPECT_EQ(seen, (std::vector<std::string>{"wait", "end"}));
}

// A view read that gives up under a lowered limit (the start's tries, the poll,
// the probe) gave up early on purpose: view reads go on waiting.
TEST_F(DatabaseTest, AViewReadGivingUpUnderALoweredLimitLeavesViewReadsWaiting) {
    auto db = OpenDb();
    Exec(*db, kCreateGroups);
    RawConnection other(dir.File("ixo.s3db"));
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    {
        // Holds the limit at 10 for this block. The same give-up under the object's own limit
        // makes ViewReadsWait false, as the test above shows; here it has to stay true.
        const CIxoDatabase_BDE::BusyLimitAtMost lowered(*db, 10);
        const CaIxoDatabase::ViewRead reading(db.get());
        const CaIxoDatabase::LockStopCheck lock(db.get());
        CtrlStatement count(*db, "SELECT COUNT(*) FROM Groups");
        EXPECT_FALSE(count.Prepared() && count.HasRow());
        EXPECT_TRUE(lock.Stopped());
    }
    EXPECT_TRUE(db->ViewReadsWait());
    EXPECT_EQ(prompts.Count(), 1u) << "the read that gave up tells it";
}

// What the program runs beside a command (its poll, its bookkeeping) is no
// stop of the command's reads; every read the command runs is, marked as a
// view's or not. A wait given up before the moment it is shown shows none.
TEST_F(DatabaseTest, AGiveUpIsAStopOfTheCommandUnlessTheProgramRanItBesideIt) {
    auto db = OpenDb();
    Exec(*db, kCreateGroups);
    struct Row {
        const char* what;
        std::function<void()> run;
        // Whether a LockStopCheck around the call should count its give-up as a stop of the
        // command.
        bool stopsTheCommand;
    };
    // All four actions run into the same lock and give up, so the rows differ only in how the
    // program marks the work. The plain read has no ViewRead and still counts as a stop.
    const std::vector<Row> rows = {
        {"a read of the command", [&] { CtrlStatement(*db, "SELECT COUNT(*) FROM Groups").HasRow(); }, true},
        {"a write of the command", [&] { CtrlStatement(*db, "INSERT INTO Groups (ID) VALUES (1)").Write(); }, true},
        {"the change poll", [&] { db->IsUnchanged(); }, false},
        {"a bookkeeping write",
         [&] {
             // Named so that it lives until the write below has ended. An unnamed temporary would
             // be gone before the statement runs.
             const CaIxoDatabase::BookkeepingWrites entry(*db);
             CtrlStatement(*db, "INSERT INTO Groups (ID) VALUES (1)").Write();
         },
         false},
    };
    RawConnection other(dir.File("ixo.s3db"));
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    // Fifty below the point at which a wait is shown, so every row gives up first and the recorder
    // counts no wait at all.
    db->SetBusyLimit(lock_wait::kShownAfterRetries - 50);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Made anew for each row, so that a stop seen in one row does not carry over to the next.
        const CaIxoDatabase::LockStopCheck command(db.get());
        row.run();
        EXPECT_EQ(command.Stopped(), row.stopsTheCommand);
    }
    EXPECT_EQ(prompts.LockWaitsBegun(), 0);
    // No row marks its read with ViewRead, so these give-ups do not stop later view reads from
    // waiting.
    EXPECT_TRUE(db->ViewReadsWait());
}

// A hang guard: the open's write probe would wait the whole busy limit behind another program's write
// lock, which lets every read through.
TEST_F(DatabaseTest, AnotherProgramsWriteLockNeitherHoldsTheOpenUpNorMakesTheFileReadOnly) {
    // The unnamed database lives until the end of this statement. Its connection is closed before
    // the other program takes the lock.
    Exec(*OpenDb(), kCreateGroups);
    RawConnection other(dir.File("ixo.s3db"));
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; INSERT INTO Groups (ID) VALUES (1)"), SQLITE_OK);

    CIxoDatabase_BDE db("Ixo Database v.3.0", prompts);
    // Set before Open so that the open itself runs under it: waiting it out would take about 20
    // seconds, against the 2 allowed below. The check after the open shows that the limit is still
    // 20000.
    db.SetBusyLimit(20000);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(db.Open(dir.File("ixo.s3db")));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(db.IsReadOnly());
    EXPECT_EQ(db.BusyLimit(), 20000);

    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    // The write goes through once the lock is gone, which proves that the connection was really
    // opened for writing.
    Exec(db, "INSERT INTO Groups (ID) VALUES (2)");
}

TEST_F(DatabaseTest, MaintenanceNeedsAnOpenFile) {
    auto db = OpenDb();
    // The text put in beforehand shows that the result is appended and not written over: "before"
    // stays, and "ok" follows on its own line.
    std::string report = "before\n";
    EXPECT_TRUE(db->CheckIntegrity(report));
    EXPECT_EQ(report, "before\nok\n");
    EXPECT_EQ(db->GetUserVersion(), "0");
    EXPECT_TRUE(db->Vacuum());

    // Without an open file every call fails quietly: the report stays empty and no message is
    // shown.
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
    // The apostrophe would end a quoted SQL text early, so the attach works only if the name is
    // bound as a value.
    const std::string other = dir.File("o'brien.s3db");
    ASSERT_TRUE(db->Attach(other, "other"));
    Exec(*db, "CREATE TABLE other.Extra (x integer)");
    EXPECT_TRUE(db->Detach("other"));
    // A separate connection reads the file after the detach, which shows that the table went into
    // the attached file and not into the main one.
    EXPECT_EQ(RawConnection(other).Int("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Extra'"), 1);

    // An alias cannot be bound like the file name, so odd ones have to be refused before a
    // statement is run. The count of 0 and the surviving table confirm it.
    StatementCounter statements(db->GetHandle());
    EXPECT_FALSE(db->Attach(other, "x; DROP TABLE Groups"));
    EXPECT_FALSE(db->Detach("x; DROP TABLE Groups"));
    EXPECT_EQ(statements.Count(), 0);
    EXPECT_EQ(db->IsTableMissing("Groups"), 0);
    EXPECT_FALSE(db->Detach("other"));  // no longer attached
}

}  // namespace

TEST_F(TwoConnectionsTest, ACounterAtTheEndOfIntWrapsAsTheStoredIntegerDoes) {
    // Writes the counter directly and not through a's triggers, so even a takes it for a foreign
    // change. The two checks below bring both connections level at 2147483647.
    Exec(*a, "UPDATE counter_table SET n = 2147483647");
    EXPECT_FALSE(a->IsUnchanged());
    EXPECT_FALSE(b->IsUnchanged());
    // The stored number becomes 2147483648, which reads as -2147483648 in a 32-bit int. The count
    // a keeps of its own changes must wrap the same way, or a would report its own insert as
    // another program's.
    InsertPerson(*a, 1);  // the file's counter passes int's end
    EXPECT_TRUE(a->IsUnchanged());
    EXPECT_FALSE(b->IsUnchanged());
    EXPECT_TRUE(b->IsUnchanged());
}
