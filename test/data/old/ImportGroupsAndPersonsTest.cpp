#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "data/CtrlStatement.h"
#include "data/IxoDatabase_BDE.h"
#include "data/old/ChildOldTableReader.h"
#include "data/old/OldImportProblem.h"
#include "support/OldImportFixture.h"
#include "support/OldTestRows.h"
#include "support/RefusedReads.h"

namespace {

using ImportGroupsAndPersonsTest = OldImportFixture;

std::string Doubles(std::initializer_list<double> values) {
    std::string bytes;
    for (double v : values) bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    return bytes;
}

// `name` in every spelling of its letters' case.
std::vector<std::string> EveryLetterCase(const std::string& name) {
    std::vector<std::string> spellings{""};
    for (char c : name) {
        std::vector<std::string> longer;
        for (const std::string& start : spellings) {
            longer.push_back(start + static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
            if (std::isalpha(static_cast<unsigned char>(c)))
                longer.push_back(start + static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
        spellings = std::move(longer);
    }
    return spellings;
}

// Tags, signals and the test settings of Eva (old ID "10", two rows) and Ola ("12").
void WriteTagsSignalsSettings(const std::string& folder) {
    using paradox::Type;
    const paradox::Timestamp created{2003, 3, 14, 10, 25, 0};
    paradox::WriteTable(folder, "TagsR30",
                        {{"ID", Type::Long}, {"TestCreated", Type::Timestamp}, {"Table", Type::Alpha, 8},
                         {"Seconds", Type::Long}, {"Info", Type::Alpha}},
                        {{int32_t{1}, created, std::string("CustomR3"), int32_t{30}, std::string("start")},
                         {int32_t{2}, created, std::string("whor30"), int32_t{60}, std::string("odd")}});
    paradox::WriteTable(folder, "SignaR30",
                        {{"ID", Type::Long}, {"TestCreated", Type::Timestamp}, {"Table", Type::Alpha, 8},
                         {"Name", Type::Alpha}, {"DATA", Type::Blob}},
                        {{int32_t{1}, created, std::string("AstraR30"), std::string("Lactate"),
                          paradox::Blob{Doubles({1.5, -2.25}) + "xyz"}}});
    paradox::WriteTable(folder, "SettiR30", {{"ID", Type::Alpha, 10}, {"SeatHeight", Type::Long}, {"Rpm", Type::Long}},
                        {{std::string("10"), int32_t{5}, int32_t{60}},
                         {std::string("10"), int32_t{7}, int32_t{70}},
                         {std::string("12"), int32_t{9}, int32_t{80}}});
}

TEST_F(ImportGroupsAndPersonsTest, AddsOldGroupsAndPersonsWithTheirValues) {
    old_db::WriteGroups(Old());
    old_db::WritePersons(Old());
    ASSERT_TRUE(Import());
    EXPECT_FALSE(InTransaction());
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Groups WHERE Name = 'Runners' AND ContactEmail = 'ann@example.org' "
                  "AND ContactPhone = '555'"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Groups WHERE Name = 'Swimmers' AND AdditionalInfo = 'pool'"), 1);
    EXPECT_EQ(Int("SELECT Weight FROM Persons WHERE FirstName = 'Eva' AND LastName = 'Lund' AND GroupID <> "
                  + std::to_string(club->ID)), 70500);
    EXPECT_EQ(Text("SELECT Country FROM Persons WHERE LastName = 'Ny'"), "");
    EXPECT_EQ(Text("SELECT FirstName FROM Persons WHERE LastName = 'Ny'"), "Åke");
    EXPECT_EQ(Text("SELECT Country FROM Persons WHERE LastName = 'Vik'"), "Sweden");
    EXPECT_EQ(Text("SELECT g.Name FROM Persons p JOIN Groups g ON g.ID = p.GroupID WHERE p.LastName = 'Vik'"),
              "Swimmers");
    EXPECT_DOUBLE_EQ(std::stod(Text("SELECT DateOfBirth FROM Persons WHERE LastName = 'Vik'")), 25734.0);
    EXPECT_EQ(Int("SELECT Height FROM Persons WHERE LastName = 'Vik'"), 168);
    EXPECT_EQ(yields, 2 + 3);
    // The old tables are read first, then the groups and their persons are stored.
    EXPECT_EQ(statuses, (std::vector<std::string>{"Reading the old tables...", "Importing groups...",
                                                  "Importing persons...", "Importing persons..."}));
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}, {0, 2}, {1, 2}}));
}

