/*
 * Exercises a data manager's groups and persons against a real SQLite file, comparing the lists it
 * holds in memory with the rows that SQL finds. The fixture's Load() attaches the database on its
 * first call and reloads it on later ones, and the add helpers return the manager's own listed
 * entry or null. Much of it concerns the recycle bin, a group recognised by its contact names and
 * created when the file has none. RecordingPrompts collects the messages a failing database would
 * show.
 */
#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "support/FakeDataManager.h"
#include "support/SqliteTestFile.h"
#include "support/TempDir.h"

namespace {

class BaseDataManagerTest : public ::testing::Test {
protected:
    std::string Path() const { return dir.File("ixo.s3db"); }
    // Attaches (again) the manager's database, or a new one on the file.
    void Load() {
        if (m.GetDatabase())
            m.Reload();
        else
            m.SetDatabase(OpenDatabase(Path(), prompts));
    }
    // Queries through the manager's own connection, so a setting made on that connection applies
    // here too.
    long long Int(const std::string& sql) { return QueryInt(m.GetDatabase()->GetHandle(), sql); }

    std::vector<std::string> GroupNames() {
        // Uses the manager's single group walk, so calling this in the middle of another walk
        // would move it.
        std::vector<std::string> names;
        for (CIxoGroup* g = m.FirstGroup(); g; g = m.NextGroup()) names.push_back(g->Name);
        return names;
    }
    CIxoGroup* AddGroup(const std::string& name) {
        CIxoGroup g;
        g.SetName(name);
        return m.AddGroup(g);
    }
    // The birth date is 15 June 1970 with a time of 0.25 days, or 06:00, so that the comparison
    // tests can vary the time within the day.
    CIxoPerson* AddPerson(CIxoGroup* group, const std::string& last, const std::string& first = "Eva") {
        CIxoPerson p(group);
        p.SetLastName(last);
        p.SetFirstName(first);
        p.SetSex("F");
        p.SetDateOfBirth(DateTime::EncodeDate(1970, 6, 15) + 0.25);
        return m.AddPerson(p);
    }

    // dir and prompts come before m so that they outlive the manager, whose database uses both the
    // file and the prompts.
    TempDir dir;
    RecordingPrompts prompts;
    FakeDataManager m;
};

TEST_F(BaseDataManagerTest, AnEmptyFileGetsItsRecycleBin) {
    Load();
    CIxoGroup* bin = m.FirstGroup();
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(m.NextGroup(), nullptr);
    EXPECT_EQ(bin->ID, 1);
    EXPECT_EQ(bin->Name, "[RecycleBin]");
    EXPECT_TRUE(bin->IsRecycleBin());
    EXPECT_GT(bin->Created, 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Groups WHERE ID = 1 AND Name = '[RecycleBin]' AND ContactLastName = "
                  "'[RecycleBin]' AND ContactFirstName = '[RecycleBin]' AND ContactPhone = ''"),
              1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Groups"), 1);
    // The bin is listed and stored but not counted, hence 0 beside one row.
    EXPECT_EQ(m.GetGroupCount(), 0);
    EXPECT_TRUE(m.IsReady());
    EXPECT_EQ(m.initCalls, 1);
    EXPECT_TRUE(prompts.Texts().empty());
}

// The contact names decide what is a bin, not the group's name.
TEST_F(BaseDataManagerTest, ABinIsCreatedOnlyWhenNoStoredGroupIsOne) {
    struct Case { const char* stored; std::vector<bool> binsInOrder; };
    const Case cases[] = {
        // Named like the bin, but other contacts: an ordinary group, and a bin is added last.
        {"(1, '[RecycleBin]', 'Berg', '[RecycleBin]')", {false, true}},
        {"(1, 'Bin', '[RecycleBin]', '[RecycleBin]'), (2, 'Old bin', '[RecycleBin]', '[RecycleBin]')", {true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TempDir caseDir;
        {
            // The scope closes this connection before the manager opens the file.
            RawConnection raw(caseDir.File("ixo.s3db"));
            raw.Exec("CREATE TABLE Groups ( ID integer primary key not null, Name varchar(50), ContactLastName "
                     "varchar(50), ContactFirstName varchar(25), ContactPhone varchar(20), ContactEmail varchar(50), "
                     "Created double, AdditionalInfo text );");
            ASSERT_EQ(raw.Exec(std::string("INSERT INTO Groups (ID, Name, ContactLastName, ContactFirstName) VALUES ") +
                               c.stored),
                      SQLITE_OK);
        }
        FakeDataManager manager;
        manager.SetDatabase(OpenDatabase(caseDir.File("ixo.s3db"), prompts));
        // Both cases end at two rows: one stored plus a new bin, or two stored bins and nothing
        // added.
        EXPECT_EQ(QueryInt(manager.GetDatabase()->GetHandle(), "SELECT COUNT(*) FROM Groups"), 2);
        std::vector<bool> bins;
        for (CIxoGroup* g = manager.FirstGroup(); g; g = manager.NextGroup()) bins.push_back(g->IsRecycleBin());
        EXPECT_EQ(bins, c.binsInOrder);
    }
}

TEST_F(BaseDataManagerTest, GroupsLoadInByteOrderOfNameWithANewBinLast) {
    Load();
    for (const char* name : {"b", "B", "a"}) ASSERT_NE(AddGroup(name), nullptr);
    // Removes the row behind the manager's back, so the next load finds no bin and has to store
    // one.
    ASSERT_EQ(ExecSql(m.GetDatabase()->GetHandle(), "DELETE FROM Groups WHERE Name = '[RecycleBin]'"), SQLITE_OK);

    const int generation = m.LoadGeneration();
    int reloads = 0;
    m.SetReloadListener([&] { ++reloads; });
    Load();
    // The bin is stored after the rows were read and so is appended. The next load reads it with
    // the others and sorts it by byte: B is 0x42, [ is 0x5B, a is 0x61.
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"B", "a", "b", "[RecycleBin]"}));
    Load();
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"B", "[RecycleBin]", "a", "b"}));
    EXPECT_EQ(m.LoadGeneration(), generation + 2);
    EXPECT_EQ(reloads, 2);
}

