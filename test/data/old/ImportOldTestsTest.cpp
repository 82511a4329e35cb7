#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/old/ChildOldTableReader.h"
#include "data/old/OldImportProblem.h"
#include "support/FullDiskVfs.h"
#include "support/OldImportFixture.h"
#include "support/OldTestRows.h"

namespace {

using namespace old_rows;

const std::string kEva = "(SELECT ID FROM Persons WHERE LastName = 'Lund' AND Height = 168)";
const std::string kOla = "(SELECT ID FROM Persons WHERE LastName = 'Vik')";
const std::vector<std::string> kTestTables{
    "TesvalR60AstrandTests", "TesvalR60WHOTests",    "TesvalR60YMCATests", "TesvalR60PWCTests",
    "TesvalR60ManualTests",  "TesvalR60CustomTests", "TesvalZorqTests"};

class ImportOldTestsTest : public OldImportFixture {
protected:
    void SetUp() override {
        OldImportFixture::SetUp();
        old_db::WriteGroups(Old());
        old_db::WritePersons(Old());
        other = true;
    }
    void WriteAstrand(bool withWorkloadInfo = true) { old_db::WriteAstrand(Old(), withWorkloadInfo); }
    // The other tables, held in memory.
    void AddOtherTables(bool anaerobic = true) {
        AddOldProtocols(1);
        reader.Add(MakeOldTable("WHOR30", {TestRow("10", Samples({1, 0}), {}, {})}));
        reader.Add(MakeOldTable("YMCAR30", {TestRow("11", Samples({0}), {}, {})}));
        reader.Add(
            MakeOldTable("PWCR30", {TestRow("12", Samples(Countdown(180)), Borg(1, {11, 13, 15}), {})}));
        reader.Add(MakeOldTable("ManR30", {TestRow("10", {}, {}, {})}));
        reader.Add(MakeOldTable("CustomR30", {TestRow("10", Samples({0}), {}, {}, "7", kCreated + 1),
                                              TestRow("10", Samples({0}), {}, {}, "07", kCreated + 2)}));
        if (!anaerobic) return;
        reader.Add(MakeOldTable("WatTable", {WatRow("10", Int32s({7, 8}), {1, 0, 0xFF, 0xFF})}));
        reader.Add(MakeOldTable(
            "TestSet",
            {{{"PersonID", std::string("12")}, {"SeatHeight", int64_t{6}}, {"TestDuration", int64_t{30}}}}));
    }
    // ProtoR30 with `count` protocols, the first the one the custom tests name.
    void AddOldProtocols(int count) {
        std::vector<OldRow> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back({{"ID", std::string(i == 0 ? "07" : "08")},
                            {"Name", std::string(i == 0 ? "Oxygen" : "Lactate")},
                            {"Creator", std::string("Sue")},
                            {"ProtocolInfo", std::string("")},
                            {"DataFile", OldBlob{'P', 60, 0, 0, 0, 50, 0, 0, 0}}});
        reader.Add(MakeOldTable("ProtoR30", rows));
    }
    std::map<std::string, long long> Counts() {
        std::map<std::string, long long> counts;
        for (const std::string& table : kTestTables) counts[table] = Int("SELECT COUNT(*) FROM " + table);
        for (const char* table :
             {"TesvalR60Protocols", "TesvalZorqTestSettings", "TesvalR60TestSettings", "Persons", "Groups"})
            counts[table] = Int(std::string("SELECT COUNT(*) FROM ") + table);
        return counts;
    }
    CIxoPerson* Imported(const std::string& sqlId) {
        m->LoadGroupsAndPersons();
        return m->FindPersonById(static_cast<int>(Int("SELECT " + sqlId)));
    }
};

TEST_F(ImportOldTestsTest, StoresEveryKindOfTestOfEachPersonOnlyOnce) {
    WriteAstrand();
    AddOtherTables();
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(Old()))
        files[e.path().string()] = ReadFileBytes(e.path().string());
    ASSERT_TRUE(Import());
    EXPECT_FALSE(InTransaction());
    Reload();
    const auto counts = Counts();
    const std::map<std::string, long long> tests{{"TesvalR60AstrandTests", 2}, {"TesvalR60WHOTests", 1},
                                                 {"TesvalR60YMCATests", 1},    {"TesvalR60PWCTests", 1},
                                                 {"TesvalR60ManualTests", 1},  {"TesvalR60CustomTests", 1},
                                                 {"TesvalZorqTests", 1}};
    for (const auto& [table, count] : tests) EXPECT_EQ(counts.at(table), count) << table;

