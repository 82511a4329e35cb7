#include <QAction>
#include <QMenu>
#include <algorithm>

#include "BrowserWindowFixture.h"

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
