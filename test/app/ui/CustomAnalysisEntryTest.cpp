#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <vector>

#include "config/TextCtrl.h"
#include "app/ui/WindowFactory.h"
#include "base/DateTime.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"
#include "data/TestKind.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/protocols/ui/CustomAnalyzeForm.h"
#include "support/TempDir.h"
#include "support/ui/AnalysisOpenerReset.h"
#include "support/ui/RunWindowHarness.h"

namespace {

// The browser's entry and the run window's Analyze both open the custom
// analysis window of a stored test over the process-wide data manager.
class CustomAnalysisEntry : public ::testing::Test {
protected:
    void SetUp() override {
        TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
        auto database = std::make_unique<CIxoDatabase_BDE>("Ixo Database v.3.0");
        database->Open(dir.File("ixo.s3db"));
        CIxoBDataManager& data = *GetDataManager();
        data.SetDatabase(std::move(database));
        CIxoGroup group;
        group.Name = "Club";
        CIxoPerson person(data.AddGroup(group));
        person.LastName = "Lund";
        person.FirstName = "Eva";
        CIxoPerson* eva = data.AddPerson(person);
        CIxoCustomProtocol protocol;
        protocol.Name = "Steps";
        protocol.Steps = {{60, 100}, {60, 150}};
        ASSERT_TRUE(data.AddCustomProtocol(protocol));
        CIxoCustom test(eva);
        test.Created = DateTime::EncodeDate(2024, 3, 1) + DateTime::EncodeTime(9, 30, 0);
        test.Protocol = &data.CustomProtocols().back();
        for (int s = 120; s >= 0; --s) test.Data.push_back({s, 100 + s / 4, 100, 0, 60});
        ASSERT_TRUE(data.AddCustomTest(&test, false));
        ids = {static_cast<int>(TestKind::Custom), eva->ID, test.ID};
    }
    void TearDown() override {
        UninstallEveryAnalysisOpener();
        // A window's menus are top-level widgets too and go with it: collect first, then delete.
        std::vector<QPointer<QWidget>> forms;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "CustomAnalyzeForm") forms.emplace_back(w);
        for (const QPointer<QWidget>& form : forms) delete form.data();
    }

    TempDir dir;
    TestIds ids;
    WindowFactory windows;
    FakeMainWindow mainWindow;
};

TEST_F(CustomAnalysisEntry, TheBrowsersEntryShowsTheWindowOfTheStoredTest) {
    WindowContext context;
    context.mainWindow = &mainWindow;
    context.test = ids;
    ASSERT_EQ(windows.Run(AppWindow::CustomAnalysis, context), QDialog::Accepted);
    TCustomAnalyzeForm* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<TCustomAnalyzeForm*>(w); form && form->isVisible()) shown = form;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->ProtNameEdit->text().toStdString(), "Steps");
    EXPECT_EQ(shown->FinalHREdit->text().toStdString(), "130");
}

TEST_F(CustomAnalysisEntry, TheRunWindowsAnalyzeBuildsTheSameWindow) {
    windows.InstallRunWindowOpeners();
    QPointer<QWidget> opened = analysis_openers::Open(AnalysisWindow::Custom, ids, true, &mainWindow);
    auto* form = dynamic_cast<TCustomAnalyzeForm*>(opened.data());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible()) << "the run window shows it";
    EXPECT_EQ(form->TestLenghtEdit->text().toStdString(), "2,00");
}

}  // namespace
