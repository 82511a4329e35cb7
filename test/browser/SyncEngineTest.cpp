#include "browser/SyncEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "browser/SyncFixture.h"
#include "data/DatabaseErrorText.h"
#include "support/OtherProgramsLock.h"
#include "support/RefusedReads.h"
#include "support/WriteRefusals.h"

namespace {

using sync_fixture::Contents;
using sync_fixture::Day;
using sync_fixture::RowCounts;

class SyncEngineTest : public sync_fixture::SyncFixture {
protected:
    // An empty file in place of the one a manages.
    void RenewA() {
        a.reset();
        std::filesystem::remove(dir.File("a.s3db"));
        a = Open("a.s3db");
    }
    static CIxoPerson* FindMember(CIxoBDataManager& m, const std::string& lastName) {
        for (CIxoGroup* g = m.FirstGroup(); g; g = m.NextGroup())
            for (CIxoPerson& p : g->Members)
                if (p.LastName == lastName) return &p;
        return nullptr;
    }
    // Import, then Export, with the target (b) read again after each, as the dialog does.
    void Synchronize() {
        SyncEngine(*b, *a).Run();
        b->Reload();
        SyncEngine(*a, *b).Run();
        b->Reload();
    }
};

TEST_F(SyncEngineTest, ExportIntoANewFileCarriesEverythingAndImportFromItAddsNothing) {
    FillWithEveryKind(*a);
    ASSERT_NE(b->GetRecycleBinGroup(), nullptr);
    const auto before = RowCounts(Db(*a));

    SyncEngine(*b, *a).Run();
    EXPECT_EQ(RowCounts(Db(*a)), before);

    const double start = DateTime::Now();
    SyncEngine(*a, *b).Run();
    const double end = DateTime::Now();
    b->Reload();
    EXPECT_EQ(Contents(*b).lines, Contents(*a).lines);
    for (CIxoGroup* g = b->FirstGroup(); g; g = b->NextGroup()) {
        if (g->IsRecycleBin()) continue;
        EXPECT_GE(g->Created, start) << g->Name;
        EXPECT_LE(g->Created, end) << g->Name;
        for (const CIxoPerson& p : g->Members) EXPECT_GE(p.Created, start) << p.LastName;
    }
    EXPECT_EQ(QueryInt(Db(*b), "SELECT COUNT(*) FROM Groups"), 3);
    EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
}

TEST_F(SyncEngineTest, SynchronizingTwiceAddsNothingTheSecondTime) {
    FillWithEveryKind(*a);
    CIxoGroup* own = AddGroup(*b, "Own");
    AddAstrand(*b, AddPerson(*b, own, "Moe"), Day(15));

    Synchronize();
    const auto countsA = RowCounts(Db(*a));
    const auto countsB = RowCounts(Db(*b));
    EXPECT_EQ(countsA.at("Persons"), 4);
    EXPECT_EQ(countsB.at("Persons"), 4);
    Synchronize();
    EXPECT_EQ(RowCounts(Db(*a)), countsA);
    EXPECT_EQ(RowCounts(Db(*b)), countsB);
    a->Reload();
    EXPECT_EQ(Contents(*a).lines, Contents(*b).lines);
}

TEST_F(SyncEngineTest, RecordsAreTheSameByTheIdentityRulesOnly) {
    CIxoGroup* clubA = AddGroup(*a, "Club");
    CIxoPerson* evaA = AddPerson(*a, clubA, "Lund");
    evaA->SetTown("Oslo");
    evaA->SetWeight(60000);
    ASSERT_TRUE(a->UpdatePerson(evaA));
    AddAstrand(*a, evaA, Day(3), "Sue");
    // Equal once trimmed, with the same sex and birth day: one person of b.
    CIxoPerson* twin = AddPerson(*a, clubA, " Lund ");
    AddAstrand(*a, twin, Day(4));
    CIxoGroup* renamedA = AddGroup(*a, "Runners");
    AddPerson(*a, renamedA, "Berg", "Tom", "M");

    CIxoGroup* clubB = AddGroup(*b, "Club");
    CIxoPerson* evaB = AddPerson(*b, clubB, "Lund");
    evaB->SetTown("Bergen");
    evaB->SetWeight(65000);
    ASSERT_TRUE(b->UpdatePerson(evaB));
    AddAstrand(*b, evaB, Day(3), "Max");  // the same test with another supervisor
    AddPerson(*b, AddGroup(*b, "Runners 2"), "Berg", "Tom", "M");

    SyncEngine(*a, *b).Run();
    b->Reload();
    sqlite3* db = Db(*b);
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM Persons WHERE LastName LIKE '%Lund%'"), 1);
    EXPECT_EQ(QueryText(db, "SELECT Town FROM Persons WHERE LastName = 'Lund'"), "Bergen");
    EXPECT_EQ(QueryInt(db, "SELECT Weight FROM Persons WHERE LastName = 'Lund'"), 65000);
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM TesvalR60AstrandTests t JOIN Persons p ON p.ID = t.PersonID "
                           "WHERE p.LastName = 'Lund'"),
              3);
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM TesvalR60AstrandTests WHERE Supervisor = 'Sue'"), 2);
    // The renamed group is not the same group: it comes again, with its person.
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM Groups WHERE Name = 'Runners'"), 1);
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM Persons WHERE LastName = 'Berg'"), 2);
}

