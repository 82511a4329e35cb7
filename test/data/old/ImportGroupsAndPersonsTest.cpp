#include <gtest/gtest.h>

#include <filesystem>

#include "app/TextCtrl.h"
#include "data/old/PxOldTableReader.h"
#include "support/DataManagerFixture.h"
#include "support/OldDatabaseFixture.h"

namespace {

class ImportGroupsAndPersonsTest : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        std::filesystem::create_directory(Old());
    }
    std::string Old() const { return dir.File("old"); }
    bool Import() {
        hooks.status = [this](const std::string& s) { statuses.push_back(s); };
        hooks.progress = [this](int p, int max) { progress.emplace_back(p, max); };
        hooks.yield = [this] {
            ++yields;
            EXPECT_EQ(sqlite3_get_autocommit(Db()), 0);
        };
        return m->ImportGroupsAndPersons(reader, Old() + "/", hooks, false);
    }
    // Reloads as the caller does after an import.
    void Reload() { m->SetDatabase(OpenDatabase(Path(), prompts)); }
    bool InTransaction() const { return sqlite3_get_autocommit(Db()) == 0; }

    PxOldTableReader reader;
    CBaseIxoDataManager::ImportHooks hooks;
    std::vector<std::string> statuses;
    std::vector<std::pair<int, int>> progress;
    int yields = 0;
};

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
    EXPECT_EQ(statuses, (std::vector<std::string>{"Importing groups...", "Importing persons...",
                                                  "Importing persons..."}));
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}}));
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

}  // namespace