    CIxoPerson* eva = Imported(kEva);
    ASSERT_NE(eva, nullptr);
    std::list<CIxoAstrand>& astrand = m->GetAstrandTests(eva);
    ASSERT_EQ(astrand.size(), 1u);
    CIxoAstrand& a = astrand.front();
    EXPECT_NEAR(a.Created, 37694 + 625.0 / 1440, 1e-9);
    EXPECT_EQ(a.Name, "14.3.2003 10:25:00");
    EXPECT_EQ(std::make_tuple(a.Workload, a.AcceptedHr, a.Recorded, a.PersonWeight),
              std::make_tuple(600, 140, 1, 72.0));
    ASSERT_TRUE(m->LoadAstrandTestData(a));
    std::vector<int> seconds;
    for (const auto& sample : a.Data) seconds.push_back(sample.Second);
    EXPECT_EQ(seconds, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(a.WorkloadInfo, (std::vector<int32_t>{50, 50, 60, 60, 70, 70}));
    EXPECT_TRUE(a.BorgOn);
    EXPECT_TRUE(a.BorgScale.empty()) << "six samples make no whole minute";

    std::list<CIxoCustom>& custom = m->GetCustomTests(eva);
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_DOUBLE_EQ(custom.front().Created, kCreated + 2);
    EXPECT_EQ(custom.front().Recorded, 1);
    ASSERT_NE(custom.front().Protocol, nullptr);
    EXPECT_EQ(custom.front().Protocol->Name, "Oxygen");
    const int protocolId = custom.front().Protocol->ID;

    CIxoPerson* ola = Imported(kOla);
    std::list<CIxoPWC>& pwc = m->GetPWCTests(ola);
    ASSERT_EQ(pwc.size(), 1u);
    ASSERT_TRUE(m->LoadPWCTestData(pwc.front()));
    EXPECT_EQ(pwc.front().BorgScale, (std::vector<int32_t>{11, 13, 15}));
    EXPECT_EQ(pwc.front().Misc, 1);
    std::list<CIxoTesvalZorqTest>& zorq = m->GetZorqTests(eva);
    ASSERT_EQ(zorq.size(), 1u);
    EXPECT_EQ(zorq.front().BrakeWeight, 7500);
    CIxoTesvalZorqTestSettings settings(ola);
    ASSERT_TRUE(m->GetZorqTestSettings(settings));
    EXPECT_EQ(std::make_tuple(settings.SeatHeight, settings.TestTime, settings.StartFoot),
              std::make_tuple(6, 30, 1));
    EXPECT_DOUBLE_EQ(settings.PersonWeight, 65.0);

    // Again after the reload: nothing new, and the custom test keeps the first run's protocol.
    ASSERT_TRUE(Import());
    Reload();
    EXPECT_EQ(Counts(), counts);
    EXPECT_EQ(Int("SELECT ProtocolID FROM TesvalR60CustomTests"), protocolId);
    EXPECT_TRUE(prompts.Messages().empty());
    for (const auto& [path, bytes] : files) EXPECT_EQ(ReadFileBytes(path), bytes) << path;
}

// The file stops taking writes at a point of the import (query_only refuses
// them as read-only, as a disk or a mode would, and SQLite keeps the
// transaction open): the first refused write is told once, the import writes
// nothing after it and says why through its hook, and nothing of the import is
// stored. With two old protocols, a second protocol write after the refused
// first would be told too.
TEST_F(ImportOldTestsTest, AWriteRefusedForTheFileIsTheLastTheImportTries) {
    WriteAstrand();
    AddOtherTables();
    const auto status = [](const char* section, const char* key) {
        return TextCtrl::Instance().GetText(section, key);
    };
    struct Case {
        const char* what;
        bool personsImportedBefore;  // by an import without the tests, so the first write is a protocol
        std::string refusingFrom;    // the status from which on the file takes no write
        int oldProtocols;
    };
    const Case cases[] = {
        {"the first group", false, status("CBaseIxoDataManager", "_Groups"), 1},
        {"the first group's persons", false, status("CBaseIxoDataManager", "_Persons"), 1},
        {"the first person's settings and tests", false, status("IxoBDataManager", "_Tests"), 1},
        {"the protocols", true, status("CBaseIxoDataManager", "_Groups"), 2},
    };
    const std::string readOnly = TextCtrl::Instance().GetText("CIxoBDataManager", "_FileReadOnly");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m.reset();
        std::filesystem::remove(Path());
        Open();
        AddOldProtocols(c.oldProtocols);
        onStatus = nullptr;
        if (c.personsImportedBefore) {
            other = false;
            ASSERT_TRUE(Import());
            Reload();
            other = true;
        }
        const auto before = Counts();
        prompts.Clear();
        std::vector<std::string> refusals;
        hooks.writeRefused = [&](const std::string& reason) { refusals.push_back(reason); };
        int stops = 0;
        hooks.stopped = [&](const CBaseIxoDataManager::ImportStored&) { ++stops; };
        onStatus = [&](const std::string& text) {
            if (text == c.refusingFrom) Exec("PRAGMA query_only = 1");
        };

        EXPECT_FALSE(Import());
        EXPECT_FALSE(InTransaction());
        EXPECT_EQ(refusals, std::vector<std::string>{readOnly});
        EXPECT_EQ(stops, 0);
        ASSERT_EQ(prompts.Texts().size(), 1u) << "one refused write";
        EXPECT_NE(prompts.Texts()[0].find(Path()), std::string::npos) << prompts.Texts()[0];
        EXPECT_NE(prompts.Texts()[0].find(readOnly), std::string::npos) << prompts.Texts()[0];
        EXPECT_EQ(Counts(), before) << "nothing of the import is stored";
        hooks.writeRefused = nullptr;
        hooks.stopped = nullptr;
    }
}