TEST_F(SyncEngineTest, TestsFollowTheirOwnPersonAndTheSourceKeepsItsIds) {
    CIxoGroup* clubB = AddGroup(*b, "Club");
    AddPerson(*b, clubB, "Berg", "Tom", "M");
    AddPerson(*b, clubB, "Lund");
    CIxoGroup* clubA = AddGroup(*a, "Club");
    CIxoPerson* evaA = AddPerson(*a, clubA, "Lund");
    CIxoPerson* tomA = AddPerson(*a, clubA, "Berg", "Tom", "M");
    const int evaId = evaA->ID, tomId = tomA->ID;
    AddAstrand(*a, evaA, Day(3), "Eva's");
    AddAstrand(*a, tomA, Day(4), "Tom's");
    CIxoCustomProtocol gone;
    gone.SetName("Gone");
    ASSERT_TRUE(a->AddCustomProtocol(gone));
    CIxoCustom custom(tomA);
    custom.SetCreated(Day(5));
    custom.SetProtocol(&a->CustomProtocols().back());
    ASSERT_TRUE(a->AddCustomTest(&custom, false));
    ASSERT_EQ(ExecSql(Db(*a), "DELETE FROM TesvalR60Protocols"), SQLITE_OK);
    a = Open("a.s3db");  // nothing of a has been read yet

    SyncEngine(*a, *b).Run();
    b = Open("b.s3db");
    const auto supervisorsOf = [&](const std::string& lastName) {
        std::vector<std::string> supervisors;
        for (CIxoGroup* g = b->FirstGroup(); g; g = b->NextGroup())
            for (CIxoPerson& p : g->Members)
                if (p.LastName == lastName)
                    for (const CIxoAstrand& t : b->GetAstrandTests(&p)) supervisors.push_back(t.Supervisor);
        return supervisors;
    };
    EXPECT_EQ(supervisorsOf("Lund"), std::vector<std::string>{"Eva's"});
    EXPECT_EQ(supervisorsOf("Berg"), std::vector<std::string>{"Tom's"});
    EXPECT_EQ(QueryInt(Db(*b), "SELECT COUNT(*) FROM TesvalR60CustomTests WHERE ProtocolID IS NULL"), 1);

    EXPECT_EQ(QueryInt(Db(*a), "SELECT ID FROM Persons WHERE LastName = 'Lund'"), evaId);
    ASSERT_NE(a->FindPersonById(evaId), nullptr);
    EXPECT_EQ(a->FindPersonById(evaId)->LastName, "Lund");
    EXPECT_EQ(a->FindPersonById(tomId)->LastName, "Berg");
    EXPECT_EQ(a->GetAstrandTests(a->FindPersonById(evaId)).front().Supervisor, "Eva's");
}

