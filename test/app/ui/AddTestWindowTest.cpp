#include <gtest/gtest.h>

#include <QTest>

#include "config/TextCtrl.h"
#include "app/ui/WindowFactory.h"
#include "data/IxoBDataManager.h"
#include "exercise/frame/ui/AddTestForm.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/ScriptedModalRunner.h"

namespace {

class AddTestWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        GetDataManager()->SetDatabase(OpenDatabase(dir.File("ixo.s3db"), prompts));
        CIxoGroup group;
        group.Name = "Club";
        CIxoPerson person(GetDataManager()->AddGroup(group));
        person.FirstName = "Nils";
        person.LastName = "Berg";
        person.Sex = "M";
        main.person = GetDataManager()->AddPerson(person);
        ASSERT_NE(main.person, nullptr);
    }
    void TearDown() override {
        static StderrPrompts quiet;
        GetDataManager()->SetDatabase(OpenDatabase(":memory:", quiet));
    }

    TempDir dir;
    RecordingPrompts prompts;
    FakeMainWindow main;
};

}  // namespace

TEST_F(AddTestWindowTest, AddTestEntryStoresATestForTheSelectedPerson) {
    WindowFactory windows;
    ScriptedModalRunner runner;
    std::string title;
    runner.steps.push_back([&](QDialog& dialog) {
        title = dialog.windowTitle().toStdString();
        QTest::mouseClick(dynamic_cast<TAddTestForm&>(dialog).OKBitBtn, Qt::LeftButton);
    });
    WindowContext context = main.Context();
    EXPECT_EQ(windows.Run(AppWindow::AddTest, context), QDialog::Accepted);
    EXPECT_EQ(runner.shown, std::vector<std::string>{"AddTestForm"});
    EXPECT_NE(title.find("Nils Berg"), std::string::npos);
    EXPECT_EQ(GetDataManager()->GetAstrandTests(main.person).size(), 1u);
}