TEST_F(ImportGroupsAndPersonsTest, SecondImportAfterTheReloadAddsNothing) {
    old_db::WriteGroups(Old());
    old_db::WritePersons(Old());
    ASSERT_TRUE(Import());
    Reload();
    const long long groups = Int("SELECT COUNT(*) FROM Groups");
    const long long persons = Int("SELECT COUNT(*) FROM Persons");
    ASSERT_TRUE(Import());
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Groups"), groups);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Persons"), persons);
}

TEST_F(ImportGroupsAndPersonsTest, WithoutPersonsTheFirstGroupStaysAndNoTransactionIsLeftOpen) {
    old_db::WriteGroups(Old());
    const long long groups = Int("SELECT COUNT(*) FROM Groups");
    EXPECT_FALSE(Import());
    EXPECT_FALSE(InTransaction());
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Groups"), groups + 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Groups WHERE Name = 'Runners'"), 1);
}

TEST_F(ImportGroupsAndPersonsTest, WithoutGroupsNothingIsWritten) {
    old_db::WritePersons(Old());
    const long long groups = Int("SELECT COUNT(*) FROM Groups");
    EXPECT_FALSE(Import());
    EXPECT_FALSE(InTransaction());
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Groups"), groups);
}

// Another program holds the file's lock past the wait: its write lock, so the
// import's transaction cannot begin, or a read that keeps the import's commit
// from writing the file. The import stores nothing and says why once through
// its hook, in the words the program uses for a lock elsewhere, without a box
// per refused row; once the lock is gone it stores everything.
TEST_F(ImportGroupsAndPersonsTest, AFileAnotherProgramKeepsLockedIsNotWrittenAndSaysWhy) {
    old_db::WriteGroups(Old());
    old_db::WritePersons(Old());
    const std::string inUseText =
        "Another program is using the database\n\n" + Path() +
        "\n\nand kept it locked for too long, so the old database was not imported. "
        "Once the other program has finished, choose Import Paradox Database to "
        "import it.";
    struct Case {
        const char* what;
        const char* lock;
    };
    const Case cases[] = {{"at the start", "BEGIN IMMEDIATE"},
                          {"at the commit", "BEGIN; SELECT COUNT(*) FROM Persons"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m.reset();
        std::filesystem::remove(Path());
        Open();
        static_cast<CIxoDatabase_BDE*>(m->GetDatabase())->SetBusyLimit(0);
        RawConnection other(Path());
        ASSERT_EQ(other.Exec(c.lock), SQLITE_OK);
        const long long persons = Int("SELECT COUNT(*) FROM Persons");
        std::vector<std::string> refusals, inUse;
        hooks.writeRefused = [&](const std::string& reason) { refusals.push_back(reason); };
        hooks.databaseInUse = [&](const std::string& message) { inUse.push_back(message); };
        prompts.Clear();

        EXPECT_FALSE(Import());
        EXPECT_FALSE(InTransaction());
        EXPECT_EQ(inUse, std::vector<std::string>{inUseText});
        EXPECT_TRUE(refusals.empty());
        EXPECT_TRUE(prompts.Texts().empty());
        ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM Persons"), persons);

        inUse.clear();
        EXPECT_TRUE(Import());
        EXPECT_TRUE(inUse.empty());
        EXPECT_TRUE(refusals.empty());
        EXPECT_EQ(Int("SELECT COUNT(*) FROM Persons"), persons + 3);
    }
}

// Called inside a transaction another caller began, the import stores nothing
// and reads no old table: that transaction stays open and is the caller's to
// end, and its commit stores the caller's own rows only.
TEST_F(ImportGroupsAndPersonsTest, InsideAnotherCallersTransactionNothingIsImportedAndItStaysOpen) {
    old_db::WriteGroups(Old());
    old_db::WritePersons(Old());
    const long long groups = Int("SELECT COUNT(*) FROM Groups");
    const long long persons = Int("SELECT COUNT(*) FROM Persons");
    std::vector<std::string> refusals, inUse;
    hooks.writeRefused = [&](const std::string& reason) { refusals.push_back(reason); };
    hooks.databaseInUse = [&](const std::string& message) { inUse.push_back(message); };
    ASSERT_EQ(m->BeginTransaction(), SQLITE_OK);
    ASSERT_NE(AddGroup("Cyclists"), nullptr);

    EXPECT_FALSE(Import());
    EXPECT_TRUE(InTransaction());
    EXPECT_EQ(inUse, std::vector<std::string>{"The database\n\n" + Path() +
                                              "\n\nis in the middle of another change, so the old database "
                                              "was not imported. Once that change has finished, choose "
                                              "Import Paradox Database to import it."});
    EXPECT_TRUE(refusals.empty());
    EXPECT_TRUE(statuses.empty());

    ASSERT_EQ(m->EndTransaction(), SQLITE_OK);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Groups"), groups + 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Groups WHERE Name = 'Cyclists'"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Persons"), persons);
}

// The import cannot go on without its groups and persons; it says which table
// stopped it and why.
TEST_F(ImportGroupsAndPersonsTest, ARefusalNamesTheTableAndWhy) {
    using paradox::Type;
    const std::string damagedPersons =
        SourceDir() + "/test/fixtures/old-import-damaged/persons-header-no-persons/persons.DB";
    struct Case {
        std::function<void()> write;
        std::string problem;
    };
    const Case cases[] = {
        {[&] { old_db::WritePersons(Old()); },
         "The table GROUPS could not be read: it is not in the chosen folder."},
        {[&] { old_db::WriteGroups(Old()); },
         "The table PERSONS could not be read: it is not in the chosen folder."},
        {[&] {
             old_db::WriteGroups(Old());
             paradox::WriteTable(Old(), "PERSONS", {{"ID", Type::Alpha, 10}, {"GroupID", Type::Alpha, 10}},
                                 {{std::string("10"), std::string("1")}});
         },
         "The table PERSONS could not be read: it lacks fields the import needs."},
        {[&] {
             old_db::WriteGroups(Old());
             std::filesystem::copy_file(damagedPersons, Old() + "/persons.DB");
         },
         "The table PERSONS could not be read: its header is damaged, so none of its rows can be trusted."},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(Old());
        std::filesystem::create_directory(Old());
        c.write();
        std::vector<std::string> lines;
        hooks.problem = [&](const OldImportProblem& p) { lines.push_back(OldImportProblemText(p)); };
        EXPECT_FALSE(Import());
        EXPECT_EQ(lines, std::vector<std::string>{c.problem});
        EXPECT_FALSE(InTransaction());
    }
}

// Through the import's own reader, which looks for each table's file: only a
// table the folder does not list at all is one an older database lacks. A
// folder of a table's name, or a table file gone after the folder was listed
// (a share that dropped while the tables before it were read), is named once;
// for GROUPS or PERSONS it stops the import. A folder beside the real file of
// the same name hides nothing.
TEST_F(ImportGroupsAndPersonsTest, ATableTheFolderListsWithoutAFileIsNamedOnce) {
    const std::string notAFile =
        " could not be read: what the chosen folder holds under its name is not a file, or is no longer "
        "there.";
    const auto folderNamed = [&](const char* name) { std::filesystem::create_directory(Old() + "/" + name); };
    const auto groupsAndPersons = [&] {
        old_db::WriteGroups(Old());
        old_db::WritePersons(Old());
    };
    struct Case {
        const char* what;
        std::function<void()> write;
        // Called at each progress step; while the old tables are read, with
        // the number read before the table whose turn it is.
        std::function<void(int read)> atTurn;
        bool imported;
        std::vector<std::string> problems;
        long long persons;
        long long astrandTests;
    };
    const Case cases[] = {
        {"a folder of AstraR30's name",
         [&] {
             groupsAndPersons();
             folderNamed("AstraR30.DB");
         },
         {}, true, {"The table AstraR30" + notAFile}, 3, 0},
        {"AstraR30 removed when PERSONS is read",
         [&] {
             groupsAndPersons();
             old_db::WriteAstrand(Old());
         },
         [&](int read) {
             if (read == 1) std::filesystem::remove(Old() + "/AstraR30.DB");
         },
         true, {"The table AstraR30" + notAFile}, 3, 0},
        {"a folder of PERSONS's name",
         [&] {
             old_db::WriteGroups(Old());
             folderNamed("persons.DB");
         },
         {}, false, {"The table PERSONS" + notAFile}, 0, 0},
        {"a folder of GROUPS's name",
         [&] {
             old_db::WritePersons(Old());
             folderNamed("GROUPS.db");
         },
         {}, false, {"The table GROUPS" + notAFile}, 0, 0},
        // Folders in every other spelling, so that some are listed before the
        // file in whatever order the file system lists them.
        {"folders astrar30.db and the like beside AstraR30.DB",
         [&] {
             groupsAndPersons();
             old_db::WriteAstrand(Old());
             for (const std::string& name : EveryLetterCase("AstraR30.DB"))
                 if (name != "AstraR30.DB") folderNamed(name.c_str());
         },
         {}, true, {}, 3, 2},
        {"no AstraR30 at all", groupsAndPersons, {}, true, {}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m.reset();
        std::filesystem::remove(Path());
        Open();
        std::filesystem::remove_all(Old());
        std::filesystem::create_directory(Old());
        c.write();
        std::vector<std::string> problems;
        hooks.problem = [&](const OldImportProblem& p) { problems.push_back(OldImportProblemText(p)); };
        hooks.progress = [&](int read, int) {
            if (c.atTurn) c.atTurn(read);
        };
        ChildOldTableReader fileReader;
        EXPECT_EQ(m->ImportGroupsAndPersons(fileReader, Old() + "/", hooks, true), c.imported);
        EXPECT_FALSE(InTransaction());
        EXPECT_EQ(problems, c.problems);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM Persons"), c.persons);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60AstrandTests"), c.astrandTests);
    }
}