TEST_F(SyncEngineTest, EveryGroupAndTheBinAreVisitedAndOnlyMissingSettingsAreCopied) {
    FillWithEveryKind(*a);
    CIxoPerson* zed = AddPerson(*a, AddGroup(*a, "zz"), "Zed");
    CIxoPerson binned(a->GetRecycleBinGroup());
    binned.SetLastName("Old");
    ASSERT_NE(a->AddPerson(binned), nullptr);
    CIxoTestSettings zedSettings(zed);
    zedSettings.SetSeatHeight(33);
    ASSERT_TRUE(a->AddTestSettings(&zedSettings));
    a = Open("a.s3db");  // groups by name: the bin stands before "zz"
    // Tom has settings of his own in b, Eva none.
    CIxoPerson* tomB = AddPerson(*b, AddGroup(*b, "Club"), "Berg", "Tom", "M");
    CIxoTestSettings tomSettings(tomB);
    tomSettings.SetSeatHeight(50);
    ASSERT_TRUE(b->AddTestSettings(&tomSettings));
    CIxoTestSettings tomInA(a->FindPersonById(2));
    tomInA.SetSeatHeight(45);
    ASSERT_TRUE(a->AddTestSettings(&tomInA));

    std::vector<std::string> progress;
    SyncEngine::Hooks hooks;
    hooks.progress = [&](const std::string& text) { progress.push_back(text); };
    SyncEngine(*a, *b, hooks).Run();
    b->Reload();

    sqlite3* db = Db(*b);
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM Persons WHERE LastName = 'Zed'"), 1);
    EXPECT_EQ(QueryInt(db, "SELECT g.ContactFirstName = '[RecycleBin]' FROM Persons p JOIN Groups g "
                           "ON g.ID = p.GroupID WHERE p.LastName = 'Old'"),
              1);
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM Groups WHERE ContactFirstName = '[RecycleBin]'"), 1);
    const std::string seatOf = "SELECT s.SeatHeight FROM TesvalR60TestSettings s JOIN Persons p ON p.ID = "
                               "s.PersonID WHERE p.LastName = ";
    EXPECT_EQ(QueryInt(db, seatOf + "'Berg'"), 50);
    EXPECT_EQ(QueryInt(db, seatOf + "'Lund'"), 40);
    EXPECT_EQ(QueryInt(db, seatOf + "'Zed'"), 33);
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM TesvalR60TestSettings"), 3);
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM TesvalZorqTestSettings"), 1);
    // Eva's ramp protocol is b's own copy of it.
    EXPECT_EQ(QueryText(db, "SELECT r.Name FROM TesvalR60TestSettings s JOIN Persons p ON p.ID = s.PersonID "
                            "JOIN TesvalR60RampProtocols r ON r.ID = s.RampProtocolID WHERE p.LastName = 'Lund'"),
              "Ramp 25");

    // By name: Club (Tom, Eva), Team (Ann), the bin (Old), zz (Zed).
    const std::vector<std::string> expected{"Protocols, signals and tags...",
                                            "Group 1 of 4, person 1 of 2",
                                            "Group 1 of 4, person 2 of 2",
                                            "Group 2 of 4, person 1 of 1",
                                            "Group 3 of 4, person 1 of 1",
                                            "Group 4 of 4, person 1 of 1"};
    EXPECT_EQ(progress, expected);
}

TEST_F(SyncEngineTest, AFailureLeavesTheDestinationAsItWasAndItsConnectionOutsideATransaction) {
    FillWithEveryKind(*a);
    AddPerson(*b, AddGroup(*b, "Own"), "Moe");
    const auto before = RowCounts(Db(*b));
    const int generationA = a->LoadGeneration(), generationB = b->LoadGeneration();

    SyncEngine::Hooks hooks;
    int persons = 0;
    hooks.yield = [&] {
        if (++persons == 3) throw std::runtime_error("injected");
    };
    EXPECT_THROW(SyncEngine(*a, *b, hooks).Run(), std::runtime_error);
    EXPECT_EQ(persons, 3);
    EXPECT_EQ(RowCounts(Db(*b)), before);
    EXPECT_NE(sqlite3_get_autocommit(Db(*b)), 0);
    EXPECT_GT(a->LoadGeneration(), generationA);
    EXPECT_GT(b->LoadGeneration(), generationB);

    SyncEngine(*a, *b).Run();
    EXPECT_EQ(RowCounts(Db(*b)).at("Persons"), 4);
    EXPECT_NE(sqlite3_get_autocommit(Db(*b)), 0);
}

