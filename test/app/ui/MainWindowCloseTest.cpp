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
#include "data/TestKindRecords.h"
#include "data/TestTag.h"
#include "exercise/frame/TestClassification.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/frame/ui/AnalysisWindowOf.h"
#include "exercise/frame/ui/BaseAnalyzeForm.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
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

// The main window closed while an analysis window shows its tags in the test
// graph: the marks go with the window's chart, once.
TEST_F(MainWindowClose, TheProgramEndsWholeWithAWindowShowingItsTags) {
    CIxoPerson* person = SelectNewPerson();
    CIxoWHO withSamples(person);
    withSamples.Created = DateTime::EncodeDate(2024, 4, 2) + 0.4;
    withSamples.MaxHeartRate = 185;
    withSamples.Recorded = 1;
    for (int s = 30; s >= 0; --s) withSamples.Data.push_back({s, 100 + s, 100, 0, 60});
    ASSERT_TRUE(GetDataManager()->AddWHOTest(&withSamples, false));
    TestTag tag;
    tag.TestCreated = withSamples.Created;
    tag.TableName = TestKindOf<CIxoWHO>::table;
    tag.Seconds = 12;
    tag.Info = "shown";
    ASSERT_GE(GetDataManager()->AddTag(tag), 0);

    form->show();
    WindowContext context;
    context.test = {static_cast<int>(TestKind::WHO), person->ID, withSamples.ID};
    context.metric = true;
    form->OpenAnalysisWindow(AnalysisWindow::WHO, context);
    QApplication::processEvents();
    const std::vector<QPointer<QWidget>> open = OpenAnalysisWindows();
    ASSERT_EQ(open.size(), 1u);
    auto* analysis = qobject_cast<TBaseAnalyzeForm*>(open.front().data());
    analysis->ShowTagsCheckBox->setChecked(true);
    ASSERT_EQ(analysis->TagSeries->Marks().size(), 1u);

    EXPECT_TRUE(form->close());
    form.reset();
    EXPECT_TRUE(open.front().isNull()) << "the analysis window outlived the main window";
}

}  // namespace