// GROUPS.DB's header counts one record of the two its block holds: the second
// group is never read, and its person is named instead of dropped.
TEST_F(ImportGroupsAndPersonsTest, AGroupsTableReadInPartIsNamedWithThePersonsItLeavesBehind) {
    old_db::WriteGroups(Old());
    old_db::WritePersons(Old());
    std::string groups = ReadFileBytes(Old() + "/GROUPS.DB");
    groups[6] = 1;  // the header's record count, little-endian: 2 becomes 1
    WriteFileBytes(Old() + "/GROUPS.DB", groups);
    std::vector<std::string> lines;
    hooks.problem = [&](const OldImportProblem& p) { lines.push_back(OldImportProblemText(p)); };
    ASSERT_TRUE(Import());
    const std::vector<std::string> expected{
        "The table GROUPS is damaged: its header counts 1 records and its data blocks 2, but 1 could be "
        "read. "
        "Those were imported, the others were left behind.",
        "PERSONS: 1 persons whose group is missing were left behind (old IDs): 12 (Ola Vik)"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Persons WHERE LastName IN ('Lund', 'Ny', 'Vik') AND Height = 168"),
              2);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Persons WHERE LastName = 'Vik'"), 0);
}

TEST_F(ImportGroupsAndPersonsTest, ReadsTheOldFilesOnly) {
    old_db::WriteGroups(Old(), "Groups");
    old_db::WritePersons(Old(), "PERSONS");
    std::map<std::string, std::string> before;
    for (const auto& e : std::filesystem::directory_iterator(Old()))
        before[e.path().string()] = ReadFileBytes(e.path().string());
    ASSERT_TRUE(Import());
    for (const auto& [path, bytes] : before) EXPECT_EQ(ReadFileBytes(path), bytes) << path;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Old()), {}), static_cast<long>(before.size()));
}

