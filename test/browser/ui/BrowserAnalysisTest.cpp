/*
 * Drives the browser's Analyse and Compare actions and checks which windows they ask for and with
 * which ids. A test stores exercise tests through the data manager, rebuilds the tree around a
 * person, a group or neither, and then triggers a button or menu entry. What was asked for lands
 * in the opened list, which is cleared just before the action under test so that earlier windows
 * do not count. One test goes further and runs the real comparison windows from the onOpen hook,
 * to follow the wait cursor. The last two tests repeat the clicks while another program holds a
 * lock on the database file, and compare the prompts shown.
 */
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QToolButton>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "BrowserWindowFixture.h"
#include "base/TextFormat.h"
#include "compare/ui/CompareForm.h"
#include "compare/ui/CompareWindows.h"
#include "data/DatabaseErrorText.h"
#include "support/OtherProgramsLock.h"
#include "support/RecordingPrompts.h"
#include "support/ui/WindowSystemInput.h"

namespace {

class BrowserAnalysis : public BrowserWindowFixture {
protected:
    static std::string T(const char* key) { return TextCtrl::Instance().GetText("MainBrowserForm", key); }
    QMenu* CompareMenu() { return browser->PopupMenu("ComparePopupMenu"); }
    // A separator becomes "-", so one comparison of string lists covers the captions, their order
    // and the place of the separator.
    std::vector<std::string> CompareCaptions() {
        std::vector<std::string> captions;
        for (QAction* item : CompareMenu()->actions())
            captions.push_back(item->isSeparator() ? "-" : item->text().toStdString());
        return captions;
    }
    // Finds a menu entry by the integer stored in its data. The isValid test matters for tag 0: an
    // action without data converts to 0 as well and would be taken for the group menu's first
    // entry. Returns null when the menu has no such entry, so a caller should check before
    // triggering.
    QAction* CompareItem(int tag) {
        for (QAction* item : CompareMenu()->actions())
            if (item->data().isValid() && item->data().toInt() == tag) return item;
        return nullptr;
    }
    // Hiding the menu leaves its actions in place, so CompareItem can still find and trigger them
    // afterwards.
    void CloseCompareMenu() { CompareMenu()->hide(); }
    bool AnalyseEnabled() { return Button("AnalyseToolButton")->isEnabled(); }
};

TEST_F(BrowserAnalysis, AnalyseOpensEverySelectedTestInListOrderAndIsDisabledAfterwards) {
    const int ids[] = {AddAstrand(anna, 9)->ID, AddAstrand(anna, 10)->ID, AddAstrand(anna, 11)->ID};
    browser->RebuildDatabaseTree(-1, anna->ID);
    Settings::Instance().SI = 2;
    // The rows are picked out of order, beneath top-level row 0, so a result in list order cannot
    // simply be the order of selection.
    SelectRows({2, 0, 1}, 0);
    ASSERT_TRUE(AnalyseEnabled());
    opened.clear();
    Activate("AnalyseToolButton");
    ASSERT_EQ(OpenedKinds(), std::vector<AppWindow>(3, AppWindow::AstrandAnalysis));
    std::vector<int> shown;
    for (const OpenedWindow& o : opened) {
        EXPECT_EQ(o.owner, form.get());
        EXPECT_EQ(o.context.test.personId, anna->ID);
        EXPECT_FALSE(o.context.metric);
        shown.push_back(o.context.test.testId);
    }
    // The list shows the newest first.
    std::vector<int> listed;
    // The tests are children of the first top-level row, hence the parent index(0, 0). Their order
    // is read from the model, so the test need not know how the ids are sorted.
    for (int row = 0; row < 3; ++row)
        listed.push_back(browser->Contents().Row(browser->Contents().index(row, 0, browser->Contents().index(0, 0)))->test->ID);
    EXPECT_EQ(shown, listed);
    // The comparison above settles the order; this one, made without order, settles that the three
    // windows belong to the three tests added here.
    EXPECT_EQ(std::set<int>(shown.begin(), shown.end()), std::set<int>(std::begin(ids), std::end(ids)));
    EXPECT_FALSE(AnalyseEnabled());
    Settings::Instance().SI = 1;
}

TEST_F(BrowserAnalysis, AFolderRowOpensNothingButStillDisablesAnalyse) {
    AddAstrand(anna, 9);
    browser->RebuildDatabaseTree(-1, anna->ID);
    SelectRows({0});
    // Analyse is switched on by hand, so the last check shows that the call turned it off and not
    // that it was off all along.
    ToolButtonStates analyseOn;
    analyseOn.analyse = true;
    form->SetToolStates(analyseOn);
    opened.clear();
    browser->AnalyzeSelectedTests();
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(AnalyseEnabled());
}

TEST_F(BrowserAnalysis, ThePersonsCompareMenuOpensTheOnePersonComparison) {
    AddAstrand(anna, 9);
    CIxoYMCA ymca(anna);
    ASSERT_TRUE(GetDataManager()->AddYMCATest(&ymca, false));
    browser->RebuildDatabaseTree(-1, anna->ID);
    Activate("CompareToolButton");
    // The expected menu is a title, a separator and one entry for each kind of test the person
    // has, with its count. Kinds without tests get no entry.
    EXPECT_EQ(CompareCaptions(), (std::vector<std::string>{FormatText(T("_SelectToCompare"), {"Svensson", "Anna"}), "-",
                                                           "\xC3\x85strand " + T("_Tests") + " - 1",
                                                           "YMCA " + T("_Tests") + " - 1"}));
    EXPECT_TRUE(CompareMenu()->isVisible());
    CloseCompareMenu();
    opened.clear();
    // Tags run on from menu to menu, and the person's start at 5. YMCA has offset 2 within a menu,
    // so its tag is 5 + 2 = 7 here and 10 + 2 = 12 in the container's menu.
    ASSERT_NE(CompareItem(7), nullptr);
    CompareItem(7)->trigger();
    ASSERT_EQ(OpenedKinds(), std::vector<AppWindow>{AppWindow::PersonComparison});
    EXPECT_EQ(opened[0].context.compareType, static_cast<int>(CompareTestType::YMCA));
    EXPECT_EQ(opened[0].context.test.personId, anna->ID);
    EXPECT_FALSE(AnalyseEnabled());

    // The title opens nothing.
    opened.clear();
    CompareMenu()->actions().front()->trigger();
    EXPECT_TRUE(opened.empty());
}

TEST_F(BrowserAnalysis, TheGroupsCompareMenuCountsEveryMembersTests) {
    // Two members with two tests each give the 4 expected in the caption. A count of one member's
    // tests would give 2.
    for (CIxoPerson* person : {anna, karl}) {
        for (int hour : {9, 10}) {
            CIxoWHO who(person);
            who.SetCreated(hour);
            ASSERT_TRUE(GetDataManager()->AddWHOTest(&who, false));
        }
    }
    browser->RebuildDatabaseTree(runners->ID, -1);
    ASSERT_EQ(browser->ShownContents(), MainBrowser::Contents::PersonsOfGroup);
    Activate("CompareToolButton");
    EXPECT_EQ(CompareCaptions(), (std::vector<std::string>{FormatText(T("_SelectToCompareGroup"), {"Runners"}), "-",
                                                           "WHO " + T("_Tests") + " - 4"}));
    CloseCompareMenu();
    opened.clear();
    // The group's tags start at 0, so WHO, at offset 1, has tag 1 here.
    CompareItem(1)->trigger();
    ASSERT_EQ(OpenedKinds(), std::vector<AppWindow>{AppWindow::GroupComparison});
    EXPECT_EQ(opened[0].context.compareType, static_cast<int>(CompareTestType::WHO));
    EXPECT_EQ(opened[0].context.groupId, runners->ID);
}

TEST_F(BrowserAnalysis, TheContainersCompareMenuHandsItsEntriesOnByIds) {
    CIxoYMCA ymca(anna);
    ASSERT_TRUE(GetDataManager()->AddYMCATest(&ymca, false));
    // The container is given the data manager's own object, found by the id that ymca has after it
    // was added, and not the local ymca.
    CIxoBaseTest* stored = GetDataManager()->FindTest(TestKind::YMCA, anna->ID, ymca.ID);
    // The same test goes in twice on purpose. The container keeps both entries, so the menu counts
    // 2 and the comparison receives two sets of ids that are equal.
    browser->Container().Add(TestKind::YMCA, stored);
    browser->Container().Add(TestKind::YMCA, stored);
    browser->RebuildDatabaseTree(-1, -1);
    // The rebuild with -1 for both ids names no group and no person; making the container node
    // current is what brings up the container's view.
    Tree().setCurrentItem(Tree().ContainerNode());
    ASSERT_EQ(browser->ShownContents(), MainBrowser::Contents::Container);
    browser->PopupContainerCompareMenu(Button("CompareToolButton"));
    EXPECT_EQ(CompareCaptions(),
              (std::vector<std::string>{T("_SelectFromContainer"), "-", "YMCA " + T("_Tests") + " - 2"}));
    CloseCompareMenu();
    opened.clear();
    CompareItem(12)->trigger();
    ASSERT_EQ(OpenedKinds(), std::vector<AppWindow>{AppWindow::ContainerComparison});
    EXPECT_EQ(opened[0].context.compareType, static_cast<int>(CompareTestType::YMCA));
    ASSERT_EQ(opened[0].context.tests.size(), 2u);
    for (const TestIds& ids : opened[0].context.tests) {
        EXPECT_EQ(ids.kind, static_cast<int>(TestKind::YMCA));
        EXPECT_EQ(ids.personId, anna->ID);
        EXPECT_EQ(ids.testId, ymca.ID);
    }
}

TEST_F(BrowserAnalysis, WithoutASelectedPersonThePersonMenuDoesNotOpen) {
    browser->RebuildDatabaseTree(-1, -1);
    // Emptied first, so that an empty menu afterwards proves the call added nothing, and does not
    // depend on what an earlier popup left behind.
    CompareMenu()->clear();
    browser->PopupPersonCompareMenu(nullptr);
    EXPECT_TRUE(CompareMenu()->actions().isEmpty());
    EXPECT_FALSE(CompareMenu()->isVisible());
}

// Records the wait cursors the user sees as each comparison window shows itself.
class ShownUnderCursor : public QObject {
public:
    // A filter on the application object sees the events of widgets that do not exist yet, so the
    // comparison window need not be known in advance. Qt removes the filter when this object is
    // destroyed.
    explicit ShownUnderCursor(const ScriptedUiServices& ui) : ui_(ui) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<TCompareForm*>(watched))
            depths.push_back(ui_.waitCursorDepth);
        // Returning false passes the event on. Returning true would swallow the Show events and
        // change the behaviour being watched.
        return false;
    }
    // One entry for each Show event of a comparison window, in order: 0 means no wait cursor was
    // on at that moment.
    std::vector<int> depths;

