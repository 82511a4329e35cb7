/*
 * Runs the browser window against a real database file and follows a selection from the tree to
 * the contents list, the main window's fields and its commands. RebuildDatabaseTree takes a group
 * ID and a person ID, with -1 for none, and the node it selects decides which view is shown.
 * Several tests change the same file through a second data manager and then reload, as if another
 * program had written to it. Objects belong to one load of the data, so these tests carry IDs
 * across a reload and compare pointers only with freshly looked up ones.
 */
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "BrowserWindowFixture.h"
#include "multi/ui/MultiProgramServices.h"
#include "support/ui/WidgetShots.h"

namespace {

class BrowserWindow : public BrowserWindowFixture {};

// The tests a multi-ergometer test stored show in the counts of the node shown, as after a single
// test's window, without another node being clicked first.
TEST_F(BrowserWindow, TestsStoredByAMultiErgometerTestShowInTheShownNodesCounts) {
    const auto count = [&](const char* label) {
        return browser->findChild<QLabel*>(label)->text().toStdString();
    };
    const struct {
        const char* node;
        // The node is looked up at each use and not stored, so the checks refer to whatever item
        // the tree holds at that moment.
        std::function<QTreeWidgetItem*()> item;
        const char* label;
    } cases[] = {
        {"the group", [&] { return GroupNode(runners->ID); }, "GAstrandTestsLabel"},
        {"the database", [&] { return Tree().RootNode(); }, "AstrandTestsLabel"},
    };
    QtMainWindowControl mainWindow(form.get());
    browser->RebuildDatabaseTree(-1, -1);
    // The total runs on through both cases: the group goes from 0 to 2, then the database starts
    // at 2 and ends at 4.
    int stored = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        ASSERT_NE(c.item(), nullptr);
        Tree().setCurrentItem(c.item());
        ASSERT_EQ(count(c.label), std::to_string(stored));
        // The second argument is the hour of the test, so the first case stores at 8 o'clock and
        // the second at 10, and no person gets two tests at the same time.
        AddAstrand(anna, 8 + stored);
        AddAstrand(karl, 8 + stored);
        stored += 2;
        // The tests went straight into the data manager, so the label can catch up only through
        // this call. The tree is not clicked in between.
        mainWindow.ShowNewTests();
        EXPECT_EQ(count(c.label), std::to_string(stored));
        EXPECT_EQ(Tree().currentItem(), c.item()) << "the selection stays";
    }
}

TEST_F(BrowserWindow, SelectingNodesHandsTheSelectionToTheMainWindow) {
    browser->RebuildDatabaseTree(-1, -1);
    EXPECT_EQ(Tree().currentItem(), Tree().RootNode());
    EXPECT_EQ(browser->Kind(), ContentsKind::Database);
    // A depth of 0 means that each wait cursor set during the rebuild was also taken back.
    EXPECT_EQ(ui.waitCursorDepth, 0);

    Tree().setCurrentItem(PersonNode(anna));
    EXPECT_EQ(form->SelectedGroupText(), "Runners");
    EXPECT_EQ(form->SelectedPersonText(), "Svensson Anna");
    ASSERT_NE(form->SelectedPerson(), nullptr);
    EXPECT_EQ(form->SelectedPerson()->ID, anna->ID);
    EXPECT_EQ(form->SelectedGroup()->ID, runners->ID);
    EXPECT_EQ(browser->Kind(), ContentsKind::Person);
    EXPECT_EQ(browser->ShownPerson(), anna);

    Tree().setCurrentItem(GroupNode(runners->ID));
    EXPECT_EQ(form->SelectedGroupText(), "Runners");
    EXPECT_EQ(form->SelectedPersonText(), " - - - ");
    EXPECT_EQ(form->SelectedPerson(), nullptr);
    EXPECT_EQ(browser->ShownContents(), MainBrowser::Contents::PersonsOfGroup);
    // The list is not sorted by name: Svensson comes before Berg. The double-click test relies on
    // this order when it picks row 1.
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Svensson Anna", "Berg Karl"}));

    // Both nodes must clear the group and the person. The root comes last, which is why the view
    // is expected to be the database after the loop.
    for (QTreeWidgetItem* node : {Tree().ContainerNode(), Tree().RootNode()}) {
        Tree().setCurrentItem(node);
        EXPECT_EQ(form->SelectedGroupText(), " - - - ");
        EXPECT_EQ(form->SelectedPersonText(), " - - - ");
        EXPECT_EQ(form->SelectedGroup(), nullptr);
        EXPECT_EQ(form->SelectedPerson(), nullptr);
    }
    EXPECT_EQ(browser->Kind(), ContentsKind::Database);
}