TEST_F(ImportGroupsAndPersonsTest, ImportsTagsSignalsAndSettingsOnceOnly) {
    old_db::WriteGroups(Old());
    old_db::WritePersons(Old());
    WriteTagsSignalsSettings(Old());
    other = true;
    ASSERT_TRUE(Import());
    EXPECT_FALSE(InTransaction());
    EXPECT_EQ(Text("SELECT TableName FROM TesvalR60TestTags WHERE Info = 'start'"), "TesvalR60CustomTests");
    EXPECT_EQ(Text("SELECT TableName FROM TesvalR60TestTags WHERE Info = 'odd'"), "whor30");
    EXPECT_EQ(Int("SELECT Seconds FROM TesvalR60TestTags WHERE Info = 'start'"), 30);
    EXPECT_EQ(Text("SELECT TableName FROM TesvalR60TestSignals WHERE SignalName = 'Lactate'"), "TesvalR60AstrandTests");
    std::vector<TestSignal> signals;
    ASSERT_TRUE(m->GetAllSignals(signals));
    ASSERT_EQ(signals.size(), 1u);
    EXPECT_EQ(signals[0].Data, (std::vector<double>{1.5, -2.25}));
    EXPECT_NEAR(signals[0].TestCreated, 37694 + 625.0 / 1440, 1e-9);
    const std::string eva = "(SELECT ID FROM Persons WHERE LastName = 'Lund' AND Height = 168)";
    EXPECT_EQ(Int("SELECT SeatHeight FROM TesvalR60TestSettings WHERE PersonID = " + eva), 7);
    EXPECT_EQ(Int("SELECT RPM FROM TesvalR60TestSettings WHERE PersonID = " + eva), 70);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60TestSettings"), 2);
    EXPECT_EQ(progress.back(), std::make_pair(2, 3));
    EXPECT_EQ(statuses.back(), "Importing tests...");

    // A person whose settings changed since keeps them, and nothing is stored twice.
    Exec("UPDATE TesvalR60TestSettings SET SeatHeight = 3 WHERE PersonID = " + eva);
    Reload();
    ASSERT_TRUE(Import());
    EXPECT_EQ(Int("SELECT SeatHeight FROM TesvalR60TestSettings WHERE PersonID = " + eva), 3);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60TestSettings"), 2);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60TestTags"), 2);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60TestSignals"), 1);
    EXPECT_TRUE(prompts.Messages().empty());
}

