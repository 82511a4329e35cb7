// The main window closed as the user closes it at the end of a day, with the
// analysis windows and a comparison it owns still open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainFormFixture.h"
#include "compare/ComparisonLoader.h"
#include "compare/ui/CompareForm.h"
#include "compare/ui/CompareWindows.h"
#include "exercise/frame/TestClassification.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/frame/ui/AnalysisWindowOf.h"
#include "exercise/frame/ui/BaseAnalyzeForm.h"
#include "multi/ui/MultiProgramServices.h"
#include "support/ui/AnalysisOpenerReset.h"

namespace {

// The program's own window entries behind the main window, and two stored WHO tests.
class MainWindowClose : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        ASSERT_TRUE(TTestClassification::LoadNormTables());
        programWindows.InstallRunWindowOpeners();
        form = std::make_unique<TTesvalMainForm>(TTesvalMainForm::Services{ui, programWindows, shell, ergometers});
        CIxoPerson* person = SelectNewPerson();
        for (int day : {3, 10}) tests.push_back(StoreWhoTest(person, day));
    }
    void TearDown() override {
        MainFormFixture::TearDown();
        UninstallEveryAnalysisOpener();
    }

    std::vector<QPointer<QWidget>> OpenAnalysisWindows() const {
        std::vector<QPointer<QWidget>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TBaseAnalyzeForm*>(w) && w->isVisible()) open.emplace_back(w);
        return open;
    }

    // The shipped norm and nomogram files beside the tests, in place of the fixture's empty folder.
    ScopedEnv shippedFiles_{"TESVAL_PROGRAM_DIR", QCoreApplication::applicationDirPath().toStdString()};
    WindowFactory programWindows;
    std::vector<TestIds> tests;
};

using Opening = std::function<void(TTesvalMainForm&, const TestIds&)>;

struct Way {
    const char* name;
    Opening open;
};

// A day ends with the main window's close while analysis windows and a
// comparison are open, the analysis last activated holding Print and Export:
// the windows go with the main window, and nothing they report on their way
// reaches a window that is half gone (under AddressSanitizer any such call is
// a finding).
TEST_F(MainWindowClose, TheProgramEndsWholeWithAnalysisWindowsOpen) {
    const Way ways[] = {
        {"from the browser",
         [](TTesvalMainForm& main, const TestIds& ids) {
             WindowContext context;
             context.test = ids;
             context.metric = true;
             main.OpenAnalysisWindow(AnalysisWindow::WHO, context);
         }},
        {"by a run window's Analyse",
         [](TTesvalMainForm& main, const TestIds& ids) {
             analysis_openers::ShowBelow(AnalysisWindowOf(TestKind::WHO), ids, true, &main);
         }},
        {"by the multi-ergometer bar's Save && Analyse",
         [](TTesvalMainForm& main, const TestIds& ids) {
             QtAnalysisOpener(&main).Open(TestKind::WHO, ids.personId, ids.testId, true);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        if (!form) {
            form = std::make_unique<TTesvalMainForm>(
                TTesvalMainForm::Services{ui, programWindows, shell, ergometers});
            form->SetSelection(nullptr, nullptr);
        }
        form->show();
        WindowContext comparing;
        comparing.mainWindow = form.get();
        comparing.test = tests.front();
        comparing.compareType = static_cast<int>(CompareTestType::WHO);
        ASSERT_EQ(ShowPersonComparison(comparing), QDialog::Accepted);
        for (const TestIds& ids : tests) way.open(*form, ids);
        QApplication::processEvents();
        std::vector<QPointer<QWidget>> open = OpenAnalysisWindows();
        ASSERT_EQ(open.size(), 2u);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TCompareForm*>(w) && w->isVisible()) open.insert(open.begin(), w);
        ASSERT_EQ(open.size(), 3u) << "the comparison is open too";
        // The second window holds the main window's Print and Export, as its activation gives them.
        open.back()->activateWindow();
        QApplication::setActiveWindow(open.back());
        QApplication::processEvents();
        ASSERT_TRUE(Item("PrintItem")->isEnabled());

        EXPECT_TRUE(form->close());
        form.reset();
        for (const QPointer<QWidget>& window : open) EXPECT_TRUE(window.isNull()) << "a window outlived the main window";
    }
}

}  // namespace