TEST_F(SyncEngineTest, ADestinationThatCannotBeginATransactionIsNotWritten) {
    FillWithEveryKind(*a);
    ASSERT_EQ(ExecSql(Db(*b), "BEGIN"), SQLITE_OK);  // someone left one open
    EXPECT_THROW(SyncEngine(*a, *b).Run(), SyncEngine::ESyncFailed);
    ASSERT_EQ(ExecSql(Db(*b), "ROLLBACK"), SQLITE_OK);
    EXPECT_EQ(QueryInt(Db(*b), "SELECT COUNT(*) FROM Persons"), 0);
}

// A destination that was read-only when it was opened (here by the immutable
// flag, which binds root too) refuses the transfer, naming the cause the start
// names (no write permission); once it can be written, the same managers
// transfer everything, once.
TEST_F(SyncEngineTest, ADestinationReadOnlyWhenOpenedTakesTheTransferOnceItCanBeWritten) {
    FillWithEveryKind(*a);
    ScopedImmutable immutable(dir.File("b.s3db"));
    if (!immutable.Refused().empty())
        GTEST_SKIP() << "the system refuses the immutable flag here (" << immutable.Refused() << ")";
    b = Open("b.s3db");
    ASSERT_TRUE(b->GetDatabase()->IsReadOnly());
    const std::string readOnly = TextCtrl::Instance().GetText("CIxoBDataManager", "_NoWritePermission");
    try {
        SyncEngine(*a, *b).Run();
        ADD_FAILURE() << "a read-only destination took the transfer";
    } catch (const SyncEngine::EWriteFailed& failed) {
        EXPECT_NE(std::string(failed.what()).find(readOnly), std::string::npos) << failed.what();
    }

    ASSERT_EQ(immutable.Clear(), "");
    SyncEngine(*a, *b).Run();
    b->Reload();
    EXPECT_EQ(Contents(*b).lines, Contents(*a).lines);
    const auto once = RowCounts(Db(*b));
    SyncEngine(*a, *b).Run();
    EXPECT_EQ(RowCounts(Db(*b)), once) << "nothing is transferred twice";
}

// Two groups of the source that are one group of the destination: the second
// group's members meet the person and the test the first group has just
// added, whether the destination held the group before or not.
TEST_F(SyncEngineTest, TwoEqualGroupsOfTheSourceAddEachTestOnce) {
    CIxoGroup* first = AddGroup(*a, "Club");
    AddAstrand(*a, AddPerson(*a, first, "Lund"), Day(3));
    CIxoGroup* second = AddGroup(*a, "Club");
    ASSERT_NE(second, nullptr);
    CIxoPerson* again = AddPerson(*a, second, "Lund");
    AddAstrand(*a, again, Day(3));
    AddAstrand(*a, again, Day(4));
    AddPerson(*b, AddGroup(*b, "Club"), "Lund");
    auto empty = Open("c.s3db");

    for (CIxoBDataManager* destination : {b.get(), empty.get()}) {
        SCOPED_TRACE(destination == b.get() ? "the destination holds the group" : "a new file");
        SyncEngine(*a, *destination).Run();
        sqlite3* db = Db(*destination);
        EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM Groups WHERE Name = 'Club'"), 1);
        EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM Persons"), 1);
        EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM TesvalR60AstrandTests"), 2);
        EXPECT_EQ(QueryInt(db, "SELECT COUNT(DISTINCT Created) FROM TesvalR60AstrandTests"), 2);
    }
    EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
}

