/*
 * Stores custom protocols in a test database through their table controller and checks them by
 * loading them back and by plain SQL. Stored is the shared path in: it inserts a protocol and
 * returns it with the ID and creation time the insert filled in, which later checks compare
 * against. Rows written by raw SQL stand in for blobs the controller did not produce itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/DateTime.h"
#include "data/IxoCustomDataCtrl.h"
#include "data/IxoProtocolDataCtrl.h"
#include "support/TestDatabase.h"

namespace {

class ProtocolTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.InTransaction([&] { ctrl = std::make_unique<CIxoProtocolDataCtrl>(&t.db); });
    }
    CIxoCustomProtocol Stored(const std::string& name, std::vector<CIxoCustomProtocol::Step> steps = {}) {
        CIxoCustomProtocol p;
        p.SetName(name);
        p.SetCreator("Coach");
        p.SetAdditionalInfo("Info");
        p.SetMode(2);
        p.SetSteps(std::move(steps));
        EXPECT_TRUE(ctrl->Insert(p));
        return p;
    }

    // Declared before ctrl, which is given the address of its db, so that it is destroyed after
    // ctrl.
    TestDatabase t;
    std::unique_ptr<CIxoProtocolDataCtrl> ctrl;
};

TEST_F(ProtocolTableTest, StepsAreStoredEightBytesEach) {
    const auto none = Stored("None");
    const auto two = Stored("Two", {{150, 150}, {60, 25}});
    // A protocol without steps is stored as NULL and loads as an empty list.
    EXPECT_EQ(t.Int("SELECT Data IS NULL FROM TesvalR60Protocols WHERE ID = " + std::to_string(none.ID)), 1);
    // Each step is two 32-bit numbers, low byte first: 150 is 96000000, 60 is 3C000000 and 25 is
    // 19000000.
    EXPECT_EQ(t.Text("SELECT hex(Data) FROM TesvalR60Protocols WHERE ID = " + std::to_string(two.ID)),
              "96000000960000003C00000019000000");

    // Another writer's blobs, one ending in bytes too few for a step.
    t.Exec("INSERT INTO TesvalR60Protocols (ID, Name, Data) VALUES (9, 'Odd', "
           "X'0A000000640000001400000096000000')");
    // Eleven bytes: the first eight give the step 10, 100 and the last three are dropped, with the
    // load still succeeding.
    t.Exec("INSERT INTO TesvalR60Protocols (ID, Name, Data) VALUES (10, 'Short', X'0A00000064000000140000')");
    std::list<CIxoCustomProtocol> loaded;
    ASSERT_TRUE(ctrl->LoadProtocols(loaded));
    ASSERT_EQ(loaded.size(), 4u);
    auto it = loaded.begin();
    EXPECT_TRUE(it->Steps.empty());  // None
    ++it;
    EXPECT_EQ(it->Steps, (std::vector<CIxoCustomProtocol::Step>{{10, 100}, {20, 150}}));  // Odd
    ++it;
    EXPECT_EQ(it->Steps, (std::vector<CIxoCustomProtocol::Step>{{10, 100}}));  // Short
    ++it;
    EXPECT_EQ(it->Steps, two.Steps);
    EXPECT_EQ(it->Name, "Two");
    EXPECT_EQ(it->Creator, "Coach");
    EXPECT_EQ(it->AdditionalInfo, "Info");
    EXPECT_EQ(it->Mode, 2);
    EXPECT_EQ(it->ID, two.ID);
    EXPECT_EQ(it->Created, two.Created);
}

TEST_F(ProtocolTableTest, InsertGivesTheNextIdAndCreatedWhenUnset) {
    CIxoCustomProtocol fresh;
    // A preset ID is ignored: the table is empty, so the row gets 1, not 99.
    fresh.SetID(99);
    ASSERT_TRUE(ctrl->Insert(fresh));
    EXPECT_EQ(fresh.ID, 1);
    // Times count in days, so 5.0 / 86400 allows five seconds.
    EXPECT_LT(std::fabs(fresh.Created - DateTime::Now()), 5.0 / 86400);

    CIxoCustomProtocol copied;
    copied.SetID(1);
    copied.SetCreated(44000.75);
    ASSERT_TRUE(ctrl->Insert(copied));
    EXPECT_EQ(copied.ID, 2);
    EXPECT_EQ(copied.Created, 44000.75);

    EXPECT_TRUE(ctrl->Update(copied));
    EXPECT_TRUE(ctrl->Delete(fresh));
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM TesvalR60Protocols"), 1);
}

TEST_F(ProtocolTableTest, LoadAppendsSortedByNameAndNeverEmptiesTheList) {
    std::list<CIxoCustomProtocol> list(1);
    list.front().SetName("kept");
    ASSERT_TRUE(ctrl->LoadProtocols(list));
    EXPECT_EQ(list.size(), 1u);

    for (const char* name : {"b", "C", "a"}) Stored(name);
    ASSERT_TRUE(ctrl->LoadProtocols(list));
    std::vector<std::string> names;
    for (const auto& p : list) names.push_back(p.Name);
    // Only the loaded rows are sorted, after what the list already held, and capitals come before
    // small letters.
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "C", "a", "b"}));
}

TEST_F(ProtocolTableTest, CountsTheCustomTestsThatUseAProtocol) {
    CIxoCustomDataCtrl tests(&t.db);
    auto used = Stored("Used");
    const auto unused = Stored("Unused");
    CIxoPerson person;
    for (int i = 0; i < 2; ++i) {
        CIxoCustom test(&person);
        test.SetProtocol(&used);
        ASSERT_TRUE(tests.InsertTest(test, true));
    }
    EXPECT_EQ(ctrl->CountTestsOfProtocol(used), 2);
    EXPECT_EQ(ctrl->CountTestsOfProtocol(unused), 0);
}

}  // namespace
