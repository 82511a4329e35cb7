#include <sqlite3.h>

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <algorithm>
#include <functional>
#include <memory>

#include "BrowserWindowFixture.h"
#include "browser/TreeEditing.h"

namespace {

class BrowserContainer : public BrowserWindowFixture {
protected:
    void Trigger(const char* menu, const char* item) { browser->PopupMenu(menu)->findChild<QAction*>(item)->trigger(); }
    std::vector<int> EntryIds() {
        std::vector<int> ids;
        for (const TestContainer::Entry& e : browser->Container().Entries()) ids.push_back(e->TestID);
        return ids;
    }
    int TestIdOfRow(int row) {
        ContentsModel& model = browser->Contents();
        return model.Row(model.index(row, 0, model.index(0, 0)))->test->ID;
    }
};

TEST_F(BrowserContainer, ThePersonViewAddsTheSelectedTestsInListOrder) {
    for (int hour : {9, 10, 11}) AddAstrand(anna, hour);
    browser->RebuildDatabaseTree(-1, anna->ID);
    SelectRows({2, 0, 1}, 0);
    Trigger("PersonPopupMenu", "AddTestToContainerItem");
    EXPECT_EQ(EntryIds(), (std::vector<int>{TestIdOfRow(0), TestIdOfRow(1), TestIdOfRow(2)}));

    SelectRows({0});  // the folder row only
    Trigger("PersonPopupMenu", "AddTestToContainerItem");
    EXPECT_EQ(browser->Container().Entries().size(), 3u);

    Trigger("PersonPopupMenu", "AddAllTestsToContainerItem");
    EXPECT_EQ(browser->Container().Entries().size(), 6u);
}

TEST_F(BrowserContainer, GroupAndDatabaseViewsAddAPersonsOrAGroupsTests) {
    const int annaTest = AddAstrand(anna, 9)->ID;
    const int karlTest = AddAstrand(karl, 10)->ID;
    browser->RebuildDatabaseTree(runners->ID, -1);
    ASSERT_EQ(ListTexts()[1], "Berg Karl");
    SelectRows({1});
    Trigger("GroupPopupMenu", "AddPersonsTestsToContainerItem");
    EXPECT_EQ(EntryIds(), std::vector<int>{karlTest});

    browser->RebuildDatabaseTree(-1, -1);
    const std::vector<std::string> groups = ListTexts();
    const auto runnersRow = std::find(groups.begin(), groups.end(), "Runners");
    ASSERT_NE(runnersRow, groups.end());
    SelectRows({static_cast<int>(runnersRow - groups.begin())});
    Trigger("DatabasePopupMenu", "AddGroupsTestToContainerItem");
    EXPECT_EQ(EntryIds(), (std::vector<int>{karlTest, annaTest, karlTest}));
}

TEST_F(BrowserContainer, TheTreesItemsAddTheSelectedPersonOrGroupAndClearTheContainer) {
    const int annaTest = AddAstrand(anna, 9)->ID;
    const int karlTest = AddAstrand(karl, 10)->ID;
    browser->RebuildDatabaseTree(-1, anna->ID);
    Trigger("IXODBTreePopup", "DBTreePopupAddPersonTestsItem");
    EXPECT_EQ(EntryIds(), std::vector<int>{annaTest});
    Trigger("IXODBTreePopup", "DBTreePopupAddGroupTestsItem");  // the group of the selected person
    EXPECT_EQ(EntryIds(), (std::vector<int>{annaTest, annaTest, karlTest}));

    Tree().setCurrentItem(Tree().ContainerNode());
    ASSERT_EQ(browser->Kind(), ContentsKind::Container);
    Trigger("IXODBTreePopup", "DBTreePopupClearContainerItem");
    EXPECT_TRUE(browser->Container().Empty());
    EXPECT_EQ(browser->Contents().rowCount(browser->Contents().index(0, 0)), 0);

    // Without a person node nothing is added.
    Tree().setCurrentItem(Tree().RootNode());
    Trigger("IXODBTreePopup", "DBTreePopupAddPersonTestsItem");
    Trigger("IXODBTreePopup", "DBTreePopupAddGroupTestsItem");
    EXPECT_TRUE(browser->Container().Empty());
}

// The wait cursor's depth at each statement of the browser's connection that
// reads a test table.
class TestReadsProbe {
public:
    TestReadsProbe(sqlite3* db, const ScriptedUiServices& ui) : db_(db), ui_(ui) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &TestReadsProbe::Traced, this);
    }
    ~TestReadsProbe() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    TestReadsProbe(const TestReadsProbe&) = delete;
    TestReadsProbe& operator=(const TestReadsProbe&) = delete;

    std::vector<int> depths;

private:
    static int Traced(unsigned, void* self, void* statement, void*) {
        auto& probe = *static_cast<TestReadsProbe*>(self);
        if (std::string(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))).find("FROM Tesval") !=
            std::string::npos)
            probe.depths.push_back(probe.ui_.waitCursorDepth);
        return 0;
    }
    sqlite3* db_;
    const ScriptedUiServices& ui_;
};