// Two programs on one destination transfer the same source. The second one's
// records are from before the first's transfer (while the transfer's window is
// open the change poll does not reload them), so the groups, persons and
// protocols the first stored are none of its loaded records; it finds them in
// the file all the same, stores each record once, and a test the source gained
// since takes the protocol the first program stored. Before, the second
// transfer stored the groups, persons, protocols and tests a second time.
TEST_F(SyncEngineTest, TwoProgramsTransferringOneSourceStoreEachRecordOnce) {
    FillWithEveryKind(*b);
    auto first = Open("a.s3db");  // a is the second program, loaded before the first's transfer
    SyncEngine(*b, *first).Run();
    CIxoPerson* eva = FindMember(*b, "Lund");
    ASSERT_NE(eva, nullptr);
    CIxoCustom gained = NewTest<CIxoCustom>(eva, Day(13));
    gained.SetProtocol(&b->CustomProtocols().back());
    ASSERT_TRUE(b->AddCustomTest(&gained, false));

    SyncEngine(*b, *a).Run();
    a->Reload();
    b->Reload();
    EXPECT_EQ(Contents(*a).lines, Contents(*b).lines);
    EXPECT_EQ(QueryInt(Db(*a),
                       "SELECT COUNT(*) FROM TesvalR60CustomTests WHERE ProtocolID = "
                       "(SELECT ID FROM TesvalR60Protocols WHERE Name = 'Steps')"),
              2);
    EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
}

