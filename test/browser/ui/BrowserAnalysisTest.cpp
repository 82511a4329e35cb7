#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <set>

#include "BrowserWindowFixture.h"
#include "base/TextFormat.h"

namespace {

class BrowserAnalysis : public BrowserWindowFixture {
protected:
    static std::string T(const char* key) { return TextCtrl::Instance().GetText("MainBrowserForm", key); }
    QMenu* CompareMenu() { return browser->PopupMenu("ComparePopupMenu"); }
    std::vector<std::string> CompareCaptions() {
        std::vector<std::string> captions;
        for (QAction* item : CompareMenu()->actions())
            captions.push_back(item->isSeparator() ? "-" : item->text().toStdString());
        return captions;
    }
    QAction* CompareItem(int tag) {
        for (QAction* item : CompareMenu()->actions())
            if (item->data().isValid() && item->data().toInt() == tag) return item;
        return nullptr;
    }
    void CloseCompareMenu() { CompareMenu()->hide(); }
    bool AnalyseEnabled() { return Button("AnalyseToolButton")->isEnabled(); }
};

TEST_F(BrowserAnalysis, AnalyseOpensEverySelectedTestInListOrderAndIsDisabledAfterwards) {
    const int ids[] = {AddAstrand(anna, 9)->ID, AddAstrand(anna, 10)->ID, AddAstrand(anna, 11)->ID};
    browser->RebuildDatabaseTree(-1, anna->ID);
    Settings::Instance().SI = 2;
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
    for (int row = 0; row < 3; ++row)
        listed.push_back(browser->Contents().Row(browser->Contents().index(row, 0, browser->Contents().index(0, 0)))->test->ID);
    EXPECT_EQ(shown, listed);
    EXPECT_EQ(std::set<int>(shown.begin(), shown.end()), std::set<int>(std::begin(ids), std::end(ids)));
    EXPECT_FALSE(AnalyseEnabled());
    Settings::Instance().SI = 1;
}

TEST_F(BrowserAnalysis, AFolderRowOpensNothingButStillDisablesAnalyse) {
    AddAstrand(anna, 9);
    browser->RebuildDatabaseTree(-1, anna->ID);
    SelectRows({0});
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
    EXPECT_EQ(CompareCaptions(), (std::vector<std::string>{FormatText(T("_SelectToCompare"), {"Svensson", "Anna"}), "-",
                                                           "\xC3\x85strand " + T("_Tests") + " - 1",
                                                           "YMCA " + T("_Tests") + " - 1"}));
    EXPECT_TRUE(CompareMenu()->isVisible());
    CloseCompareMenu();
    opened.clear();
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
    CompareItem(1)->trigger();
    ASSERT_EQ(OpenedKinds(), std::vector<AppWindow>{AppWindow::GroupComparison});
    EXPECT_EQ(opened[0].context.compareType, static_cast<int>(CompareTestType::WHO));
    EXPECT_EQ(opened[0].context.groupId, runners->ID);
}

TEST_F(BrowserAnalysis, TheContainersCompareMenuHandsItsEntriesOnByIds) {
    CIxoYMCA ymca(anna);
    ASSERT_TRUE(GetDataManager()->AddYMCATest(&ymca, false));
    CIxoBaseTest* stored = GetDataManager()->FindTest(TestKind::YMCA, anna->ID, ymca.ID);
    browser->Container().Add(TestKind::YMCA, stored);
    browser->Container().Add(TestKind::YMCA, stored);
    browser->RebuildDatabaseTree(-1, -1);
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
    CompareMenu()->clear();
    browser->PopupPersonCompareMenu(nullptr);
    EXPECT_TRUE(CompareMenu()->actions().isEmpty());
    EXPECT_FALSE(CompareMenu()->isVisible());
}

}  // namespace