// A disk that fills up under the import, at its commit or at a write halfway
// (where SQLite rolls the transaction back by itself), or an exception that
// leaves the import: nothing of it is stored and, but for the exception, the
// refusal is told once and the hook names its reason. The same holds at the
// commit of an import that stops at a PERSONS row it cannot read, which keeps
// its part only once that is stored. Importing again stores the set once.
TEST_F(ImportOldTestsTest, AFullDiskAtAWriteOrAtTheCommitOrAnExceptionStoresNothing) {
    WriteAstrand();
    AddOtherTables();
    const std::string noSpace = TextCtrl::Instance().GetText("CIxoBDataManager", "_NoSpaceLeft");
    struct Case {
        const char* what;
        bool atCommit;     // the disk fills at the commit; else at the status `from`
        const char* from;  // the status at which the disk fills or the exception is thrown
        bool throws;
        bool personsRowUnreadable;
    };
    const Case cases[] = {
        {"the commit", true, nullptr, false, false},
        {"a write halfway", false, "_Persons", false, false},
        {"the commit of an import that stops at PERSONS", true, nullptr, false, true},
        {"an exception halfway", false, "_Persons", true, false},
    };
    ScopedFullDiskVfs disk;
    const auto fresh = [&] {
        m.reset();
        std::filesystem::remove(Path());
        Open();
    };
    fresh();
    ASSERT_TRUE(Import());
    const auto once = Counts();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        if (c.personsRowUnreadable) old_db::WritePersons(Old(), "persons", "heavy");
        const auto before = Counts();
        prompts.Clear();
        std::vector<std::string> refusals;
        std::vector<bool> inTransactionAtRefusal;
        hooks.writeRefused = [&](const std::string& reason) {
            refusals.push_back(reason);
            inTransactionAtRefusal.push_back(InTransaction());
        };
        int stops = 0;
        hooks.stopped = [&](const CBaseIxoDataManager::ImportStored&) { ++stops; };
        onStatus = [&](const std::string& text) {
            if (c.from && text == TextCtrl::Instance().GetText("CBaseIxoDataManager", c.from)) {
                if (c.throws) throw std::runtime_error("halfway");
                disk.FailFromWrite(1);
            }
        };
        if (c.atCommit)
            sqlite3_commit_hook(
                Db(),
                [](void* full) {
                    static_cast<ScopedFullDiskVfs*>(full)->FailFromWrite(1);
                    return 0;
                },
                &disk);
        const int failedBefore = disk.FailedWrites();

        if (c.throws)
            EXPECT_THROW(Import(), std::runtime_error);
        else
            EXPECT_FALSE(Import());
        sqlite3_commit_hook(Db(), nullptr, nullptr);
        disk.FailNothing();
        onStatus = nullptr;
        EXPECT_FALSE(InTransaction());
        EXPECT_EQ(Counts(), before) << "nothing of the import is stored";
        EXPECT_EQ(stops, 0);
        if (c.throws) {
            EXPECT_TRUE(refusals.empty());
            EXPECT_TRUE(prompts.Texts().empty());
        } else {
            EXPECT_GT(disk.FailedWrites(), failedBefore) << "the disk refused a write";
            EXPECT_EQ(refusals, std::vector<std::string>{noSpace});
            EXPECT_EQ(prompts.Texts(), std::vector<std::string>{DatabaseFailureMessage(
                                           Path(), SQLITE_FULL, sqlite3_errstr(SQLITE_FULL))})
                << "one refused write";
            if (!c.atCommit) {
                EXPECT_EQ(inTransactionAtRefusal, std::vector<bool>{false}) << "SQLite rolled back itself";
            }
        }

        hooks.writeRefused = nullptr;
        hooks.stopped = nullptr;
        if (c.personsRowUnreadable) old_db::WritePersons(Old());
        prompts.Clear();
        ASSERT_TRUE(Import());
        EXPECT_TRUE(prompts.Texts().empty());
        EXPECT_EQ(Counts(), once);
    }
}