// The tree's menu, the database view's menu and a group row dropped on the
// container read the group's lists under the wait cursor, which is off again
// afterwards, and add what the data manager then lists for each member.
TEST_F(BrowserContainer, AGroupsTestsAreReadUnderTheWaitCursor) {
    AddAstrand(anna, 9);
    AddAstrand(karl, 10);
    CIxoWHO who(karl);
    ASSERT_TRUE(GetDataManager()->AddWHOTest(&who, false));
    const int runnersId = runners->ID;
    struct Case {
        const char* name;
        std::function<void()> select;  // as the user shows what the add starts from
        std::function<void()> add;
    };
    const Case cases[] = {
        {"the tree's menu", [&] { browser->RebuildDatabaseTree(runnersId, -1); },
         [&] { Trigger("IXODBTreePopup", "DBTreePopupAddGroupTestsItem"); }},
        {"the database view's menu",
         [&] {
             browser->RebuildDatabaseTree(-1, -1);
             const std::vector<std::string> groups = ListTexts();
             SelectRows(
                 {static_cast<int>(std::find(groups.begin(), groups.end(), "Runners") - groups.begin())});
         },
         [&] { Trigger("DatabasePopupMenu", "AddGroupsTestToContainerItem"); }},
        {"a drop", [&] { browser->RebuildDatabaseTree(-1, -1); },
         [&] {
             const std::unique_ptr<QMimeData> dragged(
                 IXODBTreeView::DragData({DraggedItem::Source::List, RowKind::kGroup, runnersId, -1}));
             Tree().TreeDragDrop(dragged.get(), Tree().ContainerNode());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        browser->Container().Clear();
        GetDataManager()->Reload();  // no list read yet
        c.select();
        const int begun = ui.waitCursorsBegun;
        {
            TestReadsProbe reads(GetDataManager()->GetDatabase()->GetHandle(), ui);
            c.add();
            ASSERT_FALSE(reads.depths.empty());
            EXPECT_EQ(reads.depths, std::vector<int>(reads.depths.size(), 1));
        }
        EXPECT_EQ(ui.waitCursorsBegun, begun + 1);
        EXPECT_EQ(ui.waitCursorDepth, 0);
        std::vector<CIxoBaseTest*> listed;
        for (CIxoPerson& member : GetDataManager()->FindGroupById(runnersId)->Members)
            for (const auto& [kind, test] : PersonTests(*GetDataManager(), member)) listed.push_back(test);
        std::vector<CIxoBaseTest*> added;
        for (const TestContainer::Entry& e : browser->Container().Entries()) added.push_back(e->Test);
        EXPECT_EQ(added, listed);
        EXPECT_EQ(added.size(), 3u);
    }
}

TEST_F(BrowserContainer, TheContainerViewsMenuRemovesOneTestOrAllAndOffersNoDeletion) {
    CIxoAstrand* early = AddAstrand(anna, 9);
    CIxoAstrand* late = AddAstrand(anna, 10);
    for (CIxoAstrand* test : {early, late, early}) browser->Container().Add(TestKind::Astrand, test);
    browser->RebuildDatabaseTree(-1, -1);
    Tree().setCurrentItem(Tree().ContainerNode());
    EXPECT_EQ(List()->property("popupMenu").value<QMenu*>(), browser->PopupMenu("ContainerPopupMenu"));
    EXPECT_FALSE(browser->PopupMenu("ContainerPopupMenu")->findChild<QAction*>("RemoveMenuItem")->isVisible());

    const int earlyId = early->ID;
    SelectRows({0, 1}, 0);
    const int firstSelected = TestIdOfRow(0);
    Trigger("ContainerPopupMenu", "RemoveContainerMenuItem");
    const std::vector<int> left = EntryIds();
    EXPECT_EQ(left.size(), firstSelected == earlyId ? 1u : 2u);
    for (int id : left) EXPECT_NE(id, firstSelected);
    EXPECT_EQ(browser->Contents().rowCount(browser->Contents().index(0, 0)), static_cast<int>(left.size()));

    // Delete in the container view removes nothing.
    List()->setFocus();
    browser->ContentsDrawTreeKeyDown(Qt::Key_Delete);
    EXPECT_EQ(EntryIds(), left);

    Trigger("ContainerPopupMenu", "RemoveAllContainerMenuItem");
    EXPECT_TRUE(browser->Container().Empty());
    EXPECT_EQ(browser->Contents().rowCount(browser->Contents().index(0, 0)), 0);
}

TEST_F(BrowserContainer, ASynchronisationClosedWithOkEmptiesTheContainer) {
    browser->Container().Add(TestKind::Astrand, AddAstrand(anna, 9));
    windowResult = QDialog::Rejected;
    browser->SynchronizeDatabases();
    EXPECT_FALSE(browser->Container().Empty());
    windowResult = QDialog::Accepted;
    browser->SynchronizeDatabases();
    EXPECT_TRUE(browser->Container().Empty());
}

}  // namespace
