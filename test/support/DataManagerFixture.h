#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/SqliteTestFile.h"
#include "support/TempDir.h"

// A data manager over a temporary file, with a group "Club" holding Eva Lund.
class DataManagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Open();
        club = AddGroup("Club");
        eva = AddPerson(club, "Lund");
    }
    // Builds the manager over the file as it is (prepare the file before calling).
    void Open() { m = std::make_unique<CIxoBDataManager>(OpenDatabase(Path(), prompts)); }

    std::string Path() const { return dir.File("ixo.s3db"); }
    sqlite3* Db() const { return m->GetDatabase()->GetHandle(); }
    long long Int(const std::string& sql) const { return QueryInt(Db(), sql); }
    std::string Text(const std::string& sql) const { return QueryText(Db(), sql); }
    int Exec(const std::string& sql) const { return ExecSql(Db(), sql); }

    CIxoGroup* AddGroup(const std::string& name) {
        CIxoGroup g;
        g.SetName(name);
        return m->AddGroup(g);
    }
    CIxoPerson* AddPerson(CIxoGroup* group, const std::string& lastName) {
        CIxoPerson p(group);
        p.SetLastName(lastName);
        p.SetFirstName("Eva");
        return m->AddPerson(p);
    }
    template <class R>
    R NewTest(CIxoPerson* person, const std::string& name) {
        R test(person);
        test.SetName(name);
        test.SetSupervisor("Sue");
        return test;
    }

    TempDir dir;
    RecordingPrompts prompts;
    std::unique_ptr<CIxoBDataManager> m;
    CIxoGroup* club = nullptr;
    CIxoPerson* eva = nullptr;
};

// The same with the English language file, for tests of what the user is told.
class DataManagerTextsFixture : public DataManagerFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        DataManagerFixture::SetUp();
    }
    // A text of the data manager's section.
    static std::string T(const char* key) { return TextCtrl::Instance().GetText("CIxoBDataManager", key); }
};