std::string Steps(char mode, std::initializer_list<std::pair<uint32_t, uint32_t>> steps) {
    std::string bytes(1, mode);
    for (auto [seconds, level] : steps) {
        bytes.append(reinterpret_cast<const char*>(&seconds), 4);
        bytes.append(reinterpret_cast<const char*>(&level), 4);
    }
    return bytes;
}

TEST_F(ImportGroupsAndPersonsTest, ImportsOldProtocolsAndNeverStoresOneTwice) {
    old_db::WriteGroups(Old());
    old_db::WritePersons(Old());
    using paradox::Type;
    paradox::WriteTable(Old(), "ProtoR30",
                        {{"ID", Type::Alpha, 10}, {"Name", Type::Alpha}, {"Creator", Type::Alpha},
                         {"ProtocolInfo", Type::Alpha}, {"DataFile", Type::Blob}},
                        {{std::string("07"), std::string("Oxygen"), std::string("Sue"), std::string("info"),
                          paradox::Blob{Steps('V', {{60, 10}, {120, 15}}) + "abc"}},
                         {std::string("08"), std::string("Odd"), std::string("Sue"), std::string(""),
                          paradox::Blob{Steps('X', {{30, 100}})}},
                         {std::string("09"), std::string("Empty"), std::string(""), std::string(""),
                          paradox::Blob{"P"}}});
    other = true;
    ASSERT_TRUE(Import());
    Reload();
    std::map<std::string, CIxoCustomProtocol> byName;
    for (const auto& p : m->CustomProtocols()) byName[p.Name] = p;
    ASSERT_EQ(byName.size(), 3u);
    EXPECT_EQ(byName["Oxygen"].Mode, 2);
    EXPECT_EQ(byName["Oxygen"].AdditionalInfo, "info");
    EXPECT_EQ(byName["Oxygen"].Steps, (std::vector<CIxoCustomProtocol::Step>{{60, 10}, {120, 15}}));
    EXPECT_EQ(byName["Odd"].Mode, 0);
    EXPECT_EQ(byName["Odd"].Steps, (std::vector<CIxoCustomProtocol::Step>{{30, 100}}));
    EXPECT_TRUE(byName["Empty"].Steps.empty());
    ASSERT_TRUE(Import());
    Reload();
    EXPECT_EQ(m->CustomProtocols().size(), 3u);

    // A protocol that differs only in its information text is another protocol:
    // merged, its text would be lost.
    paradox::WriteTable(
        Old(), "ProtoR30",
        {{"ID", Type::Alpha, 10},
         {"Name", Type::Alpha},
         {"Creator", Type::Alpha},
         {"ProtocolInfo", Type::Alpha},
         {"DataFile", Type::Blob}},
        {{std::string("07"), std::string("Oxygen"), std::string("Sue"), std::string("other text"),
          paradox::Blob{Steps('V', {{60, 10}, {120, 15}}) + "abc"}}});
    ASSERT_TRUE(Import());
    Reload();
    std::multiset<std::string> oxygenTexts;
    for (const auto& p : m->CustomProtocols())
        if (p.Name == "Oxygen") oxygenTexts.insert(p.AdditionalInfo);
    EXPECT_EQ(oxygenTexts, (std::multiset<std::string>{"info", "other text"}));
}

