/*
 * Builds the table controls on a test database and compares what SQLite then holds with literal
 * expectations. A first build must create the tables with exactly the listed texts and fill the
 * heart rate factors; a second build on the same database finds the tables in place and sets up
 * change counting through temporary triggers. BuildControls is shared by both tests, and since the
 * controls are local to it, the checks see only what they leave in the database and on its
 * connection.
 */
#include <gtest/gtest.h>

#include "data/GroupIxoDataCtrl.h"
#include "data/IxoAstrandDataCtrl.h"
#include "data/IxoCustomDataCtrl.h"
#include "data/IxoHrFactorDataCtrl.h"
#include "data/IxoLastObjectDataCtrl.h"
#include "data/IxoManualDataCtrl.h"
#include "data/IxoPWCDataCtrl.h"
#include "data/IxoProtocolDataCtrl.h"
#include "data/IxoRampDataCtrl.h"
#include "data/IxoRampProtocolDataCtrl.h"
#include "data/IxoSignalsDataCtrl.h"
#include "data/IxoTagDataCtrl.h"
#include "data/IxoTestSettingsDataCtrl.h"
#include "data/IxoTestrefDataCtrl.h"
#include "data/IxoVersionDataCtrl.h"
#include "data/IxoWHODataCtrl.h"
#include "data/IxoYMCADataCtrl.h"
#include "data/PersonIxoDataCtrl.h"
#include "support/TestDatabase.h"

