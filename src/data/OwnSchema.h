/*
 * Holds the database layout as constant text: one name and CREATE statement per table, the list of
 * tables in creation order, the index statements, and the columns that older files may lack. The
 * table controls refer to single entries, while the lists serve work on the whole file. Because a
 * file's own schema text is compared with these strings, a change in spacing or letter case counts
 * as a change of the text, even where SQLite would build the same table. A new table needs its
 * constant and an entry in kTables; a column added later also belongs in kAddedColumns.
 */
#pragma once
// This program's tables and search indexes as the CREATE texts that build
// them: the tables' controls and the search indexes create them from here, and
// the schema check compares a file with them. Each text is written as SQLite
// keeps it in sqlite_master (no "IF NOT EXISTS", no closing ';'), so a file
// this program built holds these very texts.
#include <string>
#include <string_view>

// Pairs a table's name with its CREATE text; the name has to match the one inside the text. Both
// point at string literals, so entries can be copied freely and have nothing to release.
struct OwnTable {
    const char* name;
    const char* create;
};

namespace own_schema {

// SQLite does not enforce the lengths in varchar(50) and the like: a longer name is stored whole.
// The declared types only set how a column prefers to convert values, here and in the tables
// below.
inline constexpr OwnTable kGroups{
    "Groups",
    "CREATE TABLE Groups ( ID integer primary key not null, Name varchar(50), ContactLastName varchar(50), "
    "ContactFirstName varchar(25), ContactPhone varchar(20), ContactEmail varchar(50), Created double, "
    "AdditionalInfo text )"};
// The column order matters: persons are read with SELECT * and by position, from ID at 0 through
// GroupID at 9 to AdditionalInfo at 15. A column put in the middle would shift the later fields.
// Nothing here keeps a freed ID from being used again, so an ID alone does not prove that a row is
// still the same person.
inline constexpr OwnTable kPersons{
    "Persons",
    "CREATE TABLE Persons ( ID integer primary key not null, LastName varchar(75), FirstName varchar(50), "
    "StreetAddress varchar(50), PostCode varchar(50), Town varchar(50), Country varchar(50), Phone "
    "varchar(50), EMail varchar(50), GroupID integer, Sex varchar(1), DateOfBirth double, Height integer, "
    "Weight integer, Created double, AdditionalInfo text)"};
// Has no key and no unique constraint, so one program name can have several rows; reading and
// updating have to allow for that.
inline constexpr OwnTable kSoftwareVersion{
    "SoftwareVersion",
    "CREATE TABLE SoftwareVersion ( Software varchar(100), Version varchar(50), Created double, LastChange "
    "double)"};
inline constexpr OwnTable kTestReferences{
    "TestReferences",
    "CREATE TABLE TestReferences ( ID integer primary key not null, Created double, Software varchar(100), "
    "TableName varchar(100))"};
// The columns from ID to MaxHeartRate open the other TesvalR60 tables of persons' tests in the
// same order too; what belongs to the kind of test follows them.
inline constexpr OwnTable kAstrandTests{
    "TesvalR60AstrandTests",
    "CREATE TABLE TesvalR60AstrandTests ( ID integer primary key not null, PersonID integer, Created double, "
    "Name varchar(50), Supervisor varchar(50), AdditionalInfo text, PersonWeight double, MaxHeartRate "
    "integer, Workload integer, AcceptedHr integer, Misc integer, BorgOn boolean, WorkloadInfo blob, "
    "BorgScale blob, Data blob )"};
// ProtocolID refers to a protocol by number only. No foreign key is declared, so SQLite itself
// neither refuses an unknown number nor removes tests along with their protocol.
inline constexpr OwnTable kCustomTests{
    "TesvalR60CustomTests",
    "CREATE TABLE TesvalR60CustomTests ( ID integer primary key not null, PersonID integer, Created double, "
    "Name varchar(50), Supervisor varchar(50), AdditionalInfo text, PersonWeight double, MaxHeartRate "
    "integer, ProtocolID integer, KCal integer, Misc integer, BorgOn boolean, BorgScale blob, Data blob )"};
inline constexpr OwnTable kProtocols{
    "TesvalR60Protocols",
    "CREATE TABLE TesvalR60Protocols ( ID integer primary key not null, Created double, Name varchar(50), "
    "Creator varchar(50), AdditionalInfo text, Mode integer, Data blob )"};
inline constexpr OwnTable kPWCTests{
    "TesvalR60PWCTests",
    "CREATE TABLE TesvalR60PWCTests ( ID integer primary key not null, PersonID integer, Created double, "
    "Name varchar(50), Supervisor varchar(50), AdditionalInfo text, PersonWeight double, MaxHeartRate "
    "integer, HRLimit integer, StartWatt integer, IncreaseWatt integer, TimePeriod integer, Misc integer, "
    "BorgOn boolean, BorgScale blob, Data blob )"};
// BorgOn is declared integer here but boolean in the other test tables. SQLite stores 0 and 1
// alike under both, yet the word has to stay, since the text is compared as written.
inline constexpr OwnTable kManualTests{
    "TesvalR60ManualTests",
    "CREATE TABLE TesvalR60ManualTests ( ID integer primary key not null, PersonID integer, Created double, "
    "Name varchar(50), Supervisor varchar(50), AdditionalInfo text, PersonWeight double, MaxHeartRate "
    "integer, Distance integer, KCal integer, Mode integer, Misc integer, BorgOn integer, WorkloadInfo blob, "
    "BorgScale blob, Data blob )"};
inline constexpr OwnTable kWHOTests{
    "TesvalR60WHOTests",
    "CREATE TABLE TesvalR60WHOTests ( ID integer primary key not null, PersonID integer, Created double, "
    "Name varchar(50), Supervisor varchar(50), AdditionalInfo text, PersonWeight double, MaxHeartRate "
    "integer, Power1 integer, Power2 integer, Power3 integer, Rate1 integer, Rate2 integer, Rate3 integer, "
    "Misc integer, BorgOn boolean, BorgScale blob, Data blob )"};
// There are columns for the second and third workload but none for the first, while all three
// rates have one.
inline constexpr OwnTable kYMCATests{
    "TesvalR60YMCATests",
    "CREATE TABLE TesvalR60YMCATests ( ID integer primary key not null, PersonID integer, Created double, "
    "Name varchar(50), Supervisor varchar(50), AdditionalInfo text, PersonWeight double, MaxHeartRate "
    "integer, Passed3 boolean, Workload2 integer, Workload3 integer, Rate1 integer, Rate2 integer, Rate3 "
    "integer, Misc integer, BorgOn boolean, BorgScale blob, Data blob )"};
// A tag finds its test by creation time and table name, not by ID. TestCreated must therefore hold
// the same double as the test's Created: a time rounded on the way would no longer match.
inline constexpr OwnTable kTestTags{
    "TesvalR60TestTags",
    "CREATE TABLE TesvalR60TestTags ( ID integer primary key not null, TestCreated double, TableName "
    "varchar(50), Seconds integer, Info varchar(250) )"};
// PersonID is itself the primary key, so a person has at most one row, and a second plain INSERT
// for the same person fails.
inline constexpr OwnTable kTestSettings{
    "TesvalR60TestSettings",
    "CREATE TABLE TesvalR60TestSettings ( PersonID integer primary key not null, SeatHeight integer, RPM "
    "integer, RampProtocolID integer)"};
// No column is a key here, so SQLite accepts the same MaxHR and Age more than once.
inline constexpr OwnTable kHrFactor{
    "TesvalR60HrFactor", "CREATE TABLE TesvalR60HrFactor ( MaxHR integer, Age integer, Factor double)"};
// Tied to its test by time and table name as the tags are; SignalName tells apart several signals
// of one test.
inline constexpr OwnTable kTestSignals{
    "TesvalR60TestSignals",
    "CREATE TABLE TesvalR60TestSignals ( ID integer primary key not null, TestCreated double, TableName "
    "varchar(50), SignalName varchar(50), Data blob )"};
// Has the columns of the WHO table plus ProtocolID and IsManual, which stand before and after
// Misc. Positions from 14 on therefore differ: Misc is 14 there and 15 here.
inline constexpr OwnTable kRampTests{
    "TesvalR60RampTests",
    "CREATE TABLE TesvalR60RampTests ( ID integer primary key not null, PersonID integer, Created double, "
    "Name varchar(50), Supervisor varchar(50), AdditionalInfo text, PersonWeight double, MaxHeartRate "
    "integer, Power1 integer, Power2 integer, Power3 integer, Rate1 integer, Rate2 integer, Rate3 integer, "
    "ProtocolID integer, Misc integer, IsManual boolean, BorgOn boolean, BorgScale blob, Data blob )"};
// Unlike TesvalR60Protocols, this table has no Data blob: the whole course is spelled out in
// integer columns.
inline constexpr OwnTable kRampProtocols{
    "TesvalR60RampProtocols",
    "CREATE TABLE TesvalR60RampProtocols ( ID integer primary key not null, Created double, Name "
    "varchar(50), Creator varchar(50), AdditionalInfo text, Mode integer, Warmup integer, WarmupDuration "
    "integer, WarmupWorkload integer, StepDuration integer, StepWorkload integer, Cooldown integer, "
    "CooldownDuration integer, CooldownWorkload integer, StartWorkload integer, StartWorkloadIncludesWeight "
    "integer)"};
// Departs from the TesvalR60 tests after PersonWeight: there is no MaxHeartRate, Misc or Borg
// column. ProtocolID and SamplingMagnets stand apart from their like because both are also added
// to older files, where SQLite appends new columns at the end.
inline constexpr OwnTable kZorqTests{
    "TesvalZorqTests",
    "CREATE TABLE TesvalZorqTests ( ID integer primary key not null, PersonID integer, Created double, Name "
    "varchar(50), Supervisor varchar(50), AdditionalInfo text, PersonWeight double, BrakeWeight integer, "
    "TestDuration integer, FlyWheelLog blob, HeartRateLog blob, Inertia integer, ProtocolID integer, "
    "SamplingMagnets integer)"};
// Bouts have no ID of their own; TestID names the test they belong to and ExecuteNumber is a plain
// column, with nothing to keep it unique within a test. BrakeWeight is a double here but an
// integer in TesvalZorqTests.
inline constexpr OwnTable kZorqBouts{
    "TesvalZorqBouts",
    "CREATE TABLE TesvalZorqBouts ( ExecuteNumber integer, BrakeWeight double, Duration integer, FlyWheelLog "
    "blob, HeartRateLog blob, TestID integer, Created double)"};
inline constexpr OwnTable kZorqProtocol{
    "TesvalZorqProtocol",
    "CREATE TABLE TesvalZorqProtocol ( ID integer primary key not null, Name varchar(50), Creator "
    "varchar(50), Information text, Created double, Bouts integer, WorkTime integer, RestTime integer, "
    "RestType integer, StartType integer, RPMForAutoStart integer, Inertia integer, BrakeType integer, "
    "BrakeWeights blob)"};
inline constexpr OwnTable kZorqTestSettings{
    "TesvalZorqTestSettings",
    "CREATE TABLE TesvalZorqTestSettings ( PersonID integer primary key not null, SeatHeight integer, "
    "TestTime integer, BrakeWeight integer, PersonWeight double, StartFoot integer )"};
// ReferenceID has a meaning only together with ObjectType, since IDs of different tables overlap.
inline constexpr OwnTable kLastUsedObjects{
    "LastUsedObjects",
    "CREATE TABLE LastUsedObjects (ID integer primary key not null, ObjectType integer, ReferenceID integer, "
    "Created double, Data blob)"};
// The change counter that every program sharing the file bumps through its triggers.
inline constexpr OwnTable kChangeCounter{"counter_table", "CREATE TABLE counter_table(n INTEGER)"};

// Every table in the order a new file gets them: the first table named in a
// check that finds a column missing is the first in this order.
inline constexpr const OwnTable* kTables[] = {
    &kGroups,       &kPersons,      &kSoftwareVersion,  &kTestReferences,  &kAstrandTests,  &kCustomTests,
    &kProtocols,    &kPWCTests,     &kManualTests,      &kWHOTests,        &kYMCATests,     &kTestTags,
    &kTestSettings, &kHrFactor,     &kTestSignals,      &kRampTests,       &kRampProtocols, &kZorqTests,
    &kZorqBouts,    &kZorqProtocol, &kZorqTestSettings, &kLastUsedObjects, &kChangeCounter,
};

// The indexes on the columns the program's statements search and join by.
// Tables of a handful of rows (versions, references, protocols, the heart-rate
// factors) are left without, and so are the two settings tables: their PersonID
// is the INTEGER PRIMARY KEY, the rows' own key.
inline constexpr const char* kIndexes[] = {
    "CREATE INDEX ix_Persons_GroupID ON Persons (GroupID)",
    "CREATE INDEX ix_Persons_Created ON Persons (Created)",
    "CREATE INDEX ix_TesvalR60AstrandTests_PersonID ON TesvalR60AstrandTests (PersonID)",
    "CREATE INDEX ix_TesvalR60CustomTests_PersonID ON TesvalR60CustomTests (PersonID)",
    "CREATE INDEX ix_TesvalR60CustomTests_ProtocolID ON TesvalR60CustomTests (ProtocolID)",
    "CREATE INDEX ix_TesvalR60ManualTests_PersonID ON TesvalR60ManualTests (PersonID)",
    "CREATE INDEX ix_TesvalR60PWCTests_PersonID ON TesvalR60PWCTests (PersonID)",
    "CREATE INDEX ix_TesvalR60WHOTests_PersonID ON TesvalR60WHOTests (PersonID)",
    "CREATE INDEX ix_TesvalR60YMCATests_PersonID ON TesvalR60YMCATests (PersonID)",
    "CREATE INDEX ix_TesvalR60RampTests_PersonID ON TesvalR60RampTests (PersonID)",
    "CREATE INDEX ix_TesvalR60RampTests_ProtocolID ON TesvalR60RampTests (ProtocolID)",
    "CREATE INDEX ix_TesvalZorqTests_PersonID ON TesvalZorqTests (PersonID)",
    "CREATE INDEX ix_TesvalZorqTests_ProtocolID ON TesvalZorqTests (ProtocolID)",
    "CREATE INDEX ix_TesvalZorqBouts_TestID ON TesvalZorqBouts (TestID)",
    // A synchronisation asks for every test it brings whether the destination holds it already.
    "CREATE INDEX ix_TesvalR60AstrandTests_PersonCreated ON TesvalR60AstrandTests (PersonID, Created)",
    "CREATE INDEX ix_TesvalR60CustomTests_PersonCreated ON TesvalR60CustomTests (PersonID, Created)",
    "CREATE INDEX ix_TesvalR60ManualTests_PersonCreated ON TesvalR60ManualTests (PersonID, Created)",
    "CREATE INDEX ix_TesvalR60PWCTests_PersonCreated ON TesvalR60PWCTests (PersonID, Created)",
    "CREATE INDEX ix_TesvalR60WHOTests_PersonCreated ON TesvalR60WHOTests (PersonID, Created)",
    "CREATE INDEX ix_TesvalR60YMCATests_PersonCreated ON TesvalR60YMCATests (PersonID, Created)",
    "CREATE INDEX ix_TesvalR60RampTests_PersonCreated ON TesvalR60RampTests (PersonID, Created)",
    "CREATE INDEX ix_TesvalZorqTests_PersonCreated ON TesvalZorqTests (PersonID, Created)",
    "CREATE INDEX ix_TesvalR60TestTags_TestCreated ON TesvalR60TestTags (TestCreated, TableName)",
    "CREATE INDEX ix_TesvalR60TestSignals_TestCreated ON TesvalR60TestSignals (TestCreated, TableName)",
    "CREATE INDEX ix_LastUsedObjects_ObjectType ON LastUsedObjects (ObjectType, Created)",
};

// The columns an open adds to the tables of files of earlier versions: a
// table without them is still one of this program's.
struct AddedColumn {
    // Spelled as in the table's own entry above.
    const char* table;
    // The name alone; the type stands in the table's CREATE text.
    const char* column;
};
// Entries of one table are listed in the order of its last columns. SQLite's ADD COLUMN appends,
// so adding them in this order gives an older file the same column positions as a new one:
// ProtocolID, then SamplingMagnets.
inline constexpr AddedColumn kAddedColumns[] = {
    {"TesvalR60TestSettings", "RampProtocolID"}, {"TesvalZorqTests", "ProtocolID"},
    {"TesvalZorqTests", "SamplingMagnets"},      {"TesvalZorqTestSettings", "PersonWeight"},
    {"TesvalZorqTestSettings", "StartFoot"},     {"TesvalZorqBouts", "Created"},
};

// An index's text as run on a file that may have it already.
inline std::string CreateIndexIfMissing(const char* createIndex) {
    // The text must begin with exactly these 13 characters, as those in kIndexes do. Nothing
    // checks it: a CREATE UNIQUE INDEX text would be cut in the wrong place.
    constexpr std::string_view kHead = "CREATE INDEX ";
    // "CREATE INDEX ix_A ON A (B)" becomes "CREATE INDEX IF NOT EXISTS ix_A ON A (B)". Only the
    // name is tested by SQLite, so an existing index of that name stays even if its columns
    // differ.
    return std::string(kHead) + "IF NOT EXISTS " + (createIndex + kHead.size());
}

}  // namespace own_schema