// A row of PERSONS; persons of one group with the same names are equal
// (the same sex and birth day), whatever their `note`.
OldRow OldPersonRow(const char* id, const char* group, const char* first, const char* last,
                    const char* note = "") {
    return OldRow{{"ID", std::string(id)},
                  {"GroupID", std::string(group)},
                  {"FirstName", std::string(first)},
                  {"LastName", std::string(last)},
                  {"StreetAddress", std::string("Main St 1")},
                  {"PostCode", std::string("123")},
                  {"Town", std::string("Town")},
                  {"Country", std::string("Sweden")},
                  {"Phone", std::string("999")},
                  {"Email", std::string("x@example.org")},
                  {"Sex", std::string("F")},
                  {"DateOfBirth", OldDateTime{DateTime::EncodeDate(1970, 6, 15)}},
                  {"Weight", int64_t{70000}},
                  {"Height", int64_t{168}},
                  {"AdditionalInfo", std::string(note)},
                  {"Created", OldDateTime{old_rows::kCreated}}};
}

// An old set held in memory: groups "1" and "2" as GROUPS.DB has them, Eva
// Lund ("10") and Åke Ny ("11") in group 1, Ola Vik ("12") in group 2, with
// `evasTwin`, Eva again ("13", equal in group, names, sex and birth day), and
// one protocol with one custom test of Eva's.
void AddSmallOldSet(FakeOldTableReader& reader, bool evasTwin) {
    using namespace old_rows;
    const auto person = [](const char* id, const char* group, const char* first, const char* last) {
        return OldPersonRow(id, group, first, last);
    };
    std::vector<OldRow> persons{person("10", "1", "Eva", "Lund"), person("11", "1", "Åke", "Ny"),
                                person("12", "2", "Ola", "Vik")};
    if (evasTwin) persons.push_back(person("13", "1", "Eva", "Lund"));
    reader.Add(MakeOldTable("PERSONS", persons));
    reader.Add(MakeOldTable("ProtoR30", {{{"ID", std::string("07")},
                                          {"Name", std::string("Oxygen")},
                                          {"Creator", std::string("Sue")},
                                          {"ProtocolInfo", std::string("")},
                                          {"DataFile", OldBlob{'P', 60, 0, 0, 0, 50, 0, 0, 0}}}}));
    reader.Add(MakeOldTable("CustomR30", {TestRow("10", Samples({0}), {}, {})}));
}

// Two programs on one file import the same old set; the second one's manager
// loaded before the first's import, and its records stay as loaded. The first
// import ends before the second begins, or runs whole while the second reads
// its old tables, before it takes the write lock. Either way the second finds
// the first's groups, persons and protocol in the file, and the set is stored
// once. Two equal persons of one old group are two persons: both are stored,
// whichever program stores the set, and neither twice.
TEST_F(ImportGroupsAndPersonsTest, TwoProgramsImportingOneOldSetStoreItOnce) {
    old_db::WriteGroups(Old());
    other = true;
    enum class Other { None, Before, WhileTheOldTablesAreRead };
    struct Case {
        const char* what;
        bool evasTwin;
        Other other;
        long long persons;
    };
    const Case cases[] = {
        {"one program alone", false, Other::None, 3},
        {"the other's import ended before", false, Other::Before, 3},
        {"the other's import ran while the old tables were read", false, Other::WhileTheOldTablesAreRead, 3},
        {"two equal persons, one program alone", true, Other::None, 4},
        {"two equal persons, the other's import ran while the old tables were read", true,
         Other::WhileTheOldTablesAreRead, 4},
    };
    const std::string reading = TextCtrl::Instance().GetText("CBaseIxoDataManager", "_ReadingOldTables");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m.reset();
        std::filesystem::remove(Path());
        Open();
        AddSmallOldSet(reader, c.evasTwin);
        auto otherProgram = std::make_unique<CIxoBDataManager>(OpenDatabase(Path(), prompts));
        const auto importByTheOther = [&] {
            EXPECT_TRUE(otherProgram->ImportGroupsAndPersons(reader, Old() + "/", {}, true));
        };
        onStatus = [&](const std::string& text) {
            if (text == reading && c.other == Other::WhileTheOldTablesAreRead) importByTheOther();
        };
        const long long groups = Int("SELECT COUNT(*) FROM Groups");
        const long long persons = Int("SELECT COUNT(*) FROM Persons");
        prompts.Clear();

        if (c.other == Other::Before) importByTheOther();
        EXPECT_TRUE(Import());
        onStatus = nullptr;
        EXPECT_EQ(Int("SELECT COUNT(*) FROM Groups"), groups + 2);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM Persons"), persons + c.persons);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM Persons WHERE LastName = 'Lund'"), c.evasTwin ? 2 : 1);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60Protocols"), 1);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60CustomTests WHERE ProtocolID = "
                      "(SELECT ID FROM TesvalR60Protocols)"),
                  1);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60CustomTests"), 1);
        EXPECT_TRUE(prompts.Texts().empty());
    }
}