TEST_F(BrowserWindow, ARebuildForAPersonDeletedElsewhereShowsTheDatabaseOfTheNewLoad) {
    browser->RebuildDatabaseTree(-1, anna->ID);
    EXPECT_EQ(browser->Kind(), ContentsKind::Person);
    // The ID is copied before the reload, because the pointer belongs to the old load and must not
    // be used afterwards.
    const int annaId = anna->ID;
    {
        // The inner scope closes the second manager before the first one reloads the file.
        CIxoBDataManager other(OpenSameFile());
        ASSERT_TRUE(other.RemovePerson(other.FindPersonById(annaId)));
    }
    GetDataManager()->Reload();
    EXPECT_EQ(browser->Contents().rowCount(), 0);  // emptied before anything could paint it
    // The person can no longer be found, so the rebuild has to fall back to the root instead of
    // failing or keeping the old view.
    browser->RebuildDatabaseTree(-1, annaId);
    EXPECT_EQ(Tree().currentItem(), Tree().RootNode());
    EXPECT_EQ(browser->Kind(), ContentsKind::Database);
    EXPECT_EQ(form->SelectedPersonText(), " - - - ");
    EXPECT_EQ(form->SelectedGroupText(), " - - - ");
    const ContentsModel& model = browser->Contents();
    for (int i = 0; i < model.rowCount(); ++i) {
        const CIxoGroup* group = model.Row(model.index(i, 0))->group;
        // Comparing pointers, not IDs, shows that the rows refer to the groups of the new load. A
        // row left over from the old one could carry the same ID.
        EXPECT_EQ(group, GetDataManager()->FindGroupById(group->ID));
    }
    EXPECT_EQ(model.rowCount(), 2);  // Runners and the recycle bin
}

TEST_F(BrowserWindow, RebuildsLeaveOneTree) {
    for (int i = 0; i < 5; ++i) browser->RebuildDatabaseTree(-1, -1);
    QWidget* left = browser->findChild<QWidget*>("LeftPanel");
    // The search covers all descendants of the panel, so an old tree that was merely hidden would
    // be counted and make the number larger than 1.
    EXPECT_EQ(left->findChildren<IXODBTreeView*>().size(), 1);
    EXPECT_EQ(ui.waitCursorDepth, 0);
}

