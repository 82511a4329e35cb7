/*
 * Checks that ramp protocols survive insert, load, update and delete in a test database. Protocol
 * builds a filled record without ID or creation time, the insert completes it, and ExpectSame
 * compares it field by field with what Loaded reads back. Deleting a protocol is also checked
 * against a table of tests that refer to it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/DateTime.h"
#include "data/IxoRampProtocolDataCtrl.h"
#include "support/TestDatabase.h"

namespace {

// The seven durations and workloads all differ, so two columns swapped in writing or reading would
// show up in ExpectSame.
CIxoRampProtocol Protocol(const std::string& name) {
    CIxoRampProtocol p;
    p.SetName(name);
    p.SetCreator("Coach");
    p.SetAdditionalInfo("Info");
    p.SetMode(1);
    p.SetWarmup(false);
    p.SetWarmupDuration(120);
    p.SetWarmupWorkload(50);
    p.SetStepDuration(60);
    p.SetStepWorkload(25);
    p.SetCooldown(true);
    p.SetCooldownDuration(180);
    p.SetCooldownWorkload(40);
    p.SetStartWorkload(100);
    p.SetStartWorkloadIncludesWeight(true);
    return p;
}

void ExpectSame(const CIxoRampProtocol& a, const CIxoRampProtocol& b) {
    EXPECT_EQ(a.ID, b.ID);
    EXPECT_EQ(a.Created, b.Created);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Creator, b.Creator);
    EXPECT_EQ(a.AdditionalInfo, b.AdditionalInfo);
    EXPECT_EQ(a.Mode, b.Mode);
    EXPECT_EQ(a.Warmup, b.Warmup);
    EXPECT_EQ(a.WarmupDuration, b.WarmupDuration);
    EXPECT_EQ(a.WarmupWorkload, b.WarmupWorkload);
    EXPECT_EQ(a.StepDuration, b.StepDuration);
    EXPECT_EQ(a.StepWorkload, b.StepWorkload);
    EXPECT_EQ(a.Cooldown, b.Cooldown);
    EXPECT_EQ(a.CooldownDuration, b.CooldownDuration);
    EXPECT_EQ(a.CooldownWorkload, b.CooldownWorkload);
    EXPECT_EQ(a.StartWorkload, b.StartWorkload);
    EXPECT_EQ(a.StartWorkloadIncludesWeight, b.StartWorkloadIncludesWeight);
}

class RampProtocolTableTest : public ::testing::Test {
protected:
    std::list<CIxoRampProtocol> Loaded() {
        std::list<CIxoRampProtocol> loaded;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns a list.
        EXPECT_TRUE(ctrl.LoadProtocols(loaded));
        return loaded;
    }

    TestDatabase t;
    CIxoRampProtocolDataCtrl ctrl{&t.db};
};

TEST_F(RampProtocolTableTest, ProtocolsRoundTripInNameOrder) {
    auto ax = Protocol("ax");
    auto bx = Protocol("Bx");
    bx.SetCreated(44000.75);
    ASSERT_TRUE(ctrl.Insert(ax));
    ASSERT_TRUE(ctrl.Insert(bx));
    EXPECT_EQ(ax.ID, 1);
    EXPECT_LT(std::fabs(ax.Created - DateTime::Now()), 5.0 / 86400);
    EXPECT_EQ(bx.Created, 44000.75);
    // Columns in table order, which differs from the record's.
    EXPECT_EQ(t.Text("SELECT Name || Creator || AdditionalInfo || Warmup || WarmupDuration FROM TesvalR60RampProtocols "
                     "WHERE ID = 1"),
              "axCoachInfo0120");

    auto loaded = Loaded();
    ASSERT_EQ(loaded.size(), 2u);
    // Bx was inserted second but loads first, as a capital B sorts before a small a.
    ExpectSame(loaded.front(), bx);
    ExpectSame(loaded.back(), ax);
}

TEST_F(RampProtocolTableTest, UpdateRewritesTheRowAndDeleteLeavesTheTests) {
    auto p = Protocol("Old");
    ASSERT_TRUE(ctrl.Insert(p));
    auto other = Protocol("Other");
    ASSERT_TRUE(ctrl.Insert(other));
    auto edited = Protocol("New");
    // Update finds its row by ID, so the freshly built record must take over that of the stored
    // one; its creation time is rewritten too.
    edited.SetID(p.ID);
    edited.SetCreated(40000);
    edited.SetCreator("Me");
    edited.SetMode(2);
    edited.SetWarmup(true);
    edited.SetStepWorkload(30);
    edited.SetStartWorkloadIncludesWeight(false);
    ASSERT_TRUE(ctrl.Update(edited));
    auto loaded = Loaded();
    ASSERT_EQ(loaded.size(), 2u);
    ExpectSame(loaded.front(), edited);
    ExpectSame(loaded.back(), other);

    // Tests 1 and 2 use protocol 1, the edited one, and test 3 uses protocol 2, hence the count of
    // 2 below.
    t.Exec("CREATE TABLE TesvalR60RampTests (ID integer, ProtocolID integer);"
           "INSERT INTO TesvalR60RampTests VALUES (1, 1), (2, 1), (3, 2)");
    EXPECT_EQ(ctrl.CountTestsOfProtocol(edited), 2);
    ASSERT_TRUE(ctrl.Delete(edited));
    EXPECT_EQ(Loaded().size(), 1u);
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM TesvalR60RampTests"), 3);
    EXPECT_EQ(ctrl.CountTestsOfProtocol(Protocol("Unsaved")), 0);
}

}  // namespace