TEST_F(ImportOldTestsTest, MissingTablesAreAskedForOnceAndTheRestIsImported) {
    WriteAstrand(false);
    AddOtherTables(false);
    // Eva's WHO row cannot be read; Ola's could, but the table is not asked again.
    OldRow evas = TestRow("10", {}, {}, {});
    evas[4].second = std::string("heavy");  // PersonWeight
    reader.Add(MakeOldTable("WHOR30", {evas, TestRow("12", {}, {}, {})}));
    ASSERT_TRUE(Import());
    EXPECT_FALSE(InTransaction());
    for (const char* table : {"WatTable", "TestSet", "SettiR30", "WHOR30", "AstraR30"})
        EXPECT_EQ(reader.Opens(table), 1) << table;
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60WHOTests"), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60AstrandTests"), 2);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60AstrandTests WHERE WorkloadInfo IS NOT NULL"), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60PWCTests"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60CustomTests"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalZorqTests"), 0);
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(ImportOldTestsTest, StoredSettingsOfAPersonAreKept) {
    AddOtherTables();
    ASSERT_TRUE(Import());
    Exec("UPDATE TesvalZorqTestSettings SET SeatHeight = 2, BrakeWeight = 7500 WHERE PersonID = " + kOla);
    Reload();
    ASSERT_TRUE(Import());
    EXPECT_EQ(
        Text("SELECT SeatHeight || '/' || BrakeWeight FROM TesvalZorqTestSettings WHERE PersonID = " + kOla),
        "2/7500");
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalZorqTestSettings"), 1);
    EXPECT_TRUE(prompts.Messages().empty());
}

