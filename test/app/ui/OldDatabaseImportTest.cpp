#include <QCheckBox>
#include <QLineEdit>
#include <sqlite3.h>
#include <filesystem>

#include "MainFormFixture.h"
#include "app/ui/OldDatabaseImport.h"
#include "browser/ui/DBConvertForm.h"
#include "support/OldDatabaseFixture.h"

namespace {

class OldDatabaseImport : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        AttachFreshDatabase();
        form->TriggerTimer().start();
        std::filesystem::create_directories(oldDir_.File("IxoDB20"));
        old_db::WriteGroups(Old());
        old_db::WritePersons(Old());
        windows.Register(AppWindow::OldDatabaseImport, [this](WindowContext& c) {
            return RunOldDatabaseImport(c, [this](TDBConvertForm& dialog) {
                pollOnWhileOpen = form->TriggerTimer().isActive();
                dialog.DirEdit->setText(QString::fromStdString(dirText));
                dialog.OtherCheckBox->setChecked(withTests);
                return answer;
            });
        });
    }
    std::string Old() const { return oldDir_.File("IxoDB20"); }
    std::vector<std::string> GroupNames() const {
        std::vector<std::string> names;
        for (CIxoGroup* g = GetDataManager()->FirstGroup(); g; g = GetDataManager()->NextGroup())
            names.push_back(g->Name);
        return names;
    }

    TempDir oldDir_;
    std::string dirText = Old() + "/GROUPS.DB";
    int answer = QDialog::Accepted;
    bool withTests = false;
    bool pollOnWhileOpen = true;
};

TEST_F(OldDatabaseImport, ImportsTheChosenFolderAndReloads) {
    const int generation = GetDataManager()->LoadGeneration();
    form->ImportOldDatabase();
    EXPECT_FALSE(pollOnWhileOpen);
    EXPECT_TRUE(form->TriggerTimer().isActive());
    EXPECT_NE(GetDataManager()->LoadGeneration(), generation);
    const auto names = GroupNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Runners"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Swimmers"), names.end());
    EXPECT_EQ(GetDataManager()->GetPersonCount(), 3);
    EXPECT_TRUE(ui.Texts().empty());
    EXPECT_EQ(ui.waitCursorDepth, 0);
    EXPECT_EQ(sqlite3_get_autocommit(GetDataManager()->GetDatabase()->GetHandle()), 1);
}

TEST_F(OldDatabaseImport, WithTheTestsBoxTickedThePersonsComeWithTheirTests) {
    old_db::WriteAstrand(Old());
    withTests = true;
    form->ImportOldDatabase();
    int persons = 0;
    for (CIxoGroup* g = GetDataManager()->FirstGroup(); g; g = GetDataManager()->NextGroup()) {
        for (CIxoPerson& p : g->Members) {
            ++persons;
            const size_t expected = p.LastName == "Ny" ? 0 : 1;
            EXPECT_EQ(GetDataManager()->GetAstrandTests(&p).size(), expected) << p.LastName;
        }
    }
    EXPECT_EQ(persons, 3);
    EXPECT_TRUE(ui.Texts().empty());
    EXPECT_TRUE(form->TriggerTimer().isActive());
}

TEST_F(OldDatabaseImport, CancelImportsNothingAndRestartsThePoll) {
    answer = QDialog::Rejected;
    form->ImportOldDatabase();
    EXPECT_FALSE(pollOnWhileOpen);
    EXPECT_TRUE(form->TriggerTimer().isActive());
    EXPECT_EQ(GetDataManager()->GetPersonCount(), 0);
    EXPECT_TRUE(ui.Texts().empty());
}

TEST_F(OldDatabaseImport, AFolderWithoutTheOldTablesIsReported) {
    dirText = oldDir_.path() + "/";
    form->ImportOldDatabase();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{Text("TesvalMainForm", "_OldDBFilesMissing")});
    EXPECT_TRUE(form->TriggerTimer().isActive());
    EXPECT_EQ(ui.waitCursorDepth, 0);
}

}  // namespace
