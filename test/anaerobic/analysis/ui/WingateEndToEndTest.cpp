// The Wingate window as the program opens it: a single-bout test stored in
// the database file, reopened from the recent tests with the old-style
// analysis on, exported through the main window's Export command into a
// file whose name is taken, a cancelled export, a reload, and closing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqStoredTestSupport.h"
#include "anaerobic/analysis/ui/TesvalZorqWingateAnalysisForm.h"
#include "anaerobic/export/TestDataExporter.h"
#include "anaerobic/export/ui/ZorqExportForm.h"
#include "browser/ui/BrowserWindowFixture.h"
#include "support/RecordingPrompts.h"
#include "support/ui/ScriptedFileDialogs.h"
#include "support/ui/ScriptedModalRunner.h"

using namespace zorq_test;

namespace {

// Walks one stored test through the real opening path: it is written through the data manager, put
// on the recent list, clicked there, and the window that appears is picked out of the
// application's top-level widgets. From then on the main window's menu items do the work, while
// scripted dialogs supply the answers and recorders keep what the user would have seen. The phases
// run in order on one window, and the recorded prompts and message boxes add up from phase to
// phase.
class WingateEndToEnd : public BrowserWindowFixture {
protected:
    void SetUp() override {
        BrowserWindowFixture::SetUp();
        // The program's own entry in place of the fixture's recording one.
        windows.RegisterAnalysis(AnalysisWindow::AnaerobicWingate, [](const WindowContext& c) {
            return OpenZorqWingateAnalysis(c.test, c.metric, c.mainWindow);
        });
        // The flag sits in a process-wide singleton, so it would stay on for the tests that run
        // later if TearDown did not switch it off.
        Settings::Instance().OldStyleAnalyze = true;
    }
    void TearDown() override {
        Settings::Instance().OldStyleAnalyze = false;
        // A window is still there when an assertion ended the test before its close. The list is a
        // snapshot, so deleting a widget does not disturb the loop over it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "TesvalZorqWingateAnalysisForm") delete w;
        BrowserWindowFixture::TearDown();
    }

    // Anna's 30-s test with its bout, stored and listed first among the recent tests.
    void StoreRecentTest() {
        CIxoTesvalZorqTest test(anna);
        test.Created = DateTime::EncodeDate(2012, 6, 15) + DateTime::EncodeTime(10, 20, 30);
        // The person's weight is held in grams, so this is 64.5 kg.
        test.PersonWeight = 64'500;
        test.BrakeWeight = 5'000;
        test.TestDuration = 30;
        test.FlyWheelLog = SlowingLog(kSteadyInterval, 30);
        test.AddBout(MakeBout(5, test.FlyWheelLog, 30, test.Created));
        CIxoTesvalZorqTest* cached = GetDataManager()->AddZorqTest(&test);
        ASSERT_NE(cached, nullptr);
        // The stored object goes onto the recent list, not the local `test`, which ends with this
        // function.
        ASSERT_TRUE(GetDataManager()->AddLastUsedTest(*cached, TestKind::Anaerobic));
        // The test was added through the data manager, not the browser, so the tree is rebuilt and
        // the quick start hidden and shown again before a test reads its list.
        browser->RebuildDatabaseTree(-1, -1);
        browser->HideQuickStart();
        browser->ShowQuickStart();
    }
    TTesvalZorqWingateAnalysisForm* OpenFirstRecentTest() {
        auto* list = browser->findChild<QTreeWidget*>("PreviousTestActionsTree");
        list->setCurrentItem(list->topLevelItem(0));
        // Selecting an item in code does not emit itemClicked, so the click is signalled by hand.
        Q_EMIT list->itemClicked(list->topLevelItem(0), 0);
        // A closed window can remain among the top-level widgets until its deletion, hence the
        // check that the form is visible. Null means that no such window opened.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = dynamic_cast<TTesvalZorqWingateAnalysisForm*>(w); form && form->isVisible())
                return form;
        return nullptr;
    }
    static ScriptedModalRunner::Step PickCompactFile() {
        return [](QDialog& dialog) {
            // The cast to a reference throws when another dialog comes up, so the step cannot act
            // on the wrong one.
            auto& form = dynamic_cast<TZorqExportForm&>(dialog);
            form.SetItemIndex(1);
            form.BitBtn1Click();
        };
    }
    size_t DoneBoxes() const {
        size_t n = 0;
        // Compares whole texts from the language file, and each match adds 1. The boxes are never
        // cleared here, so the count covers the test so far.
        for (const auto& box : ui.boxes)
            n += box.text == TextCtrl::Instance().GetText("TesvalMainForm", "_ExportDataDone");
        return n;
    }

