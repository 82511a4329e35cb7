#include <gtest/gtest.h>

#include "BrowserDataFixture.h"
#include "browser/AnalysisDispatch.h"
#include "browser/ContainerCommands.h"
#include "browser/ContentsViews.h"

namespace {

class ContainerCommandsTest : public BrowserDataFixture {
protected:
    std::vector<std::pair<TestKind, CIxoBaseTest*>> Entries() const {
        std::vector<std::pair<TestKind, CIxoBaseTest*>> entries;
        for (const TestContainer::Entry& e : container.Entries()) entries.emplace_back(e->Kind, e->Test);
        return entries;
    }
    static ContentsRow TestRow(TestKind kind, CIxoBaseTest* test) { return {RowKind::OfTest(kind), nullptr, nullptr, test, {}}; }

    TestContainer container;
};

TEST_F(ContainerCommandsTest, TestRowsAreAddedInTheirOrderAndFolderRowsAddNothing) {
    CIxoAstrand* a = AddAstrand(eva, At(9));
    CIxoWHO* w = AddWHO(eva, At(10));
    CIxoAstrand* b = AddAstrand(eva, At(11));
    const ContentsRow rows[] = {TestRow(TestKind::WHO, w), TestRow(TestKind::Astrand, b), TestRow(TestKind::Astrand, a)};
    AddTestRows(container, {&rows[0], &rows[1], &rows[2]});
    EXPECT_EQ(Entries(), (std::vector<std::pair<TestKind, CIxoBaseTest*>>{
                             {TestKind::WHO, w}, {TestKind::Astrand, b}, {TestKind::Astrand, a}}));

    TestContainer folders;
    const ContentsRow folder{RowKind::OfFolder(TestKind::Astrand), nullptr, nullptr, nullptr, "Astrand (2)"};
    AddTestRows(folders, {&folder});
    EXPECT_TRUE(folders.Empty());
}

TEST_F(ContainerCommandsTest, TheSameTestTwiceIsListedAndCountedTwice) {
    CIxoAstrand* a = AddAstrand(eva, At(9));
    const ContentsRow row = TestRow(TestKind::Astrand, a);
    AddTestRows(container, {&row});
    AddTestRows(container, {&row});
    ASSERT_EQ(container.Entries().size(), 2u);
    const ContentsView view = ContainerView(container, 0);
    EXPECT_EQ(view.rows[0].children.size(), 2u);
    EXPECT_EQ(ContainerCompareMenu(container).back().caption, "Astrand " + T("_Tests") + " - 2");
}

TEST_F(ContainerCommandsTest, AGroupAddsMemberAfterMemberEachKindByKind) {
    CIxoPerson* ola = AddPerson(club, "Berg");
    CIxoRamp* evaRamp = AddRamp(eva, At(8));
    CIxoAstrand* evaAstrand = AddAstrand(eva, At(9));
    CIxoWHO* olaWho = AddWHO(ola, At(7));
    CIxoAstrand* olaAstrand = AddAstrand(ola, At(10));
    AddGroupTests(container, *m, *club);
    EXPECT_EQ(Entries(), (std::vector<std::pair<TestKind, CIxoBaseTest*>>{{TestKind::Astrand, evaAstrand},
                                                                          {TestKind::Incremental, evaRamp},
                                                                          {TestKind::Astrand, olaAstrand},
                                                                          {TestKind::WHO, olaWho}}));
    TestContainer none;
    AddGroupTests(none, *m, *AddGroup("Empty"));
    EXPECT_TRUE(none.Empty());
}

TEST_F(ContainerCommandsTest, AnaerobicEntriesStayButAreNeitherListedNorCounted) {
    CIxoAstrand* a = AddAstrand(eva, At(9));
    AddZorq(eva);
    AddPersonTests(container, *m, *eva);
    ASSERT_EQ(container.Entries().size(), 2u);
    EXPECT_EQ(container.Entries()[1]->Kind, TestKind::Anaerobic);
    const ContentsView view = ContainerView(container, 0);
    size_t listed = 0;
    for (const ContentsNode& folder : view.rows) listed += folder.children.size();
    EXPECT_EQ(listed, 1u);
    EXPECT_EQ(view.rows[0].children[0].test, a);
    EXPECT_EQ(ContainerCompareMenu(container).size(), 3u);  // title, separator, Astrand
}

TEST_F(ContainerCommandsTest, RemovingATestDropsEveryDuplicateOfThatTestOnly) {
    CIxoAstrand* a = AddAstrand(eva, At(9));
    CIxoAstrand* b = AddAstrand(eva, At(10));
    for (CIxoAstrand* test : {a, b, a, b, a}) container.Add(TestKind::Astrand, test);
    RemoveTestOfRow(container, TestRow(TestKind::Astrand, a));
    EXPECT_EQ(Entries(), (std::vector<std::pair<TestKind, CIxoBaseTest*>>{{TestKind::Astrand, b}, {TestKind::Astrand, b}}));
    // A folder row removes nothing.
    RemoveTestOfRow(container, {RowKind::OfFolder(TestKind::Astrand), nullptr, nullptr, nullptr, {}});
    EXPECT_EQ(container.Entries().size(), 2u);
}

}  // namespace
