#pragma once
// A data manager and an old database folder "old" to import from: tables
// written with pxlib, and tables held in memory by the fake reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/TextCtrl.h"
#include "data/old/PxOldTableReader.h"
#include "support/DataManagerFixture.h"
#include "support/FakeOldTableReader.h"
#include "support/OldDatabaseFixture.h"

class OldImportFixture : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        std::filesystem::create_directory(Old());
    }
    std::string Old() const { return dir.File("old"); }
    bool Import() {
        hooks.status = [this](const std::string& s) {
            statuses.push_back(s);
            if (onStatus) onStatus(s);
        };
        hooks.progress = [this](int p, int max) { progress.emplace_back(p, max); };
        hooks.yield = [this] {
            ++yields;
            EXPECT_EQ(sqlite3_get_autocommit(Db()), 0);
        };
        return m->ImportGroupsAndPersons(reader, Old() + "/", hooks, other);
    }
    // Reloads as the caller does after an import.
    void Reload() { m->SetDatabase(OpenDatabase(Path(), prompts)); }
    bool InTransaction() const { return sqlite3_get_autocommit(Db()) == 0; }

    PxOldTableReader px;
    FakeOldTableReader reader{&px};  // in-memory tables first, then the files
    CBaseIxoDataManager::ImportHooks hooks;
    std::vector<std::string> statuses;
    // Called as each status is told, where the test steps in at that point of the import.
    std::function<void(const std::string&)> onStatus;
    std::vector<std::pair<int, int>> progress;
    int yields = 0;
    bool other = false;
};