// Both files hold equal persons of one group (two members equal in every
// compared field, as an import stores them), or equal groups, each person with
// her own test: the k-th of the source's equal records (in ID order, whatever
// the order of the loaded lists) is the k-th of the destination's, so nothing
// is added. Before, every one of them was the destination's first, which took
// a copy of the others' tests.
TEST_F(SyncEngineTest, EqualRecordsInBothFilesAreMatchedOneToOne) {
    struct Member {
        int group;  // 0 or 1: the first or second group named "Club"
        const char* lastName;
        int day;  // of the member's test
    };
    struct Case {
        const char* what;
        int groups;
        std::vector<Member> source, destination;
    };
    // " Lund " is "Lund" once trimmed; it stands first in a list by last name.
    const Case cases[] = {
        {"twins in one group", 1, {{0, "Lund", 3}, {0, " Lund ", 4}}, {{0, " Lund ", 3}, {0, "Lund", 4}}},
        {"two equal groups", 2, {{0, "Lund", 3}, {1, "Lund", 4}}, {{0, "Lund", 3}, {1, "Lund", 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b.reset();
        std::filesystem::remove(dir.File("b.s3db"));
        b = Open("b.s3db");
        RenewA();
        for (const auto& [m, members] : {std::pair{b.get(), &c.source}, std::pair{a.get(), &c.destination}}) {
            std::vector<CIxoGroup*> clubs;
            for (int g = 0; g < c.groups; ++g) clubs.push_back(AddGroup(*m, "Club"));
            for (const Member& member : *members)
                AddAstrand(*m, AddPerson(*m, clubs[member.group], member.lastName), Day(member.day));
        }
        a->Reload();
        b->Reload();
        const auto before = RowCounts(Db(*a));

        SyncEngine(*b, *a).Run();
        EXPECT_EQ(RowCounts(Db(*a)), before);
    }
    EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
}

// A read the transfer needs that fails ends it: one of the source's (its
// signals, a list of tests, a test's samples, its bouts, a person's settings;
// refused by the file, or kept locked past the wait by another program), or
// the destination's records once its write lock is taken. Nothing of the
// transfer is stored, no transaction is left open, the database shows no box
// of its own, and the exception tells that read's failure as a read tells it.
// Before, what could not be read was taken as nothing there: tests were stored
// without their samples, and later transfers never mended them. The next
// transfer stores everything, samples included.
TEST_F(SyncEngineTest, AReadThatFailsStoresNothingAndEndsTheTransferWithItsReason) {
    FillWithEveryKind(*b);
    struct Case {
        const char* what;
        bool ofTheDestination;
        const char* table;  // null: another program's lock on the source
        const char* column;
        // The source's last reload was stopped by another program's lock, which has let go since.
        bool sourceLoadIncomplete = false;
    };
    const Case cases[] = {
        {"the source's signals", false, "TesvalR60TestSignals", "SignalName"},
        {"a list of tests of the source", false, "TesvalR60WHOTests", "Supervisor"},
        {"a test's samples", false, "TesvalR60AstrandTests", "Data"},
        {"an anaerobic test's bouts", false, "TesvalZorqBouts", "FlyWheelLog"},
        {"a person's settings", false, "TesvalR60TestSettings", "SeatHeight"},
        {"the source kept locked by another program", false, nullptr, nullptr},
        {"the destination's groups", true, "Groups", "Name"},
        {"the source's last reload, stopped by another program", false, nullptr, nullptr, true},
    };
    const std::string protocols = TextCtrl::Instance().GetText("SyncForm", "_Protocols");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenewA();
        if (c.sourceLoadIncomplete) {
            const OtherProgramsLock other(b->GetDatabase(), dir.File("b.s3db"));
            b->Reload();
            ASSERT_TRUE(b->LoadIncomplete());
        } else {
            b->Reload();
        }
        const auto before = RowCounts(Db(*a));
        CIxoBDataManager& failing = c.ofTheDestination ? *a : *b;
        const std::string path = failing.GetDatabase()->GetPath();
        const std::string expected =
            c.table ? DatabaseFailureMessage(path, SQLITE_AUTH, ScopedReadRefusal::Text(c.table, c.column))
                    : DatabaseInUseForReadingText(path, "database is locked");
        std::optional<ScopedReadRefusal> refusal;
        std::optional<OtherProgramsLock> lock;
        SyncEngine::Hooks hooks;
        if (c.ofTheDestination) {
            // Refused at the reload under the write lock, not at the reload after the rollback.
            refusal.emplace(Db(*a), c.table, c.column);
            a->SetReloadListener([&] { refusal.reset(); });
        } else if (!c.sourceLoadIncomplete) {
            hooks.progress = [&](const std::string& text) {
                if (text != protocols) return;
                if (c.table)
                    refusal.emplace(Db(*b), c.table, c.column);
                else
                    lock.emplace(b->GetDatabase(), dir.File("b.s3db"));
            };
        }
        prompts.Clear();

        std::string failure;
        try {
            SyncEngine(*b, *a, hooks).Run();
        } catch (const SyncEngine::EReadFailed& failed) {
            failure = failed.what();
        }
        refusal.reset();
        lock.reset();
        a->SetReloadListener({});
        EXPECT_EQ(failure, expected);
        EXPECT_EQ(RowCounts(Db(*a)), before);
        EXPECT_NE(sqlite3_get_autocommit(Db(*a)), 0);
        EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();

        b->Reload();
        SyncEngine(*b, *a).Run();
        a->Reload();
        EXPECT_EQ(Contents(*a).lines, Contents(*b).lines);
        EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
    }
}

// More members than the keys of one reading hold: the groups after them are
// read too, and what the destination holds there is still found.
TEST_F(SyncEngineTest, AFileOfManyMembersTransfersEveryPersonAndTestOnce) {
    const int big = AddGroup(*a, "Big")->ID;
    ASSERT_EQ(ExecSql(Db(*a),
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                      "INSERT INTO Persons (GroupID, LastName, FirstName, Sex, DateOfBirth, Created) "
                      "SELECT " +
                          std::to_string(big) + ", 'P' || i, 'Eva', 'F', 32000, 45000 FROM n"),
              SQLITE_OK);
    CIxoPerson* lund = AddPerson(*a, AddGroup(*a, "Club"), "Lund");
    AddAstrand(*a, lund, Day(3));
    AddAstrand(*a, lund, Day(4));
    AddAstrand(*b, AddPerson(*b, AddGroup(*b, "Club"), "Lund"), Day(3));
    a = Open("a.s3db");

    SyncEngine(*a, *b).Run();
    sqlite3* db = Db(*b);
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM Persons"), 5001);
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM TesvalR60AstrandTests"), 2);
    SyncEngine(*a, *b).Run();
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM Persons"), 5001);
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM TesvalR60AstrandTests"), 2);
    EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
}

}  // namespace
