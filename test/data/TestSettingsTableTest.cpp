/*
 * Checks the settings table, which holds one row per person, and the step that adds the protocol
 * column to a table made without it. Records are tied to the person by pointer, so the fixture
 * gives that person its ID before any test body runs.
 */
#include <gtest/gtest.h>

#include "data/IxoPerson.h"
#include "data/IxoTestSettingsDataCtrl.h"
#include "support/TestDatabase.h"

namespace {

class TestSettingsTableTest : public ::testing::Test {
protected:
    void SetUp() override { person.SetID(7); }
    CIxoTestSettings Settings(int seatHeight, int rpm, int protocol) {
        CIxoTestSettings s(&person);
        s.SetSeatHeight(seatHeight);
        s.SetRPM(rpm);
        s.SetRampProtocolID(protocol);
        return s;
    }

    TestDatabase t;
    CIxoTestSettingsDataCtrl ctrl{&t.db};
    CIxoPerson person;
};

TEST_F(TestSettingsTableTest, OneRowPerPerson) {
    CIxoTestSettings read(&person);
    read.SetSeatHeight(3);
    EXPECT_FALSE(ctrl.LoadSettingsOfPerson(read));
    // Nothing here set RPM, so 50 is the default, and the 3 set above outlives a load that found
    // no row.
    EXPECT_EQ(read.RPM, 50);
    EXPECT_EQ(read.SeatHeight, 3);
    auto none = Settings(1, 2, 3);
    // Updating a person without a row succeeds but does not insert one.
    EXPECT_TRUE(ctrl.Update(none));
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM TesvalR60TestSettings"), 0);

    auto stored = Settings(42, 60, 5);
    ASSERT_TRUE(ctrl.Insert(stored));
    auto second = Settings(40, 70, 6);
    const std::string taken = DatabaseFailureMessage(
        t.Path(), SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: TesvalR60TestSettings.PersonID");
    // Same person as the stored row, so the key on PersonID refuses it and the first row stays.
    EXPECT_FALSE(ctrl.Insert(second));
    EXPECT_EQ(t.prompts.Texts(), std::vector<std::string>{taken});
    ASSERT_TRUE(ctrl.LoadSettingsOfPerson(read));
    EXPECT_EQ(read.SeatHeight, 42);
    EXPECT_EQ(read.RPM, 60);
    EXPECT_EQ(read.RampProtocolID, 5);

    // Protocol 9 against the stored 5 still counts as existing: seat height and RPM are compared,
    // the protocol is not.
    EXPECT_TRUE(ctrl.TestSettingsExist(Settings(42, 60, 9)));
    EXPECT_FALSE(ctrl.TestSettingsExist(Settings(42, 61, 5)));
    EXPECT_FALSE(ctrl.TestSettingsExist(Settings(41, 60, 5)));

    ASSERT_TRUE(ctrl.Update(second));
    ASSERT_TRUE(ctrl.LoadSettingsOfPerson(read));
    EXPECT_EQ(read.SeatHeight, 40);
    ASSERT_TRUE(ctrl.Delete(second));
    EXPECT_FALSE(ctrl.LoadSettingsOfPerson(read));
}

TEST_F(TestSettingsTableTest, AnOldTableGetsTheProtocolColumn) {
    TestDatabase old;
    old.Exec("CREATE TABLE TesvalR60TestSettings ( PersonID integer primary key not null, SeatHeight integer, RPM "
             "integer); INSERT INTO TesvalR60TestSettings VALUES (7, 44, 65)");
    CIxoTestSettingsDataCtrl upgraded(&old.db);
    // The second run finds the column in place and must succeed as well.
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(upgraded.AddColumn("TesvalR60TestSettings", "RampProtocolID", "integer"));
    }
    // Three old columns and one new one; a repeated run adds no fifth.
    EXPECT_EQ(old.Int("SELECT COUNT(*) FROM pragma_table_info('TesvalR60TestSettings')"), 4);
    auto read = Settings(0, 0, 99);
    ASSERT_TRUE(upgraded.LoadSettingsOfPerson(read));
    EXPECT_EQ(read.SeatHeight, 44);
    // The old row was written without a protocol; it reads as 0, which replaces the 99.
    EXPECT_EQ(read.RampProtocolID, 0);
    EXPECT_TRUE(old.prompts.Texts().empty());
}

}  // namespace