private:
    // Held by reference, so the services must outlive this object.
    const ScriptedUiServices& ui_;
};

// A comparison opened from the Compare menu reads its tests under the wait
// cursor, which is off once the window shows itself or, where its opening
// fails, before it says why. A person's or group's comparison is recorded as
// the last used while the cursor is on, before it is drawn.
TEST_F(BrowserAnalysis, AComparisonReadsItsTestsUnderTheWaitCursorAndShowsWithoutIt) {
    for (CIxoPerson* person : {anna, karl})
        for (int hour : {9, 10}) {
            CIxoWHO who(person);
            who.SetCreated(DateTime::EncodeDate(2024, 3, 1) + DateTime::EncodeTime(hour, 0, 0));
            who.MaxHeartRate = 185;
            who.PersonWeight = 70;
            who.Power1 = 50, who.Power2 = 100, who.Power3 = 150;
            who.Rate1 = 110, who.Rate2 = 130, who.Rate3 = 150;
            ASSERT_TRUE(GetDataManager()->AddWHOTest(&who, false));
            // Just Anna's two tests go into the container, while the group's comparison covers the
            // four tests of both members.
            if (person == anna)
                browser->Container().Add(TestKind::WHO,
                                         GetDataManager()->FindTest(TestKind::WHO, anna->ID, who.ID));
        }
    struct Case {
        const char* name;
        std::function<void()> popup;  // shows the menu of the scope
        int tag;
        bool groupLost;  // another program removed the group before it was read
    };
    // The WHO item of each menu: tags 0-4 in the group's, 5-9 in the person's, 10-14 in the container's.
    const int who = static_cast<int>(CompareTestType::WHO) - 1;
    const Case cases[] = {
        {"a group",
         [&] {
             browser->RebuildDatabaseTree(runners->ID, -1);
             browser->PopupGroupCompareMenu(Button("CompareToolButton"));
         },
         who, false},
        {"a person",
         [&] {
             browser->RebuildDatabaseTree(-1, anna->ID);
             browser->PopupPersonCompareMenu(Button("CompareToolButton"));
         },
         5 + who, false},
        {"the container",
         [&] {
             browser->RebuildDatabaseTree(-1, -1);
             Tree().setCurrentItem(Tree().ContainerNode());
             browser->PopupContainerCompareMenu(Button("CompareToolButton"));
         },
         10 + who, false},
        {"a group gone before it is read",
         [&] {
             browser->RebuildDatabaseTree(runners->ID, -1);
             browser->PopupGroupCompareMenu(Button("CompareToolButton"));
         },
         who, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.popup();
        CloseCompareMenu();
        ASSERT_NE(CompareItem(c.tag), nullptr);
        ui.boxes.clear();
        // The cursor count and the last-used list carry over from case to case, so both are noted
        // here and later checked as differences.
        const int begun = ui.waitCursorsBegun;
        const size_t recordedBefore = GetDataManager()->GetLastUsedObjects(2).size();
        // These stay empty if the hook or the wrapped callback does not run. An empty optional is
        // unequal to any number, so a step that was skipped fails the checks below.
        std::optional<int> cursorsWhileOpening, cursorsWhenRead;
        std::optional<size_t> recordedWhenRead;
        // Neither QDialog::Rejected (0) nor QDialog::Accepted (1), so a comparison that was not
        // run cannot pass for either outcome.
        int result = -1;
        // Runs while the menu entry is being handled, in the place where the window would open. It
        // notes the cursor, wraps the callback that ends it, and then opens the real comparison
        // with the same context.
        onOpen = [&](AppWindow window, WindowContext& context) {
            cursorsWhileOpening = ui.waitCursorDepth;
            // An id that matches no group has the effect of a group removed after the menu was
            // built but before its tests were read.
            if (c.groupLost) context.groupId = -1;
            // The original callback is copied out before it is replaced, and the wrapper captures
            // that copy by value. Calling context.endWaitCursor from inside the wrapper would make
            // it call itself.
            const std::function<void()> end = context.endWaitCursor;
            ASSERT_TRUE(end);
            context.endWaitCursor = [&, end] {
                // Both values are taken just before the cursor ends. That is the last moment at
                // which it is still on, so a count that has grown here shows that the recording
                // came first.
                cursorsWhenRead = ui.waitCursorDepth;
                recordedWhenRead = GetDataManager()->GetLastUsedObjects(2).size();
                end();
            };
            switch (window) {
                case AppWindow::GroupComparison: result = ShowGroupComparison(context); break;
                case AppWindow::PersonComparison: result = ShowPersonComparison(context); break;
                case AppWindow::ContainerComparison: result = ShowContainerComparison(context); break;
                default: FAIL() << "no comparison";
            }
        };
        // Created before the trigger, so the filter is in place when the window shows. It lives
        // for one pass, so its list starts empty for each case.
        ShownUnderCursor shown(ui);
        CompareItem(c.tag)->trigger();
        // The hook refers to locals of this pass, which are gone once the pass ends; a later
        // opening must not reach it.
        onOpen = nullptr;
        EXPECT_EQ(ui.waitCursorsBegun, begun + 1);
        EXPECT_EQ(cursorsWhileOpening, 1);
        EXPECT_EQ(cursorsWhenRead, 1);
        EXPECT_EQ(ui.waitCursorDepth, 0);
        // The container's comparison is not one to reopen; one whose group is gone records nothing.
        const bool recorded = c.tag != 10 + who && !c.groupLost;
        EXPECT_EQ(recordedWhenRead, recordedBefore + (recorded ? 1 : 0));
        EXPECT_EQ(GetDataManager()->GetLastUsedObjects(2).size(), recordedBefore + (recorded ? 1 : 0));
        if (c.groupLost) {
            EXPECT_EQ(result, QDialog::Rejected);
            EXPECT_TRUE(shown.depths.empty());
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].text, TextCtrl::Instance().GetText("CompareForm", "_CompNoTests"));
            // The box kept the cursor depth of the moment it was shown. Checking
            // ui.waitCursorDepth alone would miss a cursor that ended after the message.
            EXPECT_EQ(ui.boxes[0].waitCursorDepth, 0);
        } else {
            EXPECT_EQ(result, QDialog::Accepted);
            EXPECT_EQ(shown.depths, std::vector<int>{0});
            EXPECT_TRUE(ui.boxes.empty());
        }
        // deleteLater merely posts a deletion. Sending the DeferredDelete events by hand destroys
        // the windows now, so the next case does not start with a comparison window left over from
        // this one.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TCompareForm*>(w)) w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The file's boxes recorded: installed before the start opens the file. The
// window is shown, without the welcome window, for the clicks.
class BrowserAnalysisUnderALock : public BrowserAnalysis {
protected:
    void SetUp() override {
        BrowserAnalysis::SetUp();
        Settings::Instance().WelcomingScreen = false;
        form->show();
    }
    // Builds the expected prompt with the shared text function. "database is locked" is SQLite's
    // own message for a file it found busy.
    std::string ReadWords() const { return DatabaseInUseForReadingText(DatabaseFile(), "database is locked"); }
    // As a member it is constructed before SetUp runs, which is what puts it in place ahead of the
    // start.
    RecordingPrompts prompts;
};

// Under another program's lock an analysis whose samples could not be read
// does not open: Analyse waits once for all its tests and says so once,
// whether its own read gave up or a read before it did. After the lock the
// same click opens them all.
TEST_F(BrowserAnalysisUnderALock, AnAnalysisWhoseSamplesTheLockKeptFromBeingReadDoesNotOpen) {
    for (int hour : {9, 10}) {
        CIxoPWC pwc(anna);
        pwc.SetCreated(DateTime::EncodeDate(2024, 3, 1) + DateTime::EncodeTime(hour, 0, 0));
        ASSERT_TRUE(GetDataManager()->AddPWCTest(&pwc, false));
    }
    browser->RebuildDatabaseTree(-1, anna->ID);
    // Selects afresh each time, because an earlier click may have left Analyse disabled. Clearing
    // the windows and prompts lets each click be judged alone.
    const auto clickAnalyse = [&] {
        SelectRows({0, 1}, 0);
        ASSERT_TRUE(AnalyseEnabled());
        opened.clear();
        prompts.Clear();
        EXPECT_TRUE(ClickReaches(*Button("AnalyseToolButton")));
    };
    {
        // The lock lasts until the end of this block; the click after it must succeed.
        OtherProgramsLock other(GetDataManager()->GetDatabase(), DatabaseFile());
        for (const char* when : {"its own read giving up", "after that give-up"}) {
            SCOPED_TRACE(when);
            clickAnalyse();
            EXPECT_TRUE(opened.empty());
            // Two tests were selected, yet exactly one prompt is expected: the refusal is reported
            // for the click and not for each test.
            EXPECT_EQ(prompts.Texts(), std::vector<std::string>{ReadWords()});
        }
    }
    clickAnalyse();
    EXPECT_EQ(OpenedKinds(), std::vector<AppWindow>(2, AppWindow::PwcAnalysis));
    EXPECT_TRUE(prompts.Texts().empty());
}

// Under another program's lock, after the view of the person or group gave
// up reading, a click on Compare has no count to show: it says so once, in
// the read's words, and no menu opens. After the lock the click counts again.
TEST_F(BrowserAnalysisUnderALock, ACompareClickWithoutACountItCouldReadSaysSoOnce) {
    struct Case {
        const char* name;
        // A function and not a stored item, because the tree is rebuilt in each pass and the node
        // has to be looked up after that.
        std::function<QTreeWidgetItem*()> node;
        MainBrowser::Contents contents;
        std::string noTests;
    };
    const Case cases[] = {
        {"a person", [&] { return PersonNode(anna); }, MainBrowser::Contents::TestsOfPerson,
         FormatText(T("_NoTests"), {"Svensson", "Anna"})},
        {"a group", [&] { return GroupNode(runners->ID); }, MainBrowser::Contents::PersonsOfGroup,
         FormatText(T("_NoTestsGroup"), {"Runners"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with neither node selected, so that selecting one under the lock is what sets off
        // the view's read.
        browser->RebuildDatabaseTree(-1, -1);
        {
            OtherProgramsLock other(GetDataManager()->GetDatabase(), DatabaseFile());
            prompts.Clear();
            Tree().setCurrentItem(c.node());
            ASSERT_EQ(browser->ShownContents(), c.contents);
            EXPECT_EQ(prompts.Texts(), std::vector<std::string>{ReadWords()});  // the view's own
            prompts.Clear();
            EXPECT_TRUE(ClickReaches(*Button("CompareToolButton")));
            EXPECT_EQ(prompts.Texts(), std::vector<std::string>{ReadWords()});
            EXPECT_FALSE(CompareMenu()->isVisible());
        }
        prompts.Clear();
        EXPECT_TRUE(ClickReaches(*Button("CompareToolButton")));
        EXPECT_TRUE(CompareMenu()->isVisible());
        // Nobody has tests here, so a count that could be read gives a menu with one line saying
        // so, with no separator or entries. Under the lock that line would be a false statement,
        // which is why the menu must stay shut there.
        EXPECT_EQ(CompareCaptions(), std::vector<std::string>{c.noTests});
        EXPECT_TRUE(prompts.Texts().empty());
        // A menu left open would make the next case's check under the lock fail, since that one
        // expects it not to be visible.
        CloseCompareMenu();
    }
}

}  // namespace