// Groups loaded while no bin could be stored (the file was read-only then) get
// one when it is needed: the file's own, which another program may have stored
// meanwhile, else one stored now; never a second, and nothing is reloaded.
TEST_F(BaseDataManagerTest, AMissingRecycleBinIsTheFilesOwnOrOneStoredNow) {
    Load();
    CIxoGroup* club = AddGroup("Club");
    const int generation = m.LoadGeneration();
    const std::string binRows =
        "SELECT COUNT(*) FROM Groups WHERE ContactFirstName = '[RecycleBin]' AND ContactLastName = '[RecycleBin]'";
    // With a bin already loaded, the call returns that entry and adds nothing.
    CIxoGroup* loaded = m.EnsureRecycleBin();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"[RecycleBin]", "Club"}));
    EXPECT_EQ(m.FirstGroup(), loaded);
    ASSERT_TRUE(m.RemoveGroup(loaded));
    ASSERT_EQ(Int(binRows), 0);

    {
        // A second connection plays the other program; the manager's list knows nothing of row 40
        // until it looks for a bin.
        RawConnection peer(Path());
        ASSERT_EQ(peer.Exec("INSERT INTO Groups (ID, Name, ContactLastName, ContactFirstName, Created, AdditionalInfo) "
                            "VALUES (40, 'Bin', '[RecycleBin]', '[RecycleBin]', 123.5, 'theirs')"),
                  SQLITE_OK);
    }
    CIxoGroup* theirs = m.EnsureRecycleBin();
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(theirs->ID, 40);
    EXPECT_EQ(theirs->Created, 123.5);
    EXPECT_EQ(theirs->AdditionalInfo, "theirs");
    // The adopted bin goes to the end of the list, although Bin would sort before Club on a load.
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Club", "Bin"}));
    EXPECT_EQ(m.EnsureRecycleBin(), theirs);
    EXPECT_EQ(Int(binRows), 1);
    ASSERT_TRUE(m.RemoveGroup(theirs));

    CIxoGroup* stored = m.EnsureRecycleBin();
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->IsRecycleBin());
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Club", "[RecycleBin]"}));
    EXPECT_EQ(m.EnsureRecycleBin(), stored);
    EXPECT_EQ(Int(binRows), 1);
    EXPECT_EQ(Int(binRows + " AND Name = '[RecycleBin]' AND ID = " + std::to_string(stored->ID)), 1);

    // An unchanged generation shows that nothing was reloaded, which is why the club pointer taken
    // at the start can still be read.
    EXPECT_EQ(m.LoadGeneration(), generation);
    EXPECT_EQ(club->Name, "Club");
    EXPECT_TRUE(prompts.Texts().empty());
}

TEST_F(BaseDataManagerTest, APersonOfAGroupThatIsNotLoadedIsStoredButNotListed) {
    Load();
    CIxoGroup elsewhere;
    elsewhere.SetID(42);
    // Null here means only that no loaded group could list the person; the row was written all the
    // same.
    EXPECT_EQ(AddPerson(&elsewhere, "Berg"), nullptr);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Persons WHERE GroupID = 42 AND LastName = 'Berg'"), 1);
    EXPECT_EQ(m.GetPersonCount(), 0);

    CIxoPerson* listed = AddPerson(AddGroup("Club"), "Lund");
    ASSERT_NE(listed, nullptr);
    // The unlisted person already took ID 1.
    EXPECT_EQ(listed->ID, 2);
    EXPECT_EQ(listed->Group->Name, "Club");
    EXPECT_EQ(m.GetPersonCount(), 1);
}

