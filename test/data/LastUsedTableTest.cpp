/*
 * Checks the list of recently used persons, tests and comparisons, which share one table and are
 * told apart by object type 0, 1 and 2. Adding a test trims its own type to the five newest
 * entries and leaves the others alone. Persons are listed once, while tests may repeat. Entries
 * load newest first by their creation time, so the tests keep those times distinct.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "data/IxoLastObjectDataCtrl.h"
#include "support/TestDatabase.h"

namespace {

// Fixture whose controller is built inside a transaction, after the database it points to. The
// member order also makes the controller go first on destruction.
class LastUsedTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.InTransaction([&] { ctrl = std::make_unique<CIxoLastObjectDataCtrl>(&t.db); });
    }
    // Rows as another session left them, with distinct times (the older, the
    // smaller the ID) and the ID as ReferenceID.
    void StoreRows(int objectType, int count) {
        // The counter runs on across calls, so rows of different types never share an ID and later
        // calls store newer rows.
        for (int i = 0; i < count; ++i, ++nextId) {
            const std::string id = std::to_string(nextId);
            t.Exec("INSERT INTO LastUsedObjects VALUES (" + id + ", " + std::to_string(objectType) + ", " + id + ", " +
                   std::to_string(45000 + nextId) + ", NULL)");
        }
    }
    // Keeps the order in which the entries were loaded, so callers check the sorting along with
    // the content.
    std::vector<int> Ids(int objectType) {
        std::vector<CIxoLastObject> entries;
        EXPECT_TRUE(ctrl->LoadByType(objectType, entries));
        std::vector<int> ids;
        for (const auto& e : entries) ids.push_back(e.ID);
        return ids;
    }
    static CIxoPerson PersonWithId(int id) {
        CIxoPerson p;
        p.SetID(id);
        return p;
    }

    TestDatabase t;
    std::unique_ptr<CIxoLastObjectDataCtrl> ctrl;
    int nextId = 1;
};

// Adds tests 101 to 106. The sixth pushes out 101, leaving 106 down to 102.
TEST_F(LastUsedTableTest, EachAdditionKeepsTheFiveNewestOfItsType) {
    StoreRows(0, 2);
    CIxoPerson person = PersonWithId(7);
    for (int i = 1; i <= 6; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // distinct Created times
        CIxoAstrand test(&person);
        test.SetID(100 + i);
        ASSERT_TRUE(ctrl->AddTest(test, 0));
    }
    std::vector<CIxoLastObject> tests;
    ASSERT_TRUE(ctrl->LoadByType(1, tests));
    ASSERT_EQ(tests.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tests[i].ReferenceID, 0);  // the kind code
        // The data holds the test's ID, then its person's ID: {106, 7} for the newest and {102, 7}
        // for the last one kept.
        EXPECT_EQ(tests[i].Data, (std::vector<int32_t>{106 - i, 7}));
    }
    // The older person entries survive, because the limit applies to each type separately.
    EXPECT_EQ(Ids(0), (std::vector<int>{2, 1}));
}

TEST_F(LastUsedTableTest, TrimDeletesOnlyEntriesBeyondTheFiveNewest) {
    struct Case { int persons; int tests; std::vector<int> testsLeft; };
    // In the first case the persons take IDs 1 to 3 and the tests 4 to 10, so 10 down to 6 remain.
    // The other two cases lie below and exactly at the limit, where nothing is deleted and the
    // trim still succeeds.
    const Case cases[] = {
        {3, 7, {10, 9, 8, 7, 6}},
        {0, 2, {2, 1}},
        {0, 5, {5, 4, 3, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tests);
        t.Exec("DELETE FROM LastUsedObjects");
        // Restarts the numbering, so that the expected IDs hold for each case on its own.
        nextId = 1;
        StoreRows(0, c.persons);
        StoreRows(1, c.tests);
        EXPECT_TRUE(ctrl->TrimToNewest(1));
        EXPECT_EQ(Ids(1), c.testsLeft);
        EXPECT_EQ(Ids(0).size(), static_cast<size_t>(c.persons));
    }
}

TEST_F(LastUsedTableTest, APersonIsListedOnce) {
    StoreRows(0, 2);  // persons 1 (the oldest entry) and 2
    CIxoPerson listed = PersonWithId(1);
    EXPECT_TRUE(ctrl->IsPersonListed(listed));
    EXPECT_FALSE(ctrl->AddPerson(listed));
    // Adding a listed person neither adds a row nor moves the old entry to the front.
    EXPECT_EQ(Ids(0), (std::vector<int>{2, 1}));

    CIxoPerson other = PersonWithId(5);
    EXPECT_FALSE(ctrl->IsPersonListed(other));
    EXPECT_TRUE(ctrl->AddPerson(other));
    EXPECT_TRUE(ctrl->IsPersonListed(other));
    std::vector<CIxoLastObject> persons;
    ASSERT_TRUE(ctrl->LoadByType(0, persons));
    ASSERT_EQ(persons.size(), 3u);
    EXPECT_EQ(persons[0].ReferenceID, 5);
    EXPECT_TRUE(persons[0].Data.empty());
    // A person entry has no data, and this is stored as NULL rather than as an empty blob.
    EXPECT_EQ(t.Int("SELECT Data IS NULL FROM LastUsedObjects WHERE ReferenceID = 5"), 1);
}

TEST_F(LastUsedTableTest, TestsAndComparisonsAreListedAsOftenAsAdded) {
    CIxoPerson person = PersonWithId(7);
    CIxoPWC test(&person);
    test.SetID(3);
    ASSERT_TRUE(ctrl->AddTest(test, 5));
    // The same test with the same kind gives a second entry, unlike a person.
    ASSERT_TRUE(ctrl->AddTest(test, 5));
    EXPECT_EQ(Ids(1).size(), 2u);

    // The list becomes the entry's data, in the given order, and the second argument its
    // ReferenceID.
    ASSERT_TRUE(ctrl->AddComparison({12, 1}, 4));
    std::vector<CIxoLastObject> comparisons;
    ASSERT_TRUE(ctrl->LoadByType(2, comparisons));
    ASSERT_EQ(comparisons.size(), 1u);
    EXPECT_EQ(comparisons[0].ObjectType, 2);
    EXPECT_EQ(comparisons[0].ReferenceID, 4);
    EXPECT_EQ(comparisons[0].Data, (std::vector<int32_t>{12, 1}));
}

TEST_F(LastUsedTableTest, LoadReadsWholeIntegersAndAppends) {
    // The blob has ten bytes: two little-endian 32-bit integers, 7 and 1, and two spare bytes that
    // are too few for a third and are dropped.
    t.Exec("INSERT INTO LastUsedObjects VALUES (1, 2, 1, 45000, X'0700000001000000FFFF')");
    // One entry is already present and must survive, as loading appends to the vector.
    std::vector<CIxoLastObject> entries(1);
    ASSERT_TRUE(ctrl->LoadByType(2, entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].Data, (std::vector<int32_t>{7, 1}));
    EXPECT_EQ(entries[1].Created, 45000);
    // A type without rows is a success that adds nothing.
    ASSERT_TRUE(ctrl->LoadByType(3, entries));
    EXPECT_EQ(entries.size(), 2u);
}

}  // namespace