TEST_F(BrowserWindow, TheChangePollKeepsThePersonListAndContainerOnTheNewLoad) {
    CIxoAstrand* first = AddAstrand(anna, 9);
    CIxoAstrand* second = AddAstrand(anna, 10);
    // Both IDs are taken while the objects are current. After the poll they are the only link to
    // the two tests.
    const int firstId = first->ID, secondId = second->ID;
    browser->RebuildDatabaseTree(-1, anna->ID);
    browser->Container().Add(TestKind::Astrand, first);
    browser->Container().Add(TestKind::Astrand, second);
    ASSERT_EQ(ListTexts(0).size(), 2u);
    {
        CIxoBDataManager other(OpenSameFile());
        CIxoBaseTest* gone = other.FindTest(TestKind::Astrand, anna->ID, secondId);
        ASSERT_NE(gone, nullptr);
        // FindTest returns the base type. The cast is correct because the lookup asked for the
        // Astrand kind.
        ASSERT_TRUE(other.DeleteAstrandTest(static_cast<CIxoAstrand*>(gone)));
    }
    // The handler is called directly, which avoids waiting for the timer and makes the moment of
    // the reload certain.
    form->TriggerTimerTimer();

    ASSERT_NE(form->SelectedPerson(), nullptr);
    EXPECT_EQ(form->SelectedPerson()->FirstName, "Anna");
    EXPECT_EQ(browser->Kind(), ContentsKind::Person);
    ASSERT_EQ(ListTexts(0).size(), 1u);
    EXPECT_EQ(ListTexts(0)[0], "01.03.2024  09:00:00");
    ASSERT_EQ(browser->Container().Entries().size(), 1u);
    // The container must drop the deleted test and point its remaining entry at the object of the
    // new load, not at the one added above.
    EXPECT_EQ(browser->Container().Entries()[0]->Test,
              GetDataManager()->FindTest(TestKind::Astrand, form->SelectedPerson()->ID, firstId));
}