namespace {

// Builds the controls in the program's order: groups and persons, the two
// shared tables, then the rest inside one transaction.
void BuildControls(TestDatabase& t) {
    // The controls live only until this function returns. What they create stays behind, so
    // calling it twice on one database gives first the build of a new file and then the reopening
    // of an existing one.
    CGroupIxoDataCtrl groups(&t.db);
    CPersonIxoDataCtrl persons(&t.db);
    CIxoVersionDataCtrl version(&t.db);
    CIxoTestrefDataCtrl testrefs(&t.db);
    // The remaining fourteen controls run their setup inside one transaction, so their tables are
    // committed together rather than one by one.
    t.InTransaction([&] {
        CIxoAstrandDataCtrl astrand(&t.db);
        CIxoCustomDataCtrl custom(&t.db);
        CIxoProtocolDataCtrl protocols(&t.db);
        CIxoPWCDataCtrl pwc(&t.db);
        CIxoManualDataCtrl manual(&t.db);
        CIxoWHODataCtrl who(&t.db);
        CIxoYMCADataCtrl ymca(&t.db);
        CIxoTagDataCtrl tags(&t.db);
        CIxoTestSettingsDataCtrl testSettings(&t.db);
        CIxoHrFactorDataCtrl hrFactor(&t.db);
        CIxoSignalsDataCtrl signals(&t.db);
        CIxoRampDataCtrl ramp(&t.db);
        CIxoRampProtocolDataCtrl rampProtocols(&t.db);
        CIxoLastObjectDataCtrl lastUsed(&t.db);
    });
}

// A new file has to match these texts letter for letter, because a file's schema is also judged by
// comparing its stored texts with a list. A changed type, column order or even space in a control
// therefore fails here.
TEST(Schema, NewFileGetsEveryTableAsWritten) {
    struct Case { const char* table; const char* sql; };
    // SQLite keeps the text of a CREATE TABLE as it was written, so uneven spacing is part of the
    // expectation: most entries open with "( ID", but LastUsedObjects with "(ID". BorgOn is
    // integer in the manual tests and boolean in the other test tables; that difference has to
    // stay too. There are eighteen entries, one for each control built above.
    const Case cases[] = {
        {"TesvalR60AstrandTests",
         "CREATE TABLE TesvalR60AstrandTests ( ID integer primary key not null, PersonID integer, Created double, "
         "Name varchar(50), Supervisor varchar(50), AdditionalInfo text, PersonWeight double, MaxHeartRate integer, "
         "Workload integer, AcceptedHr integer, Misc integer, BorgOn boolean, WorkloadInfo blob, BorgScale blob, "
         "Data blob )"},
        {"TesvalR60CustomTests",
         "CREATE TABLE TesvalR60CustomTests ( ID integer primary key not null, PersonID integer, Created double, "
         "Name varchar(50), Supervisor varchar(50), AdditionalInfo text, PersonWeight double, MaxHeartRate integer, "
         "ProtocolID integer, KCal integer, Misc integer, BorgOn boolean, BorgScale blob, Data blob )"},
        {"TesvalR60Protocols",
         "CREATE TABLE TesvalR60Protocols ( ID integer primary key not null, Created double, Name varchar(50), "
         "Creator varchar(50), AdditionalInfo text, Mode integer, Data blob )"},
        {"TesvalR60ManualTests",
         "CREATE TABLE TesvalR60ManualTests ( ID integer primary key not null, PersonID integer, Created double, "
         "Name varchar(50), Supervisor varchar(50), AdditionalInfo text, PersonWeight double, MaxHeartRate integer, "
         "Distance integer, KCal integer, Mode integer, Misc integer, BorgOn integer, WorkloadInfo blob, BorgScale "
         "blob, Data blob )"},
        {"TesvalR60HrFactor", "CREATE TABLE TesvalR60HrFactor ( MaxHR integer, Age integer, Factor double)"},
        {"TesvalR60PWCTests",
         "CREATE TABLE TesvalR60PWCTests ( ID integer primary key not null, PersonID integer, Created double, Name "
         "varchar(50), Supervisor varchar(50), AdditionalInfo text, PersonWeight double, MaxHeartRate integer, "
         "HRLimit integer, StartWatt integer, IncreaseWatt integer, TimePeriod integer, Misc integer, BorgOn "
         "boolean, BorgScale blob, Data blob )"},
        {"Groups",
         "CREATE TABLE Groups ( ID integer primary key not null, Name varchar(50), ContactLastName varchar(50), "
         "ContactFirstName varchar(25), ContactPhone varchar(20), ContactEmail varchar(50), Created double, "
         "AdditionalInfo text )"},
        {"Persons",
         "CREATE TABLE Persons ( ID integer primary key not null, LastName varchar(75), FirstName varchar(50), "
         "StreetAddress varchar(50), PostCode varchar(50), Town varchar(50), Country varchar(50), Phone varchar(50), "
         "EMail varchar(50), GroupID integer, Sex varchar(1), DateOfBirth double, Height integer, Weight integer, "
         "Created double, AdditionalInfo text)"},
        {"SoftwareVersion",
         "CREATE TABLE SoftwareVersion ( Software varchar(100), Version varchar(50), Created double, LastChange "
         "double)"},
        {"TestReferences",
         "CREATE TABLE TestReferences ( ID integer primary key not null, Created double, Software varchar(100), "
         "TableName varchar(100))"},
        {"TesvalR60WHOTests",
         "CREATE TABLE TesvalR60WHOTests ( ID integer primary key not null, PersonID integer, Created double, Name "
         "varchar(50), Supervisor varchar(50), AdditionalInfo text, PersonWeight double, MaxHeartRate integer, "
         "Power1 integer, Power2 integer, Power3 integer, Rate1 integer, Rate2 integer, Rate3 integer, Misc integer, "
         "BorgOn boolean, BorgScale blob, Data blob )"},
        {"TesvalR60YMCATests",
         "CREATE TABLE TesvalR60YMCATests ( ID integer primary key not null, PersonID integer, Created double, Name "
         "varchar(50), Supervisor varchar(50), AdditionalInfo text, PersonWeight double, MaxHeartRate integer, "
         "Passed3 boolean, Workload2 integer, Workload3 integer, Rate1 integer, Rate2 integer, Rate3 integer, Misc "
         "integer, BorgOn boolean, BorgScale blob, Data blob )"},
        {"TesvalR60TestTags",
         "CREATE TABLE TesvalR60TestTags ( ID integer primary key not null, TestCreated double, TableName "
         "varchar(50), Seconds integer, Info varchar(250) )"},
        {"TesvalR60TestSettings",
         "CREATE TABLE TesvalR60TestSettings ( PersonID integer primary key not null, SeatHeight integer, RPM "
         "integer, RampProtocolID integer)"},
        {"TesvalR60TestSignals",
         "CREATE TABLE TesvalR60TestSignals ( ID integer primary key not null, TestCreated double, TableName "
         "varchar(50), SignalName varchar(50), Data blob )"},
        {"TesvalR60RampTests",
         "CREATE TABLE TesvalR60RampTests ( ID integer primary key not null, PersonID integer, Created double, Name "
         "varchar(50), Supervisor varchar(50), AdditionalInfo text, PersonWeight double, MaxHeartRate integer, "
         "Power1 integer, Power2 integer, Power3 integer, Rate1 integer, Rate2 integer, Rate3 integer, ProtocolID "
         "integer, Misc integer, IsManual boolean, BorgOn boolean, BorgScale blob, Data blob )"},
        {"TesvalR60RampProtocols",
         "CREATE TABLE TesvalR60RampProtocols ( ID integer primary key not null, Created double, Name varchar(50), "
         "Creator varchar(50), AdditionalInfo text, Mode integer, Warmup integer, WarmupDuration integer, "
         "WarmupWorkload integer, StepDuration integer, StepWorkload integer, Cooldown integer, CooldownDuration "
         "integer, CooldownWorkload integer, StartWorkload integer, StartWorkloadIncludesWeight integer)"},
        {"LastUsedObjects",
         "CREATE TABLE LastUsedObjects (ID integer primary key not null, ObjectType integer, ReferenceID integer, "
         "Created double, Data blob)"},
    };
    TestDatabase t;
    BuildControls(t);
    // The name comparison is case-sensitive, unlike table names in ordinary SQL, so each table
    // must be spelled here exactly as its CREATE text spells it.
    for (const auto& c : cases)
        EXPECT_EQ(t.Text(std::string("SELECT sql FROM sqlite_master WHERE name = '") + c.table + "'"), c.sql);

    // The two counts work together. From 141 to 221 there are 221 - 141 + 1 = 81 values, and 81
    // distinct ones among 81 rows mean that each rate appears exactly once, with no row outside
    // the range.
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM TesvalR60HrFactor"), 81);
    EXPECT_EQ(t.Int("SELECT COUNT(DISTINCT MaxHR) FROM TesvalR60HrFactor WHERE MaxHR BETWEEN 141 AND 221"), 81);
    // The counter's row exists and stands at 0, so building the tables and filling in the factors
    // was not counted as a change.
    EXPECT_EQ(t.Int("SELECT n FROM counter_table"), 0);
    // After the first build no temporary trigger exists: tables that were just created are not yet
    // counted on this connection. The next test shows that they are after a second build.
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'trigger'"), 0);
    EXPECT_TRUE(t.prompts.Texts().empty());
}

// Counting rests on triggers in SQLite's temporary schema, which belongs to one connection and is
// not stored in the file. They have to be set up again for every connection, and another program
// opening the file does not see them.
TEST(Schema, ControlsBuiltAgainCountTheirTables) {
    TestDatabase t;
    BuildControls(t);
    // This second build is the one that matters: it meets existing tables, and only then are the
    // triggers installed.
    BuildControls(t);
    // These eleven tables hold the groups, persons, tests and protocols. A table added here must
    // have its three triggers, and it also raises the total expected below.
    const char* counted[] = {"Groups", "Persons", "TesvalR60AstrandTests", "TesvalR60CustomTests",
                             "TesvalR60Protocols", "TesvalR60ManualTests", "TesvalR60PWCTests", "TesvalR60WHOTests",
                             "TesvalR60YMCATests", "TesvalR60RampTests", "TesvalR60RampProtocols"};
    for (const char* table : counted) {
        EXPECT_EQ(t.Int(std::string("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'trigger' AND tbl_name = '") +
                        table + "'"),
                  3)
            << table;
    }
    // The loop proves three triggers on each listed table; this total, 3 * 11 = 33, proves that no
    // other table has any. With a twelfth table in the list it would become 36 by itself.
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'trigger'"), 3 * std::size(counted));

    // Seven rows go into tables that are not counted, with only the columns the insert needs. If
    // one of them did count, the final number would be higher than 1.
    t.Exec("INSERT INTO TesvalR60HrFactor VALUES (1, 1, 1.0)");
    t.Exec("INSERT INTO LastUsedObjects (ID, ObjectType) VALUES (1, 0)");
    t.Exec("INSERT INTO TesvalR60TestTags (ID) VALUES (1)");
    t.Exec("INSERT INTO TesvalR60TestSignals (ID) VALUES (1)");
    t.Exec("INSERT INTO TesvalR60TestSettings (PersonID) VALUES (1)");
    t.Exec("INSERT INTO TestReferences (ID) VALUES (1)");
    t.Exec("INSERT INTO SoftwareVersion (Software) VALUES ('x')");
    // This is the only insert into a counted table, so it alone moves the counter from 0 to 1. The
    // same result shows that neither build left a count behind.
    t.Exec("INSERT INTO TesvalR60Protocols (ID, Name) VALUES (1, 'p')");
    EXPECT_EQ(t.Int("SELECT n FROM counter_table"), 1);
}

}  // namespace