// Equal records of one old set, imported again by the same program after its
// reload or by another program on the file whose records are older than the
// first import: the k-th old group of equal texts is the k-th stored one, the
// k-th old member of a key that group's k-th member of it. Each person and
// each test is stored once, each test under its own person. Before, the first
// of equal stored records stood for all of them: the first twin took a copy of
// her twin's test, and the second group's members were stored again in the first.
TEST_F(ImportGroupsAndPersonsTest, EqualRecordsOfAnOldSetImportedAgainAreMatchedOneToOne) {
    other = true;
    struct OldMember {
        const char* id;
        const char* group;
        const char* first;
        const char* note;  // not compared: tells equal persons apart here
    };
    struct Case {
        const char* what;
        int groups;  // old IDs "1", "2", …, each "Twin Club" with the same texts
        std::vector<OldMember> members;
    };
    const Case cases[] = {
        {"twins in one group", 1,
         {{"10", "1", "Eva", "a"}, {"11", "1", "Eva", "b"}, {"12", "1", "Ola", "c"}}},
        {"two equal groups", 2,
         {{"10", "1", "Gus", "a"}, {"11", "1", "Hal", "b"},
          {"12", "2", "Ivy", "c"}, {"13", "2", "Jon", "d"}}},
        {"twins in each of two equal groups", 2,
         {{"10", "1", "Eva", "a"}, {"11", "1", "Eva", "b"},
          {"12", "2", "Eva", "c"}, {"13", "2", "Eva", "d"}}},
    };
    // Each test by its day, with its person's name and note and the members of her group.
    const std::string dayOfTest =
        "CAST(t.Created - " + std::to_string(old_rows::kCreated) + " + 0.5 AS INTEGER)";
    const std::string testsOfPersons =
        "WITH members AS (SELECT GroupID, GROUP_CONCAT(m, ',') AS names FROM (SELECT GroupID, "
        "FirstName || AdditionalInfo AS m FROM Persons ORDER BY GroupID, m) GROUP BY GroupID) "
        "SELECT GROUP_CONCAT(line, ' ') FROM (SELECT p.FirstName || p.AdditionalInfo || '@' || " +
        dayOfTest +
        " || '[' || names || ']' AS line FROM TesvalR60AstrandTests t JOIN Persons p ON p.ID = t.PersonID "
        "JOIN members USING (GroupID) ORDER BY line)";
    for (const bool byTheOther : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (byTheOther ? ", again by another program" : ", again"));
            m.reset();
            std::filesystem::remove(Path());
            Open();
            auto otherProgram = std::make_unique<CIxoBDataManager>(OpenDatabase(Path(), prompts));
            std::vector<OldRow> groups, persons, tests;
            for (int g = 1; g <= c.groups; ++g)
                groups.push_back({{"ID", std::to_string(g)},
                                  {"Name", std::string("Twin Club")},
                                  {"ContactFirstName", std::string("Ann")},
                                  {"ContactLastName", std::string("Berg")},
                                  {"ContactPhone", std::string("555")},
                                  {"AdditionalInfo", std::string("")},
                                  {"ContactEmail", std::string("")},
                                  {"Created", OldDateTime{old_rows::kCreated}}});
            std::map<std::string, std::set<std::string>> namesOfGroup;
            for (const OldMember& member : c.members)
                namesOfGroup[member.group].insert(std::string(member.first) + member.note);
            std::set<std::string> lines;
            int day = 0;
            for (const OldMember& member : c.members) {
                persons.push_back(OldPersonRow(member.id, member.group, member.first, "Twin", member.note));
                tests.push_back(old_rows::TestRow(member.id, {}, {}, {}, "", old_rows::kCreated + ++day));
                std::string fellows;
                for (const std::string& name : namesOfGroup[member.group])
                    fellows += (fellows.empty() ? "" : ",") + name;
                lines.insert(std::string(member.first) + member.note + "@" + std::to_string(day) + "[" +
                             fellows + "]");
            }
            std::string expected;
            for (const std::string& line : lines) expected += (expected.empty() ? "" : " ") + line;
            reader.Add(MakeOldTable("GROUPS", groups));
            reader.Add(MakeOldTable("PERSONS", persons));
            reader.Add(MakeOldTable("AstraR30", tests));
            prompts.Clear();

            ASSERT_TRUE(Import());
            if (byTheOther) {
                EXPECT_TRUE(otherProgram->ImportGroupsAndPersons(reader, Old() + "/", {}, true));
            } else {
                Reload();
                EXPECT_TRUE(Import());
            }
            EXPECT_EQ(Int("SELECT COUNT(*) FROM Groups WHERE Name = 'Twin Club'"), c.groups);
            EXPECT_EQ(Int("SELECT COUNT(*) FROM Persons"), static_cast<long long>(c.members.size()));
            EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60AstrandTests"),
                      static_cast<long long>(c.members.size()));
            EXPECT_EQ(Text(testsOfPersons), expected);
            EXPECT_TRUE(prompts.Texts().empty());
        }
    }
}