TEST_F(BrowserWindow, ViewsSetTheMainWindowsCommands) {
    const auto enabled = [&](const char* name) { return Button(name)->isEnabled(); };
    QAction* testMenu = Menu("TestMenu")->menuAction();
    CIxoGroup* bin = GetDataManager()->GetRecycleBinGroup();
    // The recycle bin is checked first and the database after it, so the test also shows that the
    // commands come back after having been disabled.
    browser->RebuildDatabaseTree(bin->ID, -1);
    EXPECT_FALSE(testMenu->isEnabled());
    EXPECT_FALSE(enabled("AerobicTestsToolButton"));
    browser->RebuildDatabaseTree(-1, -1);
    EXPECT_TRUE(enabled("AddGroupToolButton"));
    EXPECT_FALSE(enabled("EditGroupToolButton"));
    EXPECT_FALSE(enabled("CompareToolButton"));
    EXPECT_TRUE(testMenu->isEnabled());
    browser->RebuildDatabaseTree(-1, anna->ID);
    EXPECT_FALSE(enabled("AddGroupToolButton"));
    EXPECT_TRUE(enabled("EditPersonToolButton"));
    EXPECT_TRUE(enabled("RemoveToolButton"));
    EXPECT_TRUE(enabled("CompareToolButton"));
    EXPECT_TRUE(enabled("AerobicTestsToolButton"));
    EXPECT_FALSE(enabled("AnalyseToolButton"));

    AddAstrand(anna, 9);
    // AddAstrand changes only the data, so the person is shown again to bring the new test into
    // the list.
    browser->ShowPerson(anna);
    // Tests are child rows: the inner index is the heading in row 0 and the outer one the first
    // test below it. Analysing is possible for the test but not for the heading, which is selected
    // next.
    List()->selectionModel()->select(browser->Contents().index(0, 0, browser->Contents().index(0, 0)),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_TRUE(enabled("AnalyseToolButton"));
    List()->selectionModel()->select(browser->Contents().index(0, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_FALSE(enabled("AnalyseToolButton"));
    EXPECT_FALSE(enabled("RemoveToolButton"));
}

TEST_F(BrowserWindow, TheTreeMenuOffersWhatTheNodeAllows) {
    // The group passed to the constructor decides where AddPerson stores the record, so this
    // person starts out in the recycle bin.
    CIxoPerson gone(GetDataManager()->GetRecycleBinGroup());
    gone.LastName = "Old";
    CIxoPerson* binPerson = GetDataManager()->AddPerson(gone);
    browser->RebuildDatabaseTree(-1, -1);
    // visualItemRect gives no usable rectangle for items inside a collapsed branch, and openAt
    // needs a real position.
    Tree().expandAll();
    QMenu* menu = browser->PopupMenu("IXODBTreePopup");
    const auto shown = [&] {
        std::vector<std::string> names;
        for (QAction* item : menu->actions())
            if (item->isVisible()) names.push_back(item->objectName().toStdString());
        return names;
    };
    const auto openAt = [&](QTreeWidgetItem* node) {
        // The handler gets a position, as from a right click, and must find the node there itself.
        // The checks on Kind and ShownPerson show that it also selects that node.
        browser->IXODBTreePopupPopup(Tree().visualItemRect(node).center());
    };
    openAt(Tree().ContainerNode());
    EXPECT_EQ(shown(), std::vector<std::string>{"DBTreePopupClearContainerItem"});
    EXPECT_EQ(browser->Kind(), ContentsKind::Container);
    openAt(PersonNode(binPerson));
    EXPECT_EQ(shown(), std::vector<std::string>{"DBTreePopupClearRecycleBinItem"});
    openAt(PersonNode(karl));
    EXPECT_EQ(shown().size(), 8u);
    EXPECT_TRUE(menu->findChild<QAction*>("DBTreePopupEditPersonItem")->isEnabled());
    // An entry can be offered and still be disabled: all eight are visible for a person, but
    // adding a group is not possible there.
    EXPECT_FALSE(menu->findChild<QAction*>("DBTreePopupAddGroupItem")->isEnabled());
    EXPECT_EQ(browser->ShownPerson(), karl);
}

TEST_F(BrowserWindow, DoubleClickAndBackspaceWalkTheTree) {
    browser->RebuildDatabaseTree(-1, -1);
    ContentsModel& model = browser->Contents();
    // The row of the group is searched for, so the test does not depend on whether it comes before
    // or after the recycle bin.
    int runnersRow = -1;
    for (int i = 0; i < model.rowCount(); ++i)
        if (model.Row(model.index(i, 0))->group == runners) runnersRow = i;
    ASSERT_GE(runnersRow, 0);
    QTest::keyClick(List(), Qt::Key_Backspace);
    EXPECT_EQ(Tree().currentItem(), Tree().RootNode());  // nothing above the database

    // The double-click handler works on the current row, so that has to be set before each call.
    List()->setCurrentIndex(model.index(runnersRow, 0));
    browser->ContentsDrawTreeDblClick();
    EXPECT_EQ(Tree().currentItem(), GroupNode(runners->ID));
    EXPECT_EQ(browser->Kind(), ContentsKind::Group);

    List()->setCurrentIndex(model.index(1, 0));  // Berg Karl
    browser->ContentsDrawTreeDblClick();
    EXPECT_EQ(browser->ShownPerson(), karl);
    // Opening a person must not carry the selected row over into the new list.
    EXPECT_TRUE(List()->selectionModel()->selectedRows().isEmpty());

    QTest::keyClick(List(), Qt::Key_Backspace);
    EXPECT_EQ(Tree().currentItem(), GroupNode(runners->ID));
    QTest::keyClick(List(), Qt::Key_Backspace);
    EXPECT_EQ(Tree().currentItem(), Tree().RootNode());
}

TEST_F(BrowserWindow, TheShowGroupReshowsTheContainerOrThePerson) {
    AddAstrand(anna, 9);
    AddAstrand(anna, 11);
    browser->RebuildDatabaseTree(-1, anna->ID);
    // Newest first: the test of 11 o'clock leads although it was added second.
    EXPECT_EQ(ListTexts(0), (std::vector<std::string>{"01.03.2024  11:00:00", "01.03.2024  09:00:00"}));
    auto* whoOnly = browser->findChild<QRadioButton*>("TestRadioGroupItem2");
    whoOnly->click();
    EXPECT_EQ(browser->Kind(), ContentsKind::Person);
    EXPECT_TRUE(ListTexts(0).empty());

    Tree().setCurrentItem(Tree().ContainerNode());
    // Changing the filter must show the current view again. Here that is the container, and
    // jumping back to the person would be wrong.
    browser->findChild<QRadioButton*>("TestRadioGroupItem0")->click();
    EXPECT_EQ(browser->Kind(), ContentsKind::Container);
    EXPECT_EQ(ListTexts().size(), 7u);
}

TEST_F(BrowserWindow, StartsFilledWithQuickStartAndTranslatesByName) {
    EXPECT_EQ(form->centralWidget(), browser);
    // isVisibleTo tells whether the panel would show if the form did, so the form itself need not
    // be on screen.
    EXPECT_TRUE(browser->findChild<QWidget*>("QuickStartPanel")->isVisibleTo(form.get()));
    EXPECT_FALSE(browser->findChild<QWidget*>("ContentsDrawTree")->isVisibleTo(form.get()));

    std::string xml = ReadFileBytes(SourceDir() + "/resources/Languages/English.xml");
    // Each entry must match the language file letter by letter. If one is not found, erase throws
    // for the invalid position and the test stops, so a changed caption has to be changed here
    // too.
    for (const std::string key : {"<QSPanel>Quick Start</QSPanel>",
                                  "<DBTreePopupClearContainerItem>Clear Container</DBTreePopupClearContainerItem>"})
        xml.erase(xml.find(key), key.size());
    WriteFileBytes(programDir_.File("Languages/Missing.xml"), xml);
    TextCtrl::Instance().Load(programDir_.File("Languages/Missing.xml"));
    browser->TranslateForm();
    // A missing text has different effects: the panel label still reads "Quick Start", while the
    // menu item becomes empty. The last check shows that entries still in the file are translated
    // as before.
    EXPECT_EQ(browser->findChild<QLabel*>("QSPanel")->text(), "Quick Start");
    EXPECT_EQ(browser->findChild<QAction*>("DBTreePopupClearContainerItem")->text(), "");
    EXPECT_EQ(browser->findChild<QAction*>("DBTreePopupClearRecycleBinItem")->text(), "Clear Recycle Bin");
}

TEST_F(BrowserWindow, NoCaptionIsCutAtNineAndTwelvePoints) {
    AddAstrand(anna, 9);
    browser->RebuildDatabaseTree(-1, -1);
    for (const char* view : {"database", "person"}) {
        // The first round photographs the database view set up above. The second switches to the
        // person, whose list has a row because of the test just added.
        if (std::string(view) == "person") browser->RebuildDatabaseTree(-1, anna->ID);
        for (const auto& shot : widget_shots::ShootAtFontSizes(*form, std::string("browser-") + view, QSize(1100, 720))) {
            EXPECT_FALSE(shot.image.isNull());
            // The joining function is called only when the check fails, and then names all clipped
            // captions and not just the first.
            EXPECT_TRUE(shot.clipped.empty()) << view << " " << shot.pointSize << " pt: " << [&] {
                std::string all;
                for (const auto& c : shot.clipped) all += c + "; ";
                return all;
            }();
        }
    }
}

}  // namespace

namespace {

TEST_F(BrowserWindow, DoubleClickOnATestOpensItsAnalysisByIds) {
    CIxoAstrand* test = AddAstrand(anna, 9);
    WindowContext seen;
    // The context is copied because the hook receives it by reference, and the checks run after
    // the call has returned.
    onOpen = [&](AppWindow, WindowContext& c) { seen = c; };
    browser->RebuildDatabaseTree(-1, anna->ID);
    // Earlier entries are dropped, so opened[0] below is certain to come from the double click.
    opened.clear();
    List()->setCurrentIndex(browser->Contents().index(0, 0, browser->Contents().index(0, 0)));
    browser->ContentsDrawTreeDblClick();
    EXPECT_EQ(OpenedKinds(), std::vector<AppWindow>{AppWindow::AstrandAnalysis});
    // The window is told the kind and the IDs of the person and the test and gets no pointer to
    // the test in these fields, so it can look the test up for itself.
    EXPECT_EQ(seen.test.kind, static_cast<int>(TestKind::Astrand));
    EXPECT_EQ(seen.test.personId, anna->ID);
    EXPECT_EQ(seen.test.testId, test->ID);
    EXPECT_EQ(opened[0].owner, form.get());
}

}  // namespace
