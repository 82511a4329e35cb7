#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "support/DataManagerFixture.h"
#include "support/OtherProgramsLock.h"

namespace {

class DataManagerLastUsedTest : public DataManagerFixture {};

TEST_F(DataManagerLastUsedTest, TheFiveNewestTestsAndEachPersonOnce) {
    for (int i = 0; i < 6; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // distinct Created times
        CIxoWHO test = NewTest<CIxoWHO>(eva, std::to_string(i));
        ASSERT_TRUE(m->AddWHOTest(&test, true));
        ASSERT_TRUE(m->AddLastUsedTest(test, TestKind::WHO));
    }
    const auto tests = m->GetLastUsedObjects(1);
    ASSERT_EQ(tests.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        CIxoBaseTest* resolved = m->GetTestOfLastUsedObject(*tests[i]);
        ASSERT_NE(resolved, nullptr);
        EXPECT_EQ(resolved->Name, std::to_string(5 - i));
        EXPECT_EQ(resolved, &*std::next(m->GetWHOTests(eva).begin(), 5 - i));
    }

    EXPECT_TRUE(m->AddLastUsedPerson(*eva));
    EXPECT_FALSE(m->AddLastUsedPerson(*eva));
    EXPECT_EQ(m->GetLastUsedObjects(0).size(), 1u);
    EXPECT_TRUE(m->GetLastUsedObjects(2).empty());
    try {
        m->GetLastUsedObjects(3);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "GetLastUsedObjects: Type should be in range [0, 2]");
    }
}

TEST_F(DataManagerLastUsedTest, TestObjectsThatNameNoCachedTestResolveToNull) {
    CIxoWHO test = NewTest<CIxoWHO>(eva, "w");
    ASSERT_TRUE(m->AddWHOTest(&test, true));
    struct Case { int kind; std::vector<int32_t> data; bool found; };
    const Case cases[] = {
        {1, {test.ID, eva->ID}, true},
        {1, {test.ID}, false},            // too short
        {1, {test.ID, 999}, false},       // no such person
        {2, {test.ID, eva->ID}, false},   // another kind
        {8, {test.ID, eva->ID}, false},   // no kind
        {1, {test.ID + 1, eva->ID}, false},
    };
    for (const auto& c : cases) {
        CIxoLastObject object;
        object.ObjectType = 1;
        object.ReferenceID = c.kind;
        object.SetData(c.data);
        EXPECT_EQ(m->GetTestOfLastUsedObject(object) != nullptr, c.found) << c.kind << " " << c.data.size();
    }
    ASSERT_TRUE(m->AddLastUsedTest(test, TestKind::WHO));
    ASSERT_TRUE(m->DeleteWHOTest(&m->GetWHOTests(eva).front()));
    auto objects = m->GetLastUsedObjects(1);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(m->GetTestOfLastUsedObject(*objects[0]), nullptr);
    ASSERT_TRUE(m->DeleteLastUsedObject(*objects[0]));
    EXPECT_TRUE(m->GetLastUsedObjects(1).empty());
}

TEST_F(DataManagerLastUsedTest, LookupsFollowTheLoadedGroups) {
    CIxoGroup* bin = m->GetRecycleBinGroup();
    ASSERT_NE(bin, nullptr);
    EXPECT_TRUE(bin->IsRecycleBin());
    CIxoPerson* binned = AddPerson(bin, "Binned");
    EXPECT_EQ(m->FindPersonById(binned->ID), binned);
    EXPECT_EQ(m->FindGroupById(club->ID), club);
    const int evaId = eva->ID;
    ASSERT_TRUE(m->RemovePerson(eva));
    EXPECT_EQ(m->FindPersonById(evaId), nullptr);
    EXPECT_EQ(m->FindGroupById(999), nullptr);

    std::vector<CIxoPerson*> recent = m->GetRecentPersons(5);
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0]->LastName, "Binned");
    EXPECT_EQ(recent[0]->Group, bin);
    EXPECT_NE(recent[0], binned);  // a snapshot

    const int binId = bin->ID;
    const int generation = m->LoadGeneration();
    m->Reload();
    EXPECT_NE(m->LoadGeneration(), generation);
    CIxoGroup* reloadedBin = m->GetRecycleBinGroup();
    ASSERT_NE(reloadedBin, nullptr);
    EXPECT_TRUE(reloadedBin->IsRecycleBin());
    EXPECT_EQ(reloadedBin, m->FindGroupById(binId));
    CIxoGroup* walked = nullptr;
    for (CIxoGroup* g = m->FirstGroup(); g; g = m->NextGroup())
        if (g->IsRecycleBin()) walked = g;
    EXPECT_EQ(reloadedBin, walked);
}

TEST_F(DataManagerLastUsedTest, TransactionsReportSqlitesResult) {
    EXPECT_EQ(m->BeginTransaction(), SQLITE_OK);
    EXPECT_EQ(m->BeginTransaction(), SQLITE_ERROR);
    EXPECT_EQ(m->EndTransaction(), SQLITE_OK);
    EXPECT_EQ(m->EndTransaction(), SQLITE_ERROR);
}

// A command notes what the user opened beside what they asked for: another
// program holding the file must not hold the command up, nor speak of a change.
TEST_F(DataManagerLastUsedTest, AnEntryUnderAnotherProgramsLockIsLeftOutAtOnceWhileOtherFailuresAreShown) {
    ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    CaIxoDatabase* db = m->GetDatabase();
    const auto entries = [&] { return Int("SELECT COUNT(*) FROM LastUsedObjects"); };
    {
        // A limit long past the moment a wait is shown: an entry waiting for
        // it would show the wait, and the other program lets go there.
        OtherProgramsLock other(db, Path(), 20000);
        prompts.onLockWait = [&](bool began) {
            if (began) other.Release();
        };
        const CaIxoDatabase::LockStopCheck command(db);
        EXPECT_FALSE(m->AddLastUsedComparison({eva->ID}, 1));
        EXPECT_FALSE(m->AddLastUsedPerson(*eva));
        EXPECT_EQ(prompts.LockWaitsBegun(), 0);
        EXPECT_TRUE(prompts.Texts().empty());
        EXPECT_FALSE(command.Stopped()) << "no stop of the command's own reads";
        EXPECT_TRUE(db->ViewReadsWait());
        EXPECT_EQ(db->BusyLimit(), 20000);
        prompts.onLockWait = nullptr;
    }
    EXPECT_EQ(entries(), 0);

    for (int i = 0; i < 6; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // distinct Created times
        EXPECT_TRUE(m->AddLastUsedComparison({eva->ID, i}, 1));
    }
    EXPECT_EQ(entries(), 5);
    EXPECT_TRUE(m->AddLastUsedPerson(*eva));
    EXPECT_TRUE(prompts.Texts().empty());

    ASSERT_EQ(Exec("PRAGMA query_only = 1"), SQLITE_OK);
    EXPECT_FALSE(m->AddLastUsedComparison({eva->ID}, 1));
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{DatabaseFailureMessage(
                                   Path(), SQLITE_READONLY, "attempt to write a readonly database")});
}

}  // namespace