// Counts the tables opened while the import's write transaction was open.
class TransactionWatch : public OldTableReader {
public:
    TransactionWatch(OldTableReader& inner, std::function<bool()> inTransaction)
        : inner_(inner), inTransaction_(std::move(inTransaction)) {}
    std::unique_ptr<OldTable> Open(const std::string& folder, const std::string& name) override {
        (inTransaction_() ? openedInTransaction : openedBefore)++;
        return inner_.Open(folder, name);
    }
    int openedBefore = 0;
    int openedInTransaction = 0;

private:
    OldTableReader& inner_;
    std::function<bool()> inTransaction_;
};

TEST_F(ImportOldTestsTest, WhatCouldNotBeReadIsReportedAndNoOldFileIsReadInTheTransaction) {
    WriteAstrand();
    const std::string mb = ReadFileBytes(Old() + "/AstraR30.MB");
    WriteFileBytes(Old() + "/AstraR30.MB", mb.substr(0, 4096));  // cut after its header block
    WriteFileBytes(Old() + "/WHOR30.DB", "");                    // an empty test table
    std::vector<OldImportProblem> problems;
    hooks.problem = [&](const OldImportProblem& p) { problems.push_back(p); };
    TransactionWatch watch(px, [this] { return InTransaction(); });
    ASSERT_TRUE(m->ImportGroupsAndPersons(watch, Old() + "/", hooks, true));
    EXPECT_FALSE(InTransaction());

    EXPECT_EQ(watch.openedInTransaction, 0);
    EXPECT_EQ(watch.openedBefore, 14);  // every table the import reads, once
    std::vector<std::string> lines;
    for (const OldImportProblem& p : problems) lines.push_back(OldImportProblemText(p));
    const std::vector<std::string> expected{
        "The table WHOR30 could not be read: it is damaged, cut short or empty.",
        "AstraR30, Eva Lund: 1 tests without their samples (the blob file is damaged or cut)",
        "AstraR30, Ola Vik: 1 tests without their samples (the blob file is damaged or cut)",
    };
    EXPECT_EQ(lines, expected);
    // The tests themselves are imported, without what was lost.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60AstrandTests"), 2);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60AstrandTests WHERE Data IS NOT NULL"), 0);
}

// Only the Runners are read: Ola (old ID "12", a Swimmer) has no group, his
// tests no person; one of Eva's custom tests names a protocol that is not there.
TEST_F(ImportOldTestsTest, EveryPersonAndTestLeftBehindIsNamedByItsOldId) {
    WriteAstrand();
    AddOtherTables();
    reader.Add(MakeOldTable("GROUPS", {{{"ID", std::string("1")},
                                        {"Name", std::string("Runners")},
                                        {"ContactFirstName", std::string("")},
                                        {"ContactLastName", std::string("")},
                                        {"ContactPhone", std::string("")},
                                        {"AdditionalInfo", std::string("")},
                                        {"ContactEmail", std::string("")},
                                        {"Created", OldDateTime{kCreated}}}}));
    reader.Add(MakeOldTable("WatTable", {WatRow("10", {}, {}), WatRow("99", {}, {})}));
    std::vector<std::string> lines;
    hooks.problem = [&](const OldImportProblem& p) { lines.push_back(OldImportProblemText(p)); };
    ASSERT_TRUE(Import());
    const std::vector<std::string> expected{
        "PERSONS: 1 persons whose group is missing were left behind (old IDs): 12 (Ola Vik)",
        "AstraR30: 1 tests whose person is missing were left behind (old IDs): 12 (14.3.2003 10:30:00)",
        "PWCR30: 1 tests whose person is missing were left behind (old IDs): 12 (14.3.2003 10:25:00)",
        "CustomR30: 1 tests whose protocol is missing were left behind (old IDs): 10 (15.3.2003 10:25:00)",
        "WatTable: 1 tests whose person is missing were left behind (old IDs): 3 (14.3.2003 10:25:00)",
    };
    EXPECT_EQ(lines, expected);
    // What had its person and protocol is imported as before.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60AstrandTests"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60CustomTests"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalZorqTests"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60PWCTests"), 0);
}

