/*
 * Checks the data manager against a real SQLite file, mostly from three sides at once: what a call
 * returns, what its cached lists hold afterwards, and which rows raw SQL finds. The early tests
 * cover when lists are read, how they stay in step with stores and deletions, and how counts come
 * about without them. A table with one store function per kind of test then drives the same checks
 * through each kind. The later tests bring in a second connection or a second data manager on the
 * same file, which deletes persons, reuses their IDs or holds the lock, and expect refusals to
 * leave both file and cache as they were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "data/IxoRampDataCtrl.h"
#include "data/IxoWHODataCtrl.h"
#include "data/IxoYMCADataCtrl.h"
#include "data/TestKindRecords.h"
#include "support/DataManagerFixture.h"
#include "support/OtherProgramsLock.h"

namespace {

using Samples = std::vector<TestParams::TestData>;

// Adds two shortcuts to the shared fixture, whose person and group the tests below use as their
// starting data.
class DataManagerTestsTest : public DataManagerFixture {
protected:
    // Returns a copy of the record after the store has filled in its ID and Created. The cached
    // test is a separate object, so callers compare IDs and not addresses. The check is an EXPECT
    // because an ASSERT can't be used in a function that returns a value.
    CIxoWHO StoredWHO(const std::string& name) {
        CIxoWHO test = NewTest<CIxoWHO>(eva, name);
        EXPECT_TRUE(m->AddWHOTest(&test, true));
        return test;
    }
    // Counts what runs on the data manager's own connection while the function runs. A result of 0
    // shows that the answer came from memory.
    int Statements(const std::function<void()>& f) {
        StatementCounter counter(Db());
        f();
        return counter.Count();
    }
};

TEST_F(DataManagerTestsTest, APersonsTestsAreReadOnce) {
    // The empty answer costs one statement the first time and none the second, so "no tests" has
    // to be remembered as a finished read and not taken for a list still to be read.
    EXPECT_EQ(Statements([&] { EXPECT_TRUE(m->GetWHOTests(eva).empty()); }), 1);
    EXPECT_EQ(Statements([&] { EXPECT_TRUE(m->GetWHOTests(eva).empty()); }), 0);

    // The list has been read by now, so the store must also put the new test into it: the next
    // look finds it without a statement.
    const CIxoWHO added = StoredWHO("New");
    EXPECT_EQ(Statements([&] {
                  // An ASSERT inside a lambda leaves only the lambda; the statement count around
                  // it is still checked.
                  ASSERT_EQ(m->GetWHOTests(eva).size(), 1u);
                  EXPECT_EQ(m->GetWHOTests(eva).front().ID, added.ID);
              }),
              0);
}

TEST_F(DataManagerTestsTest, CachedTestsPointAtTheGroupsPersonNotAtTheCopyTheyCameThrough) {
    CIxoWHO older = NewTest<CIxoWHO>(eva, "Older");
    // Inserting through the table's own control goes past the data manager, so its cache isn't
    // told about this row.
    ASSERT_TRUE(CIxoWHODataCtrl(m->GetDatabase()).InsertTest(older, false));
    {
        // The copy has Eva's ID but another address, and it is destroyed at the end of this block,
        // before the cached tests are looked at.
        auto snapshot = std::make_unique<CIxoPerson>(*eva);  // a list's copy, as the recent persons are
        ASSERT_EQ(m->GetWHOTests(snapshot.get()).size(), 1u);
        // The record's Person is the copy. The store has to point the cached test at the group's
        // person instead, or the loop below would follow a dangling pointer.
        CIxoWHO added = NewTest<CIxoWHO>(snapshot.get(), "Added");
        ASSERT_TRUE(m->AddWHOTest(&added, true));
    }
    const auto& tests = m->GetWHOTests(eva);
    ASSERT_EQ(tests.size(), 2u);
    for (const CIxoWHO& test : tests) {
        EXPECT_EQ(test.Person, eva) << test.Name;
        EXPECT_EQ(test.Person->LastName, eva->LastName);  // a freed copy fails here under ASan
    }
}

TEST_F(DataManagerTestsTest, AnAddBeforeAnyReadKeepsTheOlderTests) {
    CIxoWHO older = NewTest<CIxoWHO>(eva, "Older");
    ASSERT_TRUE(CIxoWHODataCtrl(m->GetDatabase()).InsertTest(older, false));  // another session's test
    // Nothing has read Eva's list yet. If the store simply started a list with this one test, the
    // cache would pass for complete and hide the older row.
    const CIxoWHO added = StoredWHO("Added");
    auto& tests = m->GetWHOTests(eva);
    ASSERT_EQ(tests.size(), 2u);
    // The older row comes first and the added one last, so the cached order matches the order of
    // storing.
    EXPECT_EQ(tests.front().ID, older.ID);
    EXPECT_EQ(tests.back().ID, added.ID);
}

TEST_F(DataManagerTestsTest, ACachedTestKeepsItsAddressWhileOthersComeAndGo) {
    StoredWHO("First");
    // Callers hold such pointers across other changes. The lists are std::list, whose elements
    // stay in place when others are inserted or erased; a vector would move them as it grows.
    CIxoWHO* kept = &m->GetWHOTests(eva).front();
    const int keptId = kept->ID;
    // Twenty more make 21 tests, and the one deletion below brings the list to 20.
    for (int i = 0; i < 20; ++i) StoredWHO("More " + std::to_string(i));
    // Position 5 lies inside the list, so the deletion has neighbours on both sides and doesn't
    // touch the first entry.
    CIxoWHO* other = &*std::next(m->GetWHOTests(eva).begin(), 5);
    ASSERT_TRUE(m->DeleteWHOTest(other));
    EXPECT_EQ(kept->ID, keptId);
    EXPECT_EQ(kept->Name, "First");
    EXPECT_EQ(&m->GetWHOTests(eva).front(), kept);
    EXPECT_EQ(m->GetWHOTests(eva).size(), 20u);
}

// A group's count covers its members only, while a null group stands for the whole table,
// including rows whose person belongs to no group.
TEST_F(DataManagerTestsTest, GroupCountsUseTheMembersTablesCountEveryRow) {
    CIxoGroup* other = AddGroup("Other");
    CIxoPerson* bo = AddPerson(other, "Bo");
    StoredWHO("a");
    StoredWHO("b");
    CIxoWHO ofBo = NewTest<CIxoWHO>(bo, "c");
    ASSERT_TRUE(m->AddWHOTest(&ofBo, false));
    Exec("INSERT INTO TesvalR60WHOTests (ID, PersonID) VALUES (99, 999)");  // a person in no group

    // Eva's "a" and "b" give the club 2 and Bo's "c" gives the other group 1. Row 99 belongs to
    // neither, so only the count without a group reaches 2 + 1 + 1 = 4.
    EXPECT_EQ(m->CountWHOTests(club), 2);
    EXPECT_EQ(m->CountWHOTests(other), 1);
    EXPECT_EQ(m->CountWHOTests(nullptr), 4);
    EXPECT_EQ(m->CountYMCATests(club), 0);
    EXPECT_EQ(m->CountAllTests(), 4);

    CIxoTesvalZorqTest sprint(bo);
    ASSERT_NE(m->AddZorqTest(&sprint), nullptr);
    // Written by raw SQL, so the cache can't know of this row and the club's count of 1 has to
    // come from the file.
    Exec("INSERT INTO TesvalZorqTests (ID, PersonID) VALUES (98, " + std::to_string(eva->ID) + ")");
    Exec("INSERT INTO TesvalZorqTests (ID, PersonID) VALUES (99, 999)");
    m->Init();  // nothing read: the anaerobic counts too come from the stored rows
    club = m->FindGroupById(club->ID);
    other = m->FindGroupById(other->ID);
    eva = m->FindPersonById(eva->ID);
    bo = m->FindPersonById(bo->ID);
    // The table holds three rows: Bo's, Eva's 98 and the stray 99. Each group sees just its own
    // member's.
    EXPECT_EQ(m->CountZorqTests(club), 1);
    EXPECT_EQ(m->CountZorqTests(other), 1);
    // Counting read no member's list: opening one still reads it.
    EXPECT_NE(Statements([&] { m->GetZorqTests(bo); }), 0);
}

// A group's counts read its members' rows only: however many tests persons
// outside the group hold, counting the group takes the same SQLite work (the
// virtual machine's steps, counted by a progress handler called at each one).
TEST_F(DataManagerTestsTest, GroupCountsCostTheSameWhateverTheRestOfTheFileHolds) {
    CIxoPerson* bo = AddPerson(AddGroup("Other"), "Bo");
    StoredWHO("a");
    // Bo's tests, one of each kind below at first, then 500: an empty table
    // would be searched a step faster than one with rows.
    auto storeOfBo = [&](int from, int to) {
        // One transaction around the inserts keeps the large batch to a single commit.
        ASSERT_EQ(Exec("BEGIN"), SQLITE_OK);
        for (int id = from; id < to; ++id)
            for (const char* table : {"TesvalR60WHOTests", "TesvalZorqTests", "TesvalR60AstrandTests"})
                ASSERT_EQ(Exec(std::string("INSERT INTO ") + table + " (ID, PersonID) VALUES (" +
                               std::to_string(id) + ", " + std::to_string(bo->ID) + ")"),
                          SQLITE_OK);
        ASSERT_EQ(Exec("COMMIT"), SQLITE_OK);
    };
    // The range excludes its end: this stores one row per table with ID 1000, and the later call
    // adds IDs 1001 to 1499, which makes 500.
    storeOfBo(1000, 1001);
    auto stepsToCount = [&] {
        m->Init();  // nothing counted or read yet
        CIxoGroup* group = m->FindGroupById(club->ID);
        long long steps = 0;
        // With an interval of 1 the handler runs for each virtual machine instruction. Its return
        // value must stay 0, since anything else interrupts the running statement.
        sqlite3_progress_handler(
            Db(), 1,
            [](void* n) {
                ++*static_cast<long long*>(n);
                return 0;
            },
            &steps);
        // value() throws if a count came back without an answer, so a failed read can't pass as a
        // cheap one.
        const int counted = m->CountWHOTests(group).value() + m->CountZorqTests(group).value() +
                            m->CountAstrandTests(group).value();
        // The handler holds a pointer to the local counter and must be removed before this
        // function returns.
        sqlite3_progress_handler(Db(), 0, nullptr, nullptr);
        // Eva's one WHO test plus no Zorq and no Astrand tests; Bo's rows must not show up here.
        EXPECT_EQ(counted, 1);
        return steps;
    };
    const long long beside1Test = stepsToCount();
    // Without this check, counts answered from memory would compare 0 with 0 below and prove
    // nothing.
    ASSERT_GT(beside1Test, 0);
    storeOfBo(1001, 1500);
    // The comparison is exact on purpose: visiting even one of Bo's 499 further rows would add
    // steps.
    EXPECT_EQ(stepsToCount(), beside1Test);
}

// Members whose lists are not read are counted in the file, and the counts kept:
// after every kind of change they must still equal what reading each member's
// list gives, as the counts were taken before.
TEST_F(DataManagerTestsTest, GroupCountsEqualTheMembersListsAfterEveryChange) {
    // Puts Eva and Bo in one group and Cy in the other, so that each change below can touch a
    // member whose list is read or one whose list isn't.
    CIxoGroup* other = AddGroup("Other");
    CIxoPerson* bo = AddPerson(club, "Bo");
    CIxoPerson* cy = AddPerson(other, "Cy");
    StoredWHO("eva 1");
    CIxoYMCA ymca = NewTest<CIxoYMCA>(cy, "cy 1");
    // Stored past the data manager, so that Cy's YMCA test is known from the file alone.
    ASSERT_TRUE(CIxoYMCADataCtrl(m->GetDatabase()).InsertTest(ymca, false));
    Exec("INSERT INTO TesvalR60WHOTests (ID, PersonID) VALUES (99, 999)");  // a person in no group
    m->Init();  // nothing read: every count comes from the stored rows
    club = m->FindGroupById(club->ID);
    other = m->FindGroupById(other->ID);
    eva = m->FindPersonById(eva->ID);
    bo = m->FindPersonById(bo->ID);
    cy = m->FindPersonById(cy->ID);

    // Another copy of the program on the same file.
    RecordingPrompts elsewherePrompts;
    // A full data manager with its own connection and cache. What it stores reaches the other one
    // only through the file.
    CIxoBDataManager elsewhere(OpenDatabase(Path(), elsewherePrompts));
    auto storeElsewhere = [&](int personId, const std::string& name) {
        CIxoWHO test = NewTest<CIxoWHO>(elsewhere.FindPersonById(personId), name);
        ASSERT_TRUE(elsewhere.AddWHOTest(&test, false));
    };

    // The changes run in this order on the same file and build on each other. The club's WHO count
    // goes 1, 2, 3, 3, 2, 2, 2 and the other group's 0, 0, 0, 1, 1, 0, 0; Cy's single YMCA test
    // goes with the deletion of all Cy's tests.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"nothing changed", [] {}},
        {"a test stored through a read list", [&] { StoredWHO("eva 2"); }},
        {"another program stores a test of an unread member", [&] { storeElsewhere(bo->ID, "bo 1"); }},
        {"a test stored past the lists on this connection",
         [&] {
             // Same connection, but not through the data manager: the kept count has to notice a
             // change that no store method announced.
             CIxoWHO test = NewTest<CIxoWHO>(cy, "cy 2");
             ASSERT_TRUE(CIxoWHODataCtrl(m->GetDatabase()).InsertTest(test, false));
         }},
        {"another program deletes an unread member's test",
         [&] {
             // Removes "bo 1", the test stored two changes earlier, through the cache of the data
             // manager that stored it.
             ASSERT_TRUE(
                 elsewhere.DeleteWHOTest(&elsewhere.GetWHOTests(elsewhere.FindPersonById(bo->ID)).front()));
         }},
        {"every test of a member deleted", [&] { ASSERT_TRUE(m->DeleteTestsOfPerson(cy)); }},
        {"a rolled back insert",
         [&] {
             // The row exists for a moment on this very connection and is then undone. A kept
             // count must neither include it nor drift because of it.
             Exec("BEGIN; INSERT INTO TesvalR60WHOTests (ID, PersonID) VALUES (98, " +
                  std::to_string(bo->ID) + "); ROLLBACK;");
         }},
    };
    for (const auto& [change, apply] : changes) {
        SCOPED_TRACE(change);
        apply();
        // Counted first, so that the lists read below play no part in the counts.
        const std::optional<int> counted[] = {m->CountWHOTests(club), m->CountWHOTests(other),
                                              m->CountYMCATests(club), m->CountYMCATests(other)};
        RecordingPrompts freshPrompts;
        // Opened anew for each change, so its lists hold what the file holds now and serve as the
        // yardstick for the counts.
        CIxoBDataManager fresh(OpenDatabase(Path(), freshPrompts));
        // Looks the group up by ID in the fresh data manager, because the pointers passed in
        // belong to the other one's objects.
        auto listed = [&](CIxoGroup* group, auto list) {
            int n = 0;
            for (CIxoPerson& member : fresh.FindGroupById(group->ID)->Members)
                n += static_cast<int>(list(&member).size());
            return n;
        };
        // The return type is spelled out as a reference; a plain auto would copy the whole list on
        // each call.
        auto who = [&](CIxoPerson* p) -> auto& { return fresh.GetWHOTests(p); };
        auto ymcaOf = [&](CIxoPerson* p) -> auto& { return fresh.GetYMCATests(p); };
        EXPECT_EQ(counted[0], listed(club, who));
        EXPECT_EQ(counted[1], listed(other, who));
        EXPECT_EQ(counted[2], listed(club, ymcaOf));
        EXPECT_EQ(counted[3], listed(other, ymcaOf));
    }
    // Counting read no member's list: opening one still reads it.
    EXPECT_EQ(Statements([&] { m->GetWHOTests(bo); }), 1);
}

// The sample and Borg lists are stored with the test but left empty in the cache until they are
// asked for by a separate load.
TEST_F(DataManagerTestsTest, BlobsAreReadIntoEmptyLists) {
    CIxoWHO test = NewTest<CIxoWHO>(eva, "t");
    test.SetData(Samples{{1, 90, 100, 0, 60}, {2, 95, 100, 0, 60}});
    test.SetBorgOn(true);
    test.SetBorgScale({12});
    ASSERT_TRUE(m->AddWHOTest(&test, false));
    EXPECT_EQ(test.Data.size(), 2u);  // the caller's record keeps its lists
    // The copy cached by the store and the one read by a fresh cache alike.
    for (bool reread : {false, true}) {
        // The first pass looks at the copy the store put in the cache, the second at one read back
        // from the file. Both must behave the same.
        if (reread) m->Init();
        CIxoWHO& cached = m->GetWHOTests(eva).front();
        EXPECT_TRUE(cached.Data.empty() && cached.BorgScale.empty()) << reread;
        // Loading twice must replace the lists and not append to them: the second round still
        // finds 2 samples, not 4.
        for (int read = 0; read < 2; ++read) {
            ASSERT_TRUE(m->LoadWHOTestData(cached));
            EXPECT_EQ(cached.Data.size(), 2u);
            EXPECT_EQ(cached.BorgScale, std::vector<int32_t>{12});
        }
    }
}

TEST_F(DataManagerTestsTest, ATestGoesWithTheTagsAndSignalsOfItsOwnTable) {
    CIxoWHO test = StoredWHO("t");
    // All three tags carry the same Created; two name the WHO table and one the YMCA table. Tags
    // belong to a test by Created and table name together, as Created alone could match a test of
    // another kind.
    for (const char* table : {"TesvalR60WHOTests", "TesvalR60WHOTests", "TesvalR60YMCATests"}) {
        TestTag tag;
        tag.TestCreated = test.Created;
        tag.TableName = table;
        m->AddTag(tag);
    }
    TestSignal signal;
    signal.TestCreated = test.Created;
    signal.TableName = "TesvalR60WHOTests";
    ASSERT_TRUE(m->AddSignal(signal));
    std::vector<TestTag> tags;
    ASSERT_TRUE(m->GetTestTags(tags, test.Created, "TesvalR60WHOTests"));
    // The YMCA tag has the same Created but isn't among the answers.
    EXPECT_EQ(tags.size(), 2u);

    ASSERT_TRUE(m->DeleteWHOTest(&m->GetWHOTests(eva).front()));
    EXPECT_TRUE(m->GetWHOTests(eva).empty());
    // Neither count can be negative, so a sum of 0 means that both the test and its signal are
    // gone.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60WHOTests") + Int("SELECT COUNT(*) FROM TesvalR60TestSignals"), 0);
    // Just the tag of the other table is left; deleting by Created alone would have taken it too.
    EXPECT_EQ(Text("SELECT group_concat(TableName) FROM TesvalR60TestTags"), "TesvalR60YMCATests");
}

TEST_F(DataManagerTestsTest, AddTagAnswersTheIdItStoredTheTagUnder) {
    CIxoWHO test = StoredWHO("t");
    TestTag tag;
    tag.ID = 77;  // the caller's own ID is not the one used
    tag.TestCreated = test.Created;
    tag.TableName = "TesvalR60WHOTests";
    tag.Seconds = 12;
    tag.Info = "first";
    const int32_t first = m->AddTag(tag);
    tag.Info = "second";
    const int32_t second = m->AddTag(tag);
    EXPECT_GT(first, 0);
    // The same record is added twice, and each time the store picks the next ID for itself.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(Text("SELECT Info FROM TesvalR60TestTags WHERE ID = " + std::to_string(second)), "second");

    // The record now has the first tag's ID but the second tag's Info. The deletion goes by ID, so
    // the row with "second" survives.
    tag.ID = first;
    ASSERT_TRUE(m->DeleteTag(tag));
    EXPECT_EQ(Text("SELECT group_concat(Info) FROM TesvalR60TestTags"), "second");

    // From here on the connection refuses writes. A refused tag answers 0, which can't be mistaken
    // for an ID because stored ones start above it.
    ASSERT_EQ(Exec("PRAGMA query_only = 1"), SQLITE_OK);
    EXPECT_EQ(m->AddTag(tag), 0);
}

// A refused store must leave three things as they were: the caller's record, the cached list and
// the file. It tells the user once.
TEST_F(DataManagerTestsTest, AFailedWriteChangesNothing) {
    StoredWHO("Stored");
    // Makes SQLite refuse each write on this connection with SQLITE_READONLY while reads go on
    // working.
    ASSERT_EQ(Exec("PRAGMA query_only = 1"), SQLITE_OK);
    const std::string refused =
        DatabaseFailureMessage(Path(), SQLITE_READONLY, "attempt to write a readonly database");
    CIxoWHO test = NewTest<CIxoWHO>(eva, "t");
    test.SetData(Samples{{1, 90, 100, 0, 60}, {2, 95, 100, 0, 60}});
    EXPECT_FALSE(m->AddWHOTest(&test, true));
    // An ID of -1 and a Created of 0 mark a record as not stored. They must be back in place after
    // the failure, so that the record can be stored again.
    EXPECT_EQ(test.ID, -1);
    EXPECT_EQ(test.Created, 0);
    EXPECT_EQ(test.Data.front().Second, 1);
    // Only "Stored" is in the list: the cache takes a test in after the write has succeeded, not
    // before.
    EXPECT_EQ(m->GetWHOTests(eva).size(), 1u);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{refused});
}

// Stores a test of one kind for a person through the data manager.
struct KindStore {
    // Names the kind in failure messages and is the table whose rows the tests count.
    const char* table;
    // Makes a new record on each call and answers whether it was stored, so one entry can be
    // called again and again.
    std::function<bool(CIxoBDataManager&, CIxoPerson*)> store;
};

// The record type is deduced from the method that is passed in, which ties each entry's table name
// and record to the same kind.
template <class R>
KindStore StoreOf(bool (CIxoBDataManager::*add)(R*, bool)) {
    // Captures the method pointer by value; the returned function may outlive this call, as the
    // entries in the table below do.
    return {TestKindOf<R>::table, [add](CIxoBDataManager& m, CIxoPerson* person) {
                R test(person);
                test.SetName("t");
                test.SetData(Samples{{0, 90, 100, 0, 60}, {1, 95, 100, 0, 60}});
                const bool stored = (m.*add)(&test, true);
                // A refused store leaves the record as the window holds it, for another try.
                if (!stored) {
                    // Checked here, because the record is local and gone once the function
                    // returns. Any kind whose store is refused goes through this check.
                    EXPECT_TRUE(test.ID == -1 && test.Created == 0 && test.Data.front().Second == 0);
                }
                return stored;
            }};
}

// Seven kinds share the signature StoreOf expects. The eighth is written out, since AddZorqTest
// takes a single argument and returns the cached test or null instead of a bool. Tests take the
// number of kinds, 8, from the size of this table, so a new kind belongs here.
const KindStore kKindStores[] = {
    StoreOf(&CIxoBDataManager::AddAstrandTest),
    StoreOf(&CIxoBDataManager::AddCustomTest),
    StoreOf(&CIxoBDataManager::AddManualTest),
    StoreOf(&CIxoBDataManager::AddPWCTest),
    StoreOf(&CIxoBDataManager::AddWHOTest),
    StoreOf(&CIxoBDataManager::AddYMCATest),
    StoreOf(&CIxoBDataManager::AddRampTest),
    {TestKindOf<CIxoTesvalZorqTest>::table,
     [](CIxoBDataManager& m, CIxoPerson* person) {
         CIxoTesvalZorqTest test(person);
         test.AddBout(CIxoTesvalZorqBout());
         return m.AddZorqTest(&test) != nullptr;
     }},
};

// A group's lists not read yet are read with one statement per kind, all
// under one read transaction, whatever the group's size; a list read before
// stays the one it was, and a member without tests is not asked again.
TEST_F(DataManagerTestsTest, AGroupsUnreadListsAreReadWithAStatementPerKindUnderOneLock) {
    CIxoPerson* ola = AddPerson(club, "Berg");
    const int kimId = AddPerson(club, "Ek")->ID;  // no tests
    for (CIxoPerson* person : {eva, ola})
        for (const KindStore& kind : kKindStores) ASSERT_TRUE(kind.store(*m, person)) << kind.table;
    // IDs are kept instead of pointers, because the group and persons are looked up again after
    // the file is reopened.
    const int clubId = club->ID, evaId = eva->ID;
    Open();
    CIxoGroup* group = m->FindGroupById(clubId);
    ASSERT_NE(group, nullptr);
    // Eva's WHO list is read before the group is loaded. Its address is compared at the end, so
    // the group read must not rebuild a list callers may already point into.
    const CIxoWHO* readBefore = &m->GetWHOTests(m->FindPersonById(evaId)).front();

    // Collected by the trace callback, which gets nothing but this struct: the connection is in it
    // so that the callback can ask for the transaction state.
    struct Reads {
        sqlite3* db;
        int ofTestTables = 0;
        int outsideTransaction = 0;
    };
    const auto readsOf = [&](const std::function<void()>& f) {
        Reads reads{Db()};
        sqlite3_trace_v2(
            Db(), SQLITE_TRACE_STMT,
            [](unsigned, void* context, void* statement, void*) {
                auto& r = *static_cast<Reads*>(context);
                // Only statements that read from the test tables count, so BEGIN, COMMIT and reads
                // of other tables don't disturb the numbers.
                if (std::string(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))).find("FROM Tesval") ==
                    std::string::npos)
                    return 0;
                ++r.ofTestTables;
                // Autocommit is on when no transaction is open, so a non-zero answer means that
                // this read ran without the common lock.
                if (sqlite3_get_autocommit(r.db)) ++r.outsideTransaction;
                return 0;
            },
            &reads);
        f();
        // Ends the trace while the struct it writes to still exists.
        sqlite3_trace_v2(Db(), 0, nullptr, nullptr);
        return reads;
    };
    const Reads first = readsOf([&] { m->CacheTestsOfGroup(*group); });
    // Eight kinds make eight statements, although there are three members and one of the lists had
    // been read already. A read per member would show up as a larger number.
    EXPECT_EQ(first.ofTestTables, static_cast<int>(std::size(kKindStores)));
    EXPECT_EQ(first.outsideTransaction, 0);

    const Reads again = readsOf([&] {
        m->CacheTestsOfGroup(*group);
        for (CIxoPerson& member : group->Members) {
            // The member without tests has to answer 0 from memory as well; asking the file again
            // would raise the count checked below.
            EXPECT_EQ(m->GetAstrandTests(&member).size(), member.ID == kimId ? 0u : 1u);
            EXPECT_EQ(m->GetZorqTests(&member).size(), member.ID == kimId ? 0u : 1u);
            for (const CIxoRamp& test : m->GetRampTests(&member)) EXPECT_EQ(test.Person, &member);
        }
    });
    EXPECT_EQ(again.ofTestTables, 0);
    EXPECT_EQ(&m->GetWHOTests(m->FindPersonById(evaId)).front(), readBefore);
}

// Another program's connection on the same file.
class AnotherProgramsDeletion : public DataManagerTestsTest {
protected:
    void SetUp() override {
        // The texts must be loaded, because the expected message is looked up in them by key.
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        DataManagerTestsTest::SetUp();
    }
    void DeleteEva() {
        // Goes around the data manager: its person object stays valid and cached while the row is
        // gone from the file.
        ASSERT_EQ(other.Exec("DELETE FROM Persons WHERE ID = " + std::to_string(eva->ID)), SQLITE_OK);
    }
    std::string GoneMessage() const {
        // The person's name and the file's path fill the places in the text, so a message about
        // someone else or another file fails the comparison.
        return FormatText(TextCtrl::Instance().GetText("CIxoBDataManager", "_TestPersonGone"),
                          {"Lund", "Eva", Path()});
    }
    // Asked through the second connection, which sees committed rows only.
    long long TestsIn(const char* table) { return other.Int(std::string("SELECT COUNT(*) FROM ") + table); }

    // Opened while the fixture object is constructed, before SetUp runs, so Path() has to be
    // usable from construction on.
    RawConnection other{Path()};
};

// The person's row is asked under the store's write lock: between the answer
// and the insert no other program can delete the person.
TEST_F(AnotherProgramsDeletion, EveryKindAsksForThePersonsRowUnderTheStoresWriteLock) {
    // Counts how often the person's row was asked for and how often the other connection was kept
    // from writing at that moment.
    struct Probe {
        RawConnection* other;
        int asked = 0;
        int otherWriterRefused = 0;
    } probe{&other};
    sqlite3_trace_v2(
        Db(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void*) {
            auto& p = *static_cast<Probe*>(context);
            if (std::string(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)))
                    .find("FROM Persons WHERE ID") == std::string::npos)
                return 0;
            ++p.asked;
            // BEGIN IMMEDIATE asks for the write lock at once. SQLITE_BUSY therefore shows that
            // the store took it before asking for the person, not just before the insert.
            if (p.other->Exec("BEGIN IMMEDIATE") == SQLITE_BUSY) {
                ++p.otherWriterRefused;
            } else {
                // Here the other connection did get the lock. It has to give it back, or the store
                // being watched would be blocked by the test itself.
                p.other->Exec("ROLLBACK");
            }
            return 0;
        },
        &probe);
    for (const KindStore& kind : kKindStores) EXPECT_TRUE(kind.store(*m, eva)) << kind.table;
    sqlite3_trace_v2(Db(), 0, nullptr, nullptr);
    EXPECT_EQ(probe.asked, static_cast<int>(std::size(kKindStores)));
    // With eight kinds both numbers must be 8: one question per store, each of them under the
    // lock.
    EXPECT_EQ(probe.otherWriterRefused, probe.asked);
}

TEST_F(AnotherProgramsDeletion, NoKindStoresATestForThePersonAndEachTryNamesThePerson) {
    // One test of each kind is stored while the person still exists, so the refusals below are
    // known to come from the deletion.
    for (const KindStore& kind : kKindStores) ASSERT_TRUE(kind.store(*m, eva)) << kind.table;
    const int before = m->CountAllTests();
    // An ASSERT in a helper leaves only the helper; this wrapper makes the test stop as well.
    ASSERT_NO_FATAL_FAILURE(DeleteEva());

    for (const KindStore& kind : kKindStores) {
        SCOPED_TRACE(kind.table);
        prompts.Clear();
        const long long inTable = TestsIn(kind.table);
        // The store, and Save again while the person is still missing.
        EXPECT_FALSE(kind.store(*m, eva));
        EXPECT_FALSE(kind.store(*m, eva));
        // Two tries, two messages: the second refusal isn't silent, and neither try adds a second
        // box of its own.
        EXPECT_EQ(prompts.Texts(), std::vector<std::string>(2, GoneMessage()));
        EXPECT_EQ(TestsIn(kind.table), inTable);
    }
    EXPECT_EQ(m->CountAllTests(), before);
    // A store that finds the person missing must not bring the row back to satisfy itself.
    EXPECT_EQ(other.Int("SELECT COUNT(*) FROM Persons WHERE ID = " + std::to_string(eva->ID)), 0)
        << "no person is made anew";
    EXPECT_EQ(m->GetWHOTests(eva).size(), 1u) << "the cache holds what the file holds";
}

// An anaerobic test stored before the deletion is not rewritten for a person who is gone.
TEST_F(AnotherProgramsDeletion, AStoredAnaerobicTestIsNotReplacedForThePerson) {
    CIxoTesvalZorqTest first(eva);
    first.SetName("first");
    // The cached record, which the replacement names as the test to overwrite.
    CIxoTesvalZorqTest* stored = m->AddZorqTest(&first);
    ASSERT_NE(stored, nullptr);
    ASSERT_NO_FATAL_FAILURE(DeleteEva());
    prompts.Clear();

    CIxoTesvalZorqTest completed(eva);
    completed.SetName("completed");
    // The replacement brings a bout that the stored test doesn't have, so a half-done replacement
    // would show in the bouts table too.
    completed.AddBout(CIxoTesvalZorqBout());
    EXPECT_FALSE(m->ReplaceZorqTest(*stored, completed));
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{GoneMessage()});
    // Name and bouts are read through the other connection: the old row is still whole and nothing
    // was added beside it.
    EXPECT_EQ(other.Text("SELECT Name FROM TesvalZorqTests"), "first");
    EXPECT_EQ(TestsIn("TesvalZorqBouts"), 0);
}

// Person IDs are MAX(ID)+1: program B removes Eva, the newest person, for good and adds Ola, who
// takes Eva's ID. This program, still holding Eva, stores nothing for Ola and names Eva.
TEST_F(AnotherProgramsDeletion, NoKindStoresThePersonsTestForOneWhoTookTheID) {
    // Eva made long ago, as this program loads her: Ola's Created differs whatever the clock.
    ASSERT_EQ(other.Exec("UPDATE Persons SET Created = 43000.25"), SQLITE_OK);
    const int id = eva->ID, clubId = club->ID;
    Open();
    eva = m->FindPersonById(id);
    ASSERT_NE(eva, nullptr);
    {
        RecordingPrompts programB;
        CIxoBDataManager b(OpenDatabase(Path(), programB));
        // Eva is the newest person, so removing her frees the highest ID for the next one added.
        ASSERT_TRUE(b.RemovePerson(b.FindPersonById(id)));
        CIxoPerson ola(b.FindGroupById(clubId));
        ola.SetLastName("Holm");
        ola.SetFirstName("Ola");
        ASSERT_NE(b.AddPerson(ola), nullptr);
        // The test means something only if the ID really was reused. With a different ID the
        // person's row would simply be missing, which the earlier tests cover.
        ASSERT_EQ(ola.ID, id) << "the freed ID";
    }
    // The block's own prompts object is gone by now, so the fixture's is installed before the
    // stores that have to report.
    UserPrompts::Install(&prompts);
    prompts.Clear();

    for (const KindStore& kind : kKindStores) {
        SCOPED_TRACE(kind.table);
        EXPECT_FALSE(kind.store(*m, eva));
        // A check for the ID alone would find Ola's row and store the test under her name.
        EXPECT_EQ(TestsIn(kind.table), 0) << "Ola has no test";
    }
    // Eight refusals, each naming Eva, the person this program holds, and not Ola, who has the ID
    // now.
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>(std::size(kKindStores), GoneMessage()));
    EXPECT_EQ(other.Text("SELECT FirstName FROM Persons WHERE ID = " + std::to_string(id)), "Ola");
}

// A Created that another program wrote as NULL or as text is compared as the load reads it: the
// person loaded from such a row is that row's person.
TEST_F(AnotherProgramsDeletion, APersonsRowWithACreatedOfAnotherProgramIsStillThePersons) {
    const int id = eva->ID;
    // No value, a date as text, a number as text and a one-byte blob. SQLite lets a row hold any
    // of these, whatever the column was declared as.
    for (const char* created : {"NULL", "'2024-05-01 10:00'", "'45000.125'", "X'00'"}) {
        SCOPED_TRACE(created);
        ASSERT_EQ(other.Exec(std::string("UPDATE Persons SET Created = ") + created), SQLITE_OK);
        // Reopening loads the person from the changed row, so the Created in memory and the one
        // compared by the store start from the same stored value.
        Open();
        eva = m->FindPersonById(id);
        ASSERT_NE(eva, nullptr);
        prompts.Clear();
        EXPECT_TRUE(kKindStores[0].store(*m, eva));
        EXPECT_TRUE(prompts.Texts().empty());
    }
    // One store succeeds per form of Created, so four rounds leave four rows.
    EXPECT_EQ(TestsIn(kKindStores[0].table), 4);
}

TEST_F(DataManagerTestsTest, UpdatingARampTestChangesOnlyItsMaximalHeartRate) {
    CIxoRamp test = NewTest<CIxoRamp>(eva, "r");
    ASSERT_TRUE(m->AddRampTest(&test, true));
    // Copied after the store, so it carries the ID by which the update finds its row.
    CIxoRamp changed = test;
    changed.SetMaxHeartRate(185);
    // Changed to show that it is ignored: both the cached test and the row take over the heart
    // rate alone.
    changed.SetName("Other");
    ASSERT_TRUE(m->UpdateRampTest(&changed));
    EXPECT_EQ(m->GetRampTests(eva).front().MaxHeartRate, 185);
    EXPECT_EQ(m->GetRampTests(eva).front().Name, "r");
    EXPECT_EQ(Int("SELECT MaxHeartRate FROM TesvalR60RampTests"), 185);
}

TEST_F(DataManagerTestsTest, AnAnaerobicTestIsStoredAndDeletedWithItsBouts) {
    CIxoTesvalZorqTest test(eva);
    test.SetName("Sprint");
    for (int n = 0; n < 3; ++n) {
        CIxoTesvalZorqBout bout;
        bout.SetExecuteNumber(n);
        bout.SetBrakeWeight(7.5);
        bout.FlyWheelLog = {n, n + 1};
        test.AddBout(bout);
    }
    // The answer points at the cached test, which is a different object from the caller's record
    // but has the same ID.
    CIxoTesvalZorqTest* cached = m->AddZorqTest(&test);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached, &m->GetZorqTests(eva).back());
    EXPECT_EQ(cached->ID, test.ID);
    EXPECT_EQ(test.BoutCount(), 3u);
    EXPECT_EQ(cached->BoutCount(), 0u);  // as a read of the file gives it
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalZorqTests"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalZorqBouts WHERE TestID = " + std::to_string(test.ID)), 3);

    {
        StatementCounter counter(Db());
        ASSERT_TRUE(m->LoadZorqBoutsOfPerson(eva));
        // One statement fetches the bouts of all the person's tests; there is no query per test.
        EXPECT_EQ(counter.Count(), 1);
    }
    ASSERT_EQ(cached->BoutCount(), 3u);
    // Each loaded bout must point back at the cached test, not at the caller's record it was first
    // added to.
    for (const auto& bout : cached->Bouts()) EXPECT_EQ(bout.Test, cached);
    StatementCounter counter(Db());
    // The bouts are in memory already: the call still answers 3 but runs no statement.
    EXPECT_EQ(m->LoadZorqBouts(*cached), 3);
    EXPECT_EQ(counter.Count(), 0);

    ASSERT_TRUE(m->DeleteZorqTest(cached));
    // The test and its three bouts go together, so no bout is left behind pointing at a missing
    // test.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalZorqTests") + Int("SELECT COUNT(*) FROM TesvalZorqBouts"), 0);
    EXPECT_TRUE(m->GetZorqTests(eva).empty());
}

TEST_F(DataManagerTestsTest, AnAnaerobicTestWhoseBoutsCannotBeStoredIsNotStored) {
    // The test's own table stays usable, so it is the bouts, the second part of the store, that
    // fail. The test's row has to be undone with them.
    Exec("DROP TABLE TesvalZorqBouts");
    const std::string noTable =
        DatabaseFailureMessage(Path(), SQLITE_ERROR, "no such table: TesvalZorqBouts");
    CIxoTesvalZorqTest test(eva);
    test.AddBout(CIxoTesvalZorqBout());
    EXPECT_EQ(m->AddZorqTest(&test), nullptr);
    // The ID and Created are back to the values of a record not stored yet, as after any refused
    // store.
    EXPECT_EQ(test.ID, -1);
    EXPECT_EQ(test.Created, 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalZorqTests"), 0);
    EXPECT_TRUE(m->GetZorqTests(eva).empty());
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{noTable});
}

TEST_F(DataManagerTestsTest, APersonsTestsGoUnlessAnotherProgramHoldsSome) {
    ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    StoredWHO("w");
    CIxoRamp ramp = NewTest<CIxoRamp>(eva, "r");
    ASSERT_TRUE(m->AddRampTest(&ramp, true));
    CIxoTesvalZorqTest zorq(eva);
    ASSERT_NE(m->AddZorqTest(&zorq), nullptr);
    // Two references to another program's tables: "Gone" names a table that doesn't exist, while
    // PeerTests does and is about to hold a row for Eva.
    Exec("CREATE TABLE PeerTests (PersonID integer);"
         "INSERT INTO TestReferences (ID, Software, TableName) VALUES (20, 'Peer Software', 'Gone'),"
         "(21, 'Peer Software', 'PeerTests')");
    Exec("INSERT INTO PeerTests VALUES (" + std::to_string(eva->ID) + ")");

    EXPECT_FALSE(m->DeleteTestsOfPerson(eva));
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Lund, Eva has tests stored by Peer Software.\nThese tests "
                                                        "cannot be deleted here, so the person is kept."});
    // The refusal comes before any deletion counts: one WHO, one ramp and one anaerobic test, 3 in
    // all, are still there.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60WHOTests") + Int("SELECT COUNT(*) FROM TesvalR60RampTests") +
                  Int("SELECT COUNT(*) FROM TesvalZorqTests"),
              3);
    // A reference to a missing table can't hold anyone's tests. It is dropped along the way, even
    // though the deletion itself was refused.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TestReferences WHERE TableName = 'Gone'"), 0);

    // With the peer's row gone the same person can be removed, although the reference to the now
    // empty table is still there.
    Exec("DELETE FROM PeerTests");
    ASSERT_TRUE(m->RemovePerson(eva));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60WHOTests") + Int("SELECT COUNT(*) FROM TesvalR60RampTests") +
                  Int("SELECT COUNT(*) FROM TesvalZorqTests") + Int("SELECT COUNT(*) FROM Persons"),
              0);
    EXPECT_TRUE(club->Members.empty());
}

TEST_F(DataManagerTestsTest, APersonsTestsStayWhenAnotherProgramsTableCannotBeAsked) {
    // The peer's table fails at the step once `unreadable` is set, as a damaged page would.
    static bool unreadable = false;
    // The variable is static because the lambda must capture nothing to serve as a C callback. It
    // therefore outlives the test and is reset for a repeated run.
    unreadable = false;
    auto peerValue = [](sqlite3_context* ctx, int, sqlite3_value** args) {
        if (unreadable) sqlite3_result_error(ctx, "peer row unreadable", -1);
        else sqlite3_result_value(ctx, args[0]);
    };
    // SQLite accepts only deterministic functions in a generated column, hence the flag.
    ASSERT_EQ(sqlite3_create_function(Db(), "peer_value", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, peerValue,
                                      nullptr, nullptr),
              SQLITE_OK);
    // Value is a generated column that is worked out when it is read, not when the row is
    // inserted. The insert succeeds and a later read can be made to fail.
    ASSERT_EQ(Exec("CREATE TABLE PeerTests (PersonID integer, Value integer AS (peer_value(PersonID)));"
                   "INSERT INTO PeerTests (PersonID) VALUES (" + std::to_string(eva->ID) + ");"
                   "INSERT INTO TestReferences (ID, Software, TableName) VALUES (20, 'Peer Software', 'PeerTests')"),
              SQLITE_OK);
    StoredWHO("w");
    const std::string unreadableText = DatabaseFailureMessage(Path(), SQLITE_ERROR, "peer row unreadable");

    unreadable = true;
    EXPECT_FALSE(m->RemovePerson(eva));
    // Switched off before the checks, so the failure is limited to the removal.
    unreadable = false;
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{unreadableText});
    // One test and one person make 2. If the peer's table can't be asked, the answer counts as
    // unknown and not as "no tests", so nothing is deleted.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60WHOTests") + Int("SELECT COUNT(*) FROM Persons"), 2);
    EXPECT_EQ(m->GetWHOTests(eva).size(), 1u);
    EXPECT_EQ(club->Members.size(), 1u);
}

TEST_F(DataManagerTestsTest, RemovingAPersonDeletesStoredTestsTheCacheMissed) {
    StoredWHO("w");
    m->Init();
    // A read that failed leaves the person an empty list until the next reload.
    ASSERT_EQ(Exec("ALTER TABLE TesvalR60WHOTests RENAME TO Hidden"), SQLITE_OK);
    // The table can't be found under its name, so the person ends up with an empty list although a
    // row is stored.
    EXPECT_TRUE(m->GetWHOTests(eva).empty());
    ASSERT_EQ(Exec("ALTER TABLE Hidden RENAME TO TesvalR60WHOTests"), SQLITE_OK);
    // A test another session stored after the read.
    CIxoRamp later = NewTest<CIxoRamp>(eva, "r");
    // Read before the ramp test is inserted below, so this empty list is out of date from then on.
    EXPECT_TRUE(m->GetRampTests(eva).empty());
    ASSERT_TRUE(CIxoRampDataCtrl(m->GetDatabase()).InsertTest(later, false));

    // Both lists in the cache are empty while the file holds two tests. The removal has to delete
    // by person in the tables; going by the lists would leave both rows orphaned.
    ASSERT_TRUE(m->RemovePerson(eva));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60WHOTests") + Int("SELECT COUNT(*) FROM TesvalR60RampTests") +
                  Int("SELECT COUNT(*) FROM Persons"),
              0);
}

TEST_F(DataManagerTestsTest, AfterTheDatabaseIsOpenedOnAnotherFileEveryTestQueryAsksThatFile) {
    // The statements a control keeps prepared must follow the database object
    // to the file Change Database opens it on.
    CIxoWHO here = StoredWHO("Here");
    CIxoWHO copy = here;
    // Runs the query once against the first file, so that a prepared statement may already exist
    // when the file changes.
    ASSERT_TRUE(m->WHOTestExists(copy));
    ASSERT_EQ(m->GetWHOTests(eva).size(), 1u);
    const int evaId = eva->ID;

    // Another file with the same group and person, and no tests.
    const std::string other = dir.File("other.s3db");
    {
        CIxoBDataManager there(OpenDatabase(other, prompts));
        CIxoGroup group;
        group.SetName("Club");
        CIxoPerson person(there.AddGroup(group));
        person.SetLastName("Lund");
        CIxoPerson* stored = there.AddPerson(person);
        ASSERT_TRUE(stored);
        // The IDs must match. Otherwise a statement still asking the first file would find nothing
        // for this person, and the checks below would pass for the wrong reason.
        ASSERT_EQ(stored->ID, evaId);
    }
    // The same database object is opened on the new path, and the controls that hold it stay in
    // use. The reload then replaces the persons and groups in memory.
    ASSERT_TRUE(m->GetDatabase()->OpenPath(other));
    m->Reload();
    CIxoPerson* evaThere = m->FindPersonById(evaId);
    ASSERT_TRUE(evaThere);

    EXPECT_TRUE(m->GetWHOTests(evaThere).empty());
    // The copy still points at the person from before the reload, so it is given the one loaded
    // from the new file.
    copy.Person = evaThere;
    EXPECT_FALSE(m->WHOTestExists(copy));
    CIxoWHO stored = NewTest<CIxoWHO>(evaThere, "There");
    ASSERT_TRUE(m->AddWHOTest(&stored, false));
    EXPECT_EQ(Text("SELECT group_concat(Name) FROM TesvalR60WHOTests"), "There");
    // A separate connection to the first file shows that the new test wasn't written there.
    EXPECT_EQ(RawConnection(Path()).Text("SELECT group_concat(Name) FROM TesvalR60WHOTests"), "Here");
}

// Another program holds the file past the wait while the browser shows a group
// of two and one member: a read that gave up gave no answer. Each view tells it
// once, as a read; nothing unread is kept as "no tests": the next view reads it
// again, without a reload. A change keeps its own words.
class DataManagerUnderAnotherProgramsLock : public DataManagerTextsFixture {};

TEST_F(DataManagerUnderAnotherProgramsLock, AReadThatGaveUpIsToldOnceAsAReadAndReadAgainAtTheNextView) {
    CIxoPerson* bo = AddPerson(club, "Berg");
    CIxoWHO test = NewTest<CIxoWHO>(eva, "t");
    ASSERT_TRUE(CIxoWHODataCtrl(m->GetDatabase()).InsertTest(test, false));
    const int clubId = club->ID, evaId = eva->ID, boId = bo->ID;
    m->Init();  // nothing read or counted yet
    club = m->FindGroupById(clubId);
    eva = m->FindPersonById(evaId);
    CaIxoDatabase* db = m->GetDatabase();
    const std::string readWords = DatabaseInUseForReadingText(Path(), "database is locked");

    {
        OtherProgramsLock other(db, Path());
        {
            // Marks the reads in this block as belonging to one view. The messages are compared
            // after the block has closed.
            const CaIxoDatabase::ViewRead view(db);
            // A count that couldn't be read is no value at all. A 0 here would tell the user that
            // the group has no tests.
            EXPECT_EQ(m->CountWHOTests(club), std::nullopt)
                << "its own read gave up: no member's read after it";
        }
        EXPECT_EQ(prompts.Texts(), std::vector<std::string>{readWords});
        EXPECT_FALSE(m->TestsCached(TestKind::WHO, *m->FindPersonById(boId)));
    }
    db->IsUnchanged();  // the poll's read gets through: the file is free again
    prompts.Clear();
    {
        OtherProgramsLock other(db, Path());
        {
            const CaIxoDatabase::ViewRead view(db);
            // The caller still gets a usable empty list. Whether it is a real answer is told by
            // TestsCached, which stays false.
            EXPECT_TRUE(m->GetWHOTests(eva).empty());
            EXPECT_FALSE(m->TestsCached(TestKind::WHO, *eva));
            EXPECT_EQ(m->CountWHOTests(club), std::nullopt);
            EXPECT_EQ(m->FindTest(TestKind::WHO, evaId, test.ID), nullptr);
        }
        EXPECT_EQ(prompts.Texts(), std::vector<std::string>{readWords}) << "one view, one box";

        prompts.Clear();
        CIxoGroup added;
        added.SetName("Added");
        // A change outside the view fails under the same lock, and its last message must speak of
        // a change and not of reading.
        EXPECT_EQ(m->AddGroup(added), nullptr);
        ASSERT_FALSE(prompts.Texts().empty());
        EXPECT_EQ(prompts.Texts().back(), DatabaseInUseText(Path(), "database is locked"));
    }
    prompts.Clear();
    const std::list<CIxoWHO>& hers = m->GetWHOTests(eva);
    // The same call that came back empty under the lock now finds the test, with no Init or Reload
    // in between.
    ASSERT_EQ(hers.size(), 1u);
    EXPECT_EQ(hers.front().ID, test.ID);
    EXPECT_TRUE(m->TestsCached(TestKind::WHO, *eva));
    EXPECT_EQ(m->CountWHOTests(club), 1);
    EXPECT_NE(m->FindTest(TestKind::WHO, evaId, test.ID), nullptr);
    EXPECT_TRUE(prompts.Texts().empty());
}

}  // namespace

namespace {

// A read outside any view that the lock stopped is no answer either, and a
// change after a view's give-up still waits for the lock, in a change's words.
TEST_F(DataManagerUnderAnotherProgramsLock, AListALockStoppedOutsideAViewIsReadAgainAndAChangeStillWaits) {
    CIxoWHO kept = NewTest<CIxoWHO>(eva, "kept");
    CIxoWHO removed = NewTest<CIxoWHO>(eva, "removed");
    ASSERT_TRUE(CIxoWHODataCtrl(m->GetDatabase()).InsertTest(kept, false));
    ASSERT_TRUE(CIxoWHODataCtrl(m->GetDatabase()).InsertTest(removed, false));
    CIxoPerson* bo = AddPerson(club, "Berg");
    CIxoWHO bos = NewTest<CIxoWHO>(bo, "his");
    ASSERT_TRUE(CIxoWHODataCtrl(m->GetDatabase()).InsertTest(bos, false));
    const int evaId = eva->ID, boId = bo->ID;
    m->Init();
    eva = m->FindPersonById(evaId);
    // Eva's list is in memory before the lock begins, so the deletions further down can pick a
    // test without reading.
    ASSERT_EQ(m->GetWHOTests(eva).size(), 2u);  // read before the lock
    CaIxoDatabase* db = m->GetDatabase();
    // Past the moment a wait is shown, so that the other program can let go from the wait's notice.
    OtherProgramsLock other(db, Path(), lock_wait::kShownAfterRetries + 50);

    EXPECT_TRUE(m->GetWHOTests(m->FindPersonById(boId)).empty());
    EXPECT_FALSE(m->TestsCached(TestKind::WHO, *m->FindPersonById(boId))) << "no mark around it, still no answer";
    {
        const CaIxoDatabase::ViewRead view(db);
        EXPECT_EQ(m->CountWHOTests(nullptr), std::nullopt);
    }
    // The view has given up and reads no longer wait. The rows below show that this doesn't carry
    // over to a change, which waits for the lock all the same.
    ASSERT_FALSE(db->ViewReadsWait());
    prompts.Clear();

    // One deletion under the lock: whether the other program lets go during the wait, whether the
    // test is then removed, and which messages appear.
    struct Row {
        const char* what;
        bool otherLetsGo;
        bool removedNow;
        std::vector<std::string> texts;
    };
    // The order matters. The first row must leave the test in place for the second to delete, and
    // the lock isn't taken again once it has been released.
    const Row rows[] = {
        {"the lock outlasts the wait", false, false, {DatabaseInUseText(Path(), "database is locked")}},
        {"the other program lets go while it waits", true, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        prompts.Clear();
        const int waitsBefore = prompts.LockWaitsBegun();
        // Called when a wait begins and when it ends. Releasing at the beginning lets the waiting
        // deletion get through by itself.
        prompts.onLockWait = [&](bool began) {
            if (began && row.otherLetsGo) other.Release();
        };
        // Taken anew in each round; the name check makes sure that the refused deletion left the
        // same test at the end of the list.
        CIxoWHO* hers = &m->GetWHOTests(eva).back();
        ASSERT_EQ(hers->Name, "removed");
        EXPECT_EQ(m->DeleteWHOTest(hers), row.removedNow);
        EXPECT_EQ(prompts.LockWaitsBegun(), waitsBefore + 1) << "it waited, shown";
        EXPECT_EQ(prompts.Texts(), row.texts);
    }
    // The callback refers to the loop's row, which no longer exists here, so it must not be called
    // again.
    prompts.onLockWait = nullptr;
    // Two tests less the one deleted in the second round.
    EXPECT_EQ(m->GetWHOTests(eva).size(), 1u);
    EXPECT_EQ(m->GetWHOTests(m->FindPersonById(boId)).size(), 1u) << "read again once the file is free";
}

// The reload after another program's change, or the user's Refresh, while the
// other program holds the file for longer than the wait.
TEST_F(DataManagerUnderAnotherProgramsLock, AReloadTheLockStoppedIsIncompleteUntilThePollCanReadTheFile) {
    CIxoCustomProtocol protocol;
    protocol.SetName("Steps");
    ASSERT_TRUE(m->AddCustomProtocol(protocol));
    AddPerson(club, "Berg");
    CaIxoDatabase* db = m->GetDatabase();
    db->IsUnchanged();  // the poll has seen this program's own changes
    const int generation = m->LoadGeneration();
    const int clubId = club->ID;
    std::string counterBefore;
    {
        OtherProgramsLock other(db, Path());
        m->Reload();
        EXPECT_TRUE(m->LoadIncomplete());
        EXPECT_EQ(prompts.Texts(), std::vector<std::string>{DatabaseInUseForReadingText(Path(), "database is locked")});
        // No value, and not 0: an empty file and one that couldn't be read have to be told apart.
        EXPECT_EQ(m->GetGroupCount(), std::nullopt);
        EXPECT_EQ(m->GetPersonCount(), std::nullopt);
        EXPECT_EQ(m->FirstGroup(), nullptr) << "nothing half read stands for the file";
        EXPECT_TRUE(m->CustomProtocols().empty());
        EXPECT_FALSE(m->ReloadDue()) << "the counter cannot be read yet";
        EXPECT_FALSE(m->ReloadDue());
    }
    counterBefore = Text("SELECT n FROM counter_table");
    EXPECT_TRUE(m->ReloadDue()) << "nobody changed the file, but the last reload missed it";
    m->Reload();
    EXPECT_FALSE(m->LoadIncomplete());
    EXPECT_EQ(m->GetGroupCount(), 1);
    EXPECT_EQ(m->GetPersonCount(), 2);
    ASSERT_NE(m->FindGroupById(clubId), nullptr);
    EXPECT_EQ(m->CustomProtocols().size(), 1u);
    // Counts the messages of the whole test: the stopped reload told the user once, and neither
    // asking whether a reload is due nor the reload that succeeded added another.
    EXPECT_EQ(prompts.Count(), 1u);
    EXPECT_FALSE(m->ReloadDue());
    EXPECT_EQ(Text("SELECT n FROM counter_table"), counterBefore) << "no change was needed for it";
    // Both reloads count, the stopped one too, because it also replaced what was in memory.
    EXPECT_EQ(m->LoadGeneration(), generation + 2);
}

}  // namespace
