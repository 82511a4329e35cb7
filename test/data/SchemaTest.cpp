#include <gtest/gtest.h>

#include "data/IxoAstrandDataCtrl.h"
#include "data/IxoCustomDataCtrl.h"
#include "data/IxoHrFactorDataCtrl.h"
#include "data/IxoLastObjectDataCtrl.h"
#include "data/IxoManualDataCtrl.h"
#include "data/IxoPWCDataCtrl.h"
#include "data/IxoProtocolDataCtrl.h"
#include "support/TestDatabase.h"

namespace {

// Builds the seven controls inside one transaction, in the program's order.
void BuildControls(TestDatabase& t) {
    t.InTransaction([&] {
        CIxoAstrandDataCtrl astrand(&t.db);
        CIxoCustomDataCtrl custom(&t.db);
        CIxoProtocolDataCtrl protocols(&t.db);
        CIxoPWCDataCtrl pwc(&t.db);
        CIxoManualDataCtrl manual(&t.db);
        CIxoHrFactorDataCtrl hrFactor(&t.db);
        CIxoLastObjectDataCtrl lastUsed(&t.db);
    });
}

TEST(Schema, NewFileGetsEveryTableAsWritten) {
    struct Case { const char* table; const char* sql; };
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
        {"LastUsedObjects",
         "CREATE TABLE LastUsedObjects (ID integer primary key not null, ObjectType integer, ReferenceID integer, "
         "Created double, Data blob)"},
    };
    TestDatabase t;
    BuildControls(t);
    for (const auto& c : cases)
        EXPECT_EQ(t.Text(std::string("SELECT sql FROM sqlite_master WHERE name = '") + c.table + "'"), c.sql);

    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM TesvalR60HrFactor"), 81);
    EXPECT_EQ(t.Int("SELECT COUNT(DISTINCT MaxHR) FROM TesvalR60HrFactor WHERE MaxHR BETWEEN 141 AND 221"), 81);
    EXPECT_EQ(t.Int("SELECT n FROM counter_table"), 0);
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'trigger'"), 0);
    EXPECT_TRUE(t.prompts.Texts().empty());
}

TEST(Schema, ControlsBuiltAgainCountTheirTables) {
    TestDatabase t;
    BuildControls(t);
    BuildControls(t);
    const char* counted[] = {"TesvalR60AstrandTests", "TesvalR60CustomTests", "TesvalR60Protocols",
                             "TesvalR60ManualTests", "TesvalR60PWCTests"};
    for (const char* table : counted) {
        EXPECT_EQ(t.Int(std::string("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'trigger' AND tbl_name = '") +
                        table + "'"),
                  3)
            << table;
    }
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'trigger'"), 15);

    t.Exec("INSERT INTO TesvalR60HrFactor VALUES (1, 1, 1.0)");
    t.Exec("INSERT INTO LastUsedObjects (ID, ObjectType) VALUES (1, 0)");
    t.Exec("INSERT INTO TesvalR60Protocols (ID, Name) VALUES (1, 'p')");
    EXPECT_EQ(t.Int("SELECT n FROM counter_table"), 1);
}

}  // namespace