// An anaerobic test dated where no old test was recorded, or whose flywheel log
// holds a value no ergometer gives (a stamp below the markers -1 and -2), is
// left behind and named, as an aerobic one is; the others of the table,
// markers included, are imported whole.
TEST_F(ImportOldTestsTest, AnAnaerobicTestOfADamagedDateOrFlywheelLogIsLeftBehindAndNamed) {
    WriteAstrand();
    AddOtherTables();
    reader.Add(MakeOldTable(
        "WatTable", {WatRow("10", Int32s({7, 8}), {1, 0}, DateTime::EncodeDate(1899, 12, 31) + 0.5),
                     WatRow("10", Int32s({4990000, -2, 4995000, -1, 5000000}), {1, 0}),
                     WatRow("10", Int32s({9}), {}, 412659.66),
                     WatRow("10", Int32s({-162782160, 4995000, -1, 5000000}), {1, 0}, kCreated + 1),
                     WatRow("10", Int32s({4990000, -1, -3}), {1, 0}, kCreated + 2)}));
    std::vector<std::string> lines;
    hooks.problem = [&](const OldImportProblem& p) { lines.push_back(OldImportProblemText(p)); };
    ASSERT_TRUE(Import());
    const std::vector<std::string> expected{
        "CustomR30: 1 tests whose protocol is missing were left behind (old IDs): 10 (15.3.2003 10:25:00)",
        "WatTable: 4 tests whose samples or lists do not check out were left behind (old IDs): "
        "3 (31.12.1899 12:00:00), 3 (26.10.3029 15:50:24), 3 (15.3.2003 10:25:00), 3 (16.3.2003 10:25:00)",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalZorqTests"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalZorqTests WHERE Created >= 2 AND Created < 73051"), 1);
}

TEST_F(ImportOldTestsTest, AnErrorInAGroupNamesThePersonAndTheNextGroupIsImported) {
    AddOtherTables();
    reader.Add(
        MakeOldTable("AstraR30", {TestRow("10", {}, {}, {}), TestRow("11", {}, {}, {}, "", kCreated + 1),
                                  TestRow("12", {}, {}, {}, "", kCreated + 2)}));
    reader.Break("YMCAR30");
    ASSERT_TRUE(Import());
    EXPECT_FALSE(InTransaction());
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(
        prompts.Messages()[0].text,
        "An error occurred while converting the data of Eva Lund. The import goes on with the next group.");
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60AstrandTests WHERE PersonID = " + kEva), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60AstrandTests WHERE PersonID = "
                  "(SELECT ID FROM Persons WHERE LastName = 'Ny')"),
              0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60AstrandTests WHERE PersonID = " + kOla), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60PWCTests WHERE PersonID = " + kOla), 1);
    EXPECT_EQ(reader.Opens("YMCAR30"), 1);
}

