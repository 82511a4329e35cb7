/*
 * Checks the heart rate factor table, which the controller creates and fills on construction only
 * when it is missing, and the lookup that reads it. A rate without a row is a successful lookup
 * that gives -1 for age and factor, while a failing statement returns false and leaves both
 * untouched.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/IxoHrFactorDataCtrl.h"
#include "support/TestDatabase.h"

namespace {

TEST(HrFactorTable, LookupGivesTheRowOfAHeartRate) {
    TestDatabase t;
    std::unique_ptr<CIxoHrFactorDataCtrl> ctrl;
    t.InTransaction([&] { ctrl = std::make_unique<CIxoHrFactorDataCtrl>(&t.db); });

    struct Case { int maxHr; int age; double factor; };
    // Up to 205 the ages shown are 220 minus the rate, so 150 gives 70; 206 and 221 both give 1.
    // The rates 140 and 222 have no row.
    const Case cases[] = {
        {150, 70, 0.63}, {141, 79, 0.58}, {195, 25, 1.00}, {194, 26, 0.96}, {205, 15, 1.05},
        {206, 1, 1.06}, {221, 1, 1.13}, {140, -1, -1.0}, {222, -1, -1.0},
    };
    for (const auto& c : cases) {
        // Starts from 99, a value no case expects, so an output that was not written shows up.
        int maxHr = c.maxHr, age = 99;
        double factor = 99;
        EXPECT_TRUE(ctrl->Lookup(maxHr, age, factor)) << c.maxHr;
        EXPECT_EQ(maxHr, c.maxHr);
        EXPECT_EQ(age, c.age) << c.maxHr;
        EXPECT_EQ(factor, c.factor) << c.maxHr;
    }

    t.Exec("INSERT INTO TesvalR60HrFactor VALUES (150, 5, 2.5)");
    int maxHr = 150, age = 0;
    double factor = 0;
    ASSERT_TRUE(ctrl->Lookup(maxHr, age, factor));
    EXPECT_EQ(factor, 2.5);  // the last row wins

    // Without its table the statement fails. The caller learns this from the result alone, as no
    // prompt appears.
    t.Exec("DROP TABLE TesvalR60HrFactor");
    maxHr = 150, age = 7, factor = 0.5;
    EXPECT_FALSE(ctrl->Lookup(maxHr, age, factor));
    EXPECT_EQ(age, 7);
    EXPECT_EQ(factor, 0.5);
    EXPECT_TRUE(t.prompts.Texts().empty());
}

// The table's existence decides, not its content: an empty one stays empty, and every rate then
// counts as missing.
TEST(HrFactorTable, AnExistingTableIsNeverRefilled) {
    TestDatabase t;
    t.Exec("CREATE TABLE TesvalR60HrFactor ( MaxHR integer, Age integer, Factor double);");
    CIxoHrFactorDataCtrl ctrl(&t.db);
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM TesvalR60HrFactor"), 0);
    int maxHr = 180, age = 0;
    double factor = 0;
    EXPECT_TRUE(ctrl.Lookup(maxHr, age, factor));
    EXPECT_EQ(age, -1);
    EXPECT_EQ(factor, -1.0);
}

}  // namespace