// The file refuses reading its groups, persons or protocols once the import
// holds the write lock (an authorizer refuses them on the import's connection
// as a damaged or unreadable file would): without them nothing can be found
// equal, so the import stores nothing and tells that read's reason once,
// through the hook a refused write uses, with no box of the database's own
// beside it. A later failure is shown again, and the next import stores the set.
TEST_F(ImportGroupsAndPersonsTest, RecordsTheFileCannotGiveAtTheWriteLockStopTheImportWithTheirReason) {
    old_db::WriteGroups(Old());
    old_db::WritePersons(Old());
    other = true;
    const std::string reading = TextCtrl::Instance().GetText("CBaseIxoDataManager", "_ReadingOldTables");
    for (const char* table : {"Groups", "Persons", "TesvalR60Protocols"}) {
        SCOPED_TRACE(table);
        const long long groups = Int("SELECT COUNT(*) FROM Groups");
        const long long persons = Int("SELECT COUNT(*) FROM Persons");
        std::vector<std::string> refusals, inUse;
        hooks.writeRefused = [&](const std::string& reason) { refusals.push_back(reason); };
        hooks.databaseInUse = [&](const std::string& message) { inUse.push_back(message); };
        std::optional<ScopedReadRefusal> refusal;
        onStatus = [&](const std::string& text) {
            if (text == reading) refusal.emplace(Db(), table);
        };
        prompts.Clear();

        EXPECT_FALSE(Import());
        refusal.reset();
        onStatus = nullptr;
        EXPECT_FALSE(InTransaction());
        EXPECT_EQ(refusals, std::vector<std::string>{DatabaseErrorReason(
                                Path(), SQLITE_AUTH, 0, ScopedReadRefusal::Text(table, "ID"))});
        EXPECT_TRUE(inUse.empty());
        EXPECT_TRUE(prompts.Texts().empty());
        EXPECT_EQ(Int("SELECT COUNT(*) FROM Groups"), groups);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM Persons"), persons);

        const CtrlStatement failing(*m->GetDatabase(), "SELECT * FROM NoSuchTable");
        EXPECT_EQ(prompts.Texts().size(), 1u) << "a failure after the import is shown";
        hooks.writeRefused = nullptr;
        hooks.databaseInUse = nullptr;
    }
    prompts.Clear();
    ASSERT_TRUE(Import());
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Persons WHERE Height = 168"), 3);
    EXPECT_TRUE(prompts.Texts().empty());
}

TEST_F(ImportGroupsAndPersonsTest, MissingOtherTablesLeaveGroupsAndPersonsImported) {
    old_db::WriteGroups(Old());
    old_db::WritePersons(Old());
    other = true;
    ASSERT_TRUE(Import());
    EXPECT_FALSE(InTransaction());
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Persons WHERE LastName IN ('Lund', 'Ny', 'Vik') AND Height = 168"), 3);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60TestSettings"), 0);
}

}  // namespace