// The same error, as the closing message tells it: the table is named once
// among what was left behind, for the first person's group and the later ones
// alike, beside what is left behind without the error (a custom test whose
// protocol is missing).
TEST_F(ImportOldTestsTest, ATableThatFailsToOpenIsNamedOnceAmongWhatWasLeftBehind) {
    AddOtherTables();
    reader.Break("YMCAR30");
    std::vector<std::string> lines;
    hooks.problem = [&](const OldImportProblem& p) { lines.push_back(OldImportProblemText(p)); };
    ASSERT_TRUE(Import());
    EXPECT_EQ(prompts.Messages().size(), 1u);
    const std::vector<std::string> expected{
        "The table YMCAR30 could not be read: an error occurred while opening it, so none of its rows were "
        "imported.",
        "CustomR30: 1 tests whose protocol is missing were left behind (old IDs): 10 (15.3.2003 10:25:00)"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(reader.Opens("YMCAR30"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60PWCTests WHERE PersonID = " + kOla), 1);
}

// Old databases in which a few bytes of a test's data were changed, or whose
// blob file was cut, read as the import reads them: through the reader
// program. Imported again and again, each gives the same problems every time,
// and nothing stored holds a value no ergometer gives.
TEST_F(ImportOldTestsTest, DamagedValuesAndCutBlobFilesGiveTheSameProblemsOnEveryImport) {
    const auto damaged = [](const std::string& test) {
        return "AstraR30: 1 tests whose samples or lists do not check out were left behind (old IDs): " +
               test;
    };
    const auto withoutSamples = [](const std::string& person) {
        return "AstraR30, " + person + ": 1 tests without their samples (the blob file is damaged or cut)";
    };
    struct Case {
        std::string folder;
        std::vector<std::string> lines;
        long long stored;
        long long storedWithSamples;
    };
    const Case cases[] = {
        {"heart-rate-out-of-range", {damaged("12 (14.3.2003 10:30:00)")}, 1, 1},
        {"cadence-and-workload-out-of-range", {damaged("12 (14.3.2003 10:30:00)")}, 1, 1},
        {"test-date-in-year-3029", {damaged("10 (26.10.3029 15:43:42)")}, 1, 1},
        // Both tests come without their samples, and both are named.
        {"samples-lost-unlisted", {withoutSamples("Eva Lund"), withoutSamples("Ola Vik")}, 2, 0},
        {"blob-file-cut-list-varies", {withoutSamples("Eva Lund"), withoutSamples("Ola Vik")}, 2, 0},
    };
    constexpr int kImports = 5;
    int fileNumber = 0;
    for (const Case& c : cases) {
        const std::string folder = SourceDir() + "/test/fixtures/old-import-damaged-values/" + c.folder + "/";
        for (int import = 0; import < kImports; ++import) {
            // Each into a database of its own: what one stored is no equal for the next.
            const std::string path = dir.File("import" + std::to_string(++fileNumber) + ".s3db");
            m->SetDatabase(OpenDatabase(path, prompts));
            std::vector<std::string> lines;
            hooks.problem = [&](const OldImportProblem& p) { lines.push_back(OldImportProblemText(p)); };
            ChildOldTableReader child;
            ASSERT_TRUE(m->ImportGroupsAndPersons(child, folder, hooks, true)) << c.folder;
            EXPECT_EQ(lines, c.lines) << c.folder << ", import " << import + 1;
            EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60AstrandTests"), c.stored) << c.folder;

            m->SetDatabase(OpenDatabase(path, prompts));
            long long withSamples = 0;
            for (CIxoGroup* g = m->FirstGroup(); g; g = m->NextGroup()) {
                for (CIxoPerson& person : g->Members) {
                    for (CIxoAstrand& test : m->GetAstrandTests(&person)) {
                        ASSERT_TRUE(m->LoadAstrandTestData(test));
                        withSamples += test.Data.empty() ? 0 : 1;
                        for (const TestParams::TestData& s : test.Data)
                            EXPECT_TRUE(s.HeartRate >= 0 && s.HeartRate <= 300 && s.Power >= 0 &&
                                        s.Power <= 5000 && s.Rpm >= 0 && s.Rpm <= 300)
                                << c.folder << ": " << s.HeartRate << " " << s.Power << " " << s.Rpm;
                        for (const int32_t workload : test.WorkloadInfo)
                            EXPECT_TRUE(workload >= 0 && workload <= 30000) << c.folder << ": " << workload;
                        EXPECT_LT(test.Created, DateTime::EncodeDate(2100, 1, 1)) << c.folder;
                    }
                }
            }
            EXPECT_EQ(withSamples, c.storedWithSamples) << c.folder;
        }
    }
}

}  // namespace