TEST_F(BaseDataManagerTest, RemovingAGroupStopsAtAPersonWhoseTestsMayNotGo) {
    Load();
    CIxoGroup* club = AddGroup("Club");
    CIxoPerson* first = AddPerson(club, "Ahl");
    // The ID is copied now because the person is gone from the group by the time it is compared.
    const int firstId = first->ID;
    const int secondId = AddPerson(club, "Berg")->ID;
    AddPerson(club, "Carp");
    m.refusing = {secondId};

    EXPECT_FALSE(m.RemoveGroup(club));
    // Members are removed in order: Ahl goes, Berg is refused, and Carp is never asked about. What
    // was already deleted is not restored, so two persons and the group remain.
    EXPECT_EQ(m.deletedTestsOf, (std::vector<int>{firstId, secondId}));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Persons WHERE ID = " + std::to_string(firstId)), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Persons"), 2);
    ASSERT_EQ(club->Members.size(), 2u);
    EXPECT_EQ(club->Members.front().LastName, "Berg");
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Groups WHERE Name = 'Club'"), 1);

    m.refusing.clear();
    EXPECT_TRUE(m.RemoveGroup(club));
    EXPECT_EQ(GroupNames(), std::vector<std::string>{"[RecycleBin]"});
    // Counts cannot be negative, so a sum of 0 means that both are 0.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Persons") + Int("SELECT COUNT(*) FROM Groups WHERE Name = 'Club'"), 0);
}

TEST_F(BaseDataManagerTest, EqualPersonsAndGroups) {
    Load();
    CIxoGroup* club = AddGroup("Club");
    CIxoGroup* other = AddGroup("Other");
    CIxoPerson* stored = AddPerson(club, " Berg");

    // The stored person is " Berg", born at day fraction 0.25. A birthTime of 0.9 stays on the
    // same day, while 1.25 falls on the next.
    struct Case { CIxoGroup* group; const char* last; const char* first; const char* sex; double birthTime; bool equal; };
    const Case cases[] = {
        {club, "Berg ", "Eva\t", "F", 0.9, true},  // trimmed names, another time of the birth day
        {other, "Berg", "Eva", "F", 0.25, false},  // the same person in another group
        {club, "berg", "Eva", "F", 0.25, false},
        {club, "Berg", "Eva", "M", 0.25, false},
        {club, "Berg", "Eva", "F", 1.25, false},
    };
    for (const auto& c : cases) {
        CIxoPerson probe(c.group);
        probe.SetLastName(c.last);
        probe.SetFirstName(c.first);
        probe.SetSex(c.sex);
        probe.SetDateOfBirth(DateTime::EncodeDate(1970, 6, 15) + c.birthTime);
        EXPECT_EQ(m.FindEqualPerson(probe), c.equal) << c.last << " " << c.birthTime;
        // A match writes the stored ID into the probe; without one the probe keeps its 0.
        EXPECT_EQ(probe.ID, c.equal ? stored->ID : 0);
    }

    club->SetContactPhone("0123");
    ASSERT_TRUE(m.UpdateGroup(club));
    CIxoGroup probe = *club;
    // The copy brought the club's ID along, so it is cleared to show that the search fills it in.
    probe.SetID(0);
    probe.SetCreated(1);  // not compared
    EXPECT_TRUE(m.FindEqualGroup(probe));
    EXPECT_EQ(probe.ID, club->ID);
    probe.SetID(0);
    // Unlike a person's names, the phone is compared with its trailing space.
    probe.SetContactPhone("0123 ");
    EXPECT_FALSE(m.FindEqualGroup(probe));
    EXPECT_EQ(probe.ID, 0);
}

TEST_F(BaseDataManagerTest, TheGroupWalkEndsUntilItIsStartedAgain) {
    Load();
    AddGroup("Club");
    EXPECT_NE(m.FirstGroup(), nullptr);
    EXPECT_NE(m.NextGroup(), nullptr);
    // Two groups are listed, the bin and Club, so the third step ends the walk, and a further one
    // does not start it over.
    EXPECT_EQ(m.NextGroup(), nullptr);
    EXPECT_EQ(m.NextGroup(), nullptr);
    EXPECT_EQ(m.FirstGroup()->Name, "[RecycleBin]");

    // A manager without a database has an empty walk rather than an error.
    FakeDataManager empty;
    EXPECT_EQ(empty.FirstGroup(), nullptr);
    EXPECT_EQ(empty.NextGroup(), nullptr);
}

TEST_F(BaseDataManagerTest, WritesThatFailListNothing) {
    Load();
    CIxoGroup* club = AddGroup("Club");
    // Makes SQLite refuse writes on this connection while reads still work, so the lists and
    // counts stay available.
    ASSERT_EQ(ExecSql(m.GetDatabase()->GetHandle(), "PRAGMA query_only = 1"), SQLITE_OK);
    const std::string refused =
        DatabaseFailureMessage(Path(), SQLITE_READONLY, "attempt to write a readonly database");

    CIxoGroup group;
    group.SetName("Never");
    EXPECT_EQ(m.AddGroup(group), nullptr);
    EXPECT_EQ(group.ID, 0);
    CIxoPerson person(club);
    EXPECT_EQ(m.AddPerson(person), nullptr);
    EXPECT_EQ(person.ID, 0);
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"[RecycleBin]", "Club"}));
    EXPECT_TRUE(club->Members.empty());
    // One message for each of the two refused adds.
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>(2, refused));
}

}  // namespace