    RecordingPrompts prompts;
};

}  // namespace

TEST_F(WingateEndToEnd, ARecentTestOpensExportsIntoANewFileAndClosesWithItsCommands) {
    StoreRecentTest();
    // The QPointer turns null by itself when the window is destroyed, which the last check relies
    // on.
    QPointer<TTesvalZorqWingateAnalysisForm> form = OpenFirstRecentTest();
    ASSERT_TRUE(form);
    EXPECT_TRUE(prompts.Texts().empty());
    QApplication::setActiveWindow(form);
    // Works off the events that the activation causes before the state of the menu items is read.
    QApplication::processEvents();
    ASSERT_TRUE(Item("ExportItem")->isEnabled());
    EXPECT_TRUE(Item("PrintItem")->isEnabled());

    // A reload while it is open changes nothing it shows.
    const QString peak = form->PPWEdit->text();
    GetDataManager()->Reload();
    EXPECT_EQ(form->PPWEdit->text(), peak);

    TempDir out;
    // Occupies the name that the file dialog will answer with. The export must leave these bytes
    // alone and write to "anna (1).xls".
    WriteFileBytes(out.File("anna.xls"), "taken");
    ScriptedFileDialogs dialogs;
    dialogs.answers = {out.File("anna.xls")};
    ScriptedModalRunner runner;
    runner.steps = {PickCompactFile()};
    Item("ExportItem")->trigger();
    EXPECT_EQ(runner.shown, std::vector<std::string>{"ZorqExportForm"});
    // The expected text comes from a second analysis of the same test, so the file is compared
    // byte for byte with something the window did not produce.
    CIxoTesvalZorqAnalysis analysis(form->Analysis().GetTest());
    EXPECT_EQ(ReadFileBytes(out.File("anna (1).xls")), TestDataExporter(&analysis, true).CompactText());
    EXPECT_EQ(ReadFileBytes(out.File("anna.xls")), "taken");
    ASSERT_EQ(prompts.Texts().size(), 1u);
    // Searching from position 0 and expecting 0 asks whether the prompt begins with this text;
    // whatever follows it is not compared.
    EXPECT_EQ(prompts.Texts().front().rfind(
                  TextCtrl::Instance().GetText("DataExporter", "_ExportedSuccesfully"), 0),
              0u);
    EXPECT_EQ(DoneBoxes(), 1u);

    // Cancelled: no file, the clipboard as it was, no completion message.
    QApplication::clipboard()->setText("kept");
    runner.steps = {[](QDialog& dialog) { dialog.reject(); }};
    Item("ExportItem")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    // With "anna.xls" and "anna (1).xls" both present, "(2)" is the next number an export under
    // the same name would take.
    EXPECT_FALSE(std::filesystem::exists(out.File("anna (2).xls")));
    // Still the one box from the first export.
    EXPECT_EQ(DoneBoxes(), 1u);

    form->close();
    // The items must go grey on closing, before the window object is deleted.
    EXPECT_FALSE(Item("ExportItem")->isEnabled());
    EXPECT_FALSE(Item("PrintItem")->isEnabled());
    // Objects released with deleteLater() wait for the event loop, which does not run here, so the
    // pending deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
}
