#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "BrowserDataFixture.h"
#include "browser/AnalysisDispatch.h"
#include "browser/ContainerCommands.h"
#include "browser/ContentsViews.h"
#include "browser/TreeEditing.h"
#include "data/DatabaseErrorText.h"
#include "support/OtherProgramsLock.h"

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

// With the group's lists read at once, the menus' add and a drop of the group
// give the container the records of the data manager's lists, member after
// member and kind by kind in list order, as reading member by member gave them;
// a list read before keeps its records.
TEST_F(ContainerCommandsTest, AGroupReadAtOnceAddsWhatReadingMemberByMemberAdds) {
    CIxoPerson* ola = AddPerson(club, "Berg");
    AddPerson(club, "Ek");  // no tests
    // Equal names and times out of ID order: a list's order is its own, not the store's.
    const std::pair<const char*, int> astrands[] = {{"B", 12}, {"A", 11}, {"B", 10}};
    for (const auto& [name, hour] : astrands) {
        CIxoAstrand test = NewTest<CIxoAstrand>(eva, name);
        test.SetCreated(At(hour));
        ASSERT_TRUE(m->AddAstrandTest(&test, false));
    }
    AddWHO(eva, At(10));
    AddCustom(eva, At(11));
    AddZorq(eva);
    AddRamp(ola, At(9));
    AddAstrand(ola, At(8));
    AddTest(ola, At(7), &CIxoBDataManager::AddPWCTest);
    AddTest(ola, At(6), &CIxoBDataManager::AddManualTest);
    const int clubId = club->ID, evaId = eva->ID;

    using Added = std::vector<std::pair<TestKind, CIxoBaseTest*>>;
    struct AddPath {
        const char* name;
        std::function<Added(CIxoBDataManager&, CIxoGroup&)> add;
    };
    const AddPath paths[] = {
        {"the menus",
         [](CIxoBDataManager& data, CIxoGroup& group) {
             TestContainer added;
             AddGroupTests(added, data, group);
             Added entries;
             for (const TestContainer::Entry& e : added.Entries()) entries.emplace_back(e->Kind, e->Test);
             return entries;
         }},
        {"a drop",
         [](CIxoBDataManager& data, CIxoGroup& group) {
             return ContainerTestsOf(data, DraggedRowOf({RowKind::kGroup, &group, nullptr, nullptr, {}}));
         }},
    };
    for (const AddPath& path : paths)
        for (const bool oneListRead : {false, true}) {
            SCOPED_TRACE(std::string(path.name) + (oneListRead ? ", one list read before" : ""));
            CIxoBDataManager memberByMember(OpenDatabase(Path(), prompts));
            std::vector<std::pair<TestKind, int>> before;
            for (CIxoPerson& member : memberByMember.FindGroupById(clubId)->Members)
                for (const auto& [kind, test] : PersonTests(memberByMember, member))
                    before.emplace_back(kind, test->ID);

            Open();
            CIxoGroup& group = *m->FindGroupById(clubId);
            CIxoBaseTest* readBefore =
                oneListRead ? &m->GetAstrandTests(m->FindPersonById(evaId)).front() : nullptr;
            const Added added = path.add(*m, group);
            Added cached;
            for (CIxoPerson& member : group.Members) {
                const Added more = PersonTests(*m, member);
                cached.insert(cached.end(), more.begin(), more.end());
            }
            EXPECT_EQ(added, cached);
            std::vector<std::pair<TestKind, int>> ids;
            for (const auto& [kind, test] : added) ids.emplace_back(kind, test->ID);
            EXPECT_EQ(ids, before);
            EXPECT_EQ(ids.size(), 10u);
            if (readBefore) {
                EXPECT_NE(std::find(added.begin(), added.end(), std::pair{TestKind::Astrand, readBefore}),
                          added.end());
            }
        }
}

// Another program holds the file past the wait when a command adds lists not
// read yet: it waits once, not once per kind, adds what it could read (nothing
// here) and says so once, as a read, also when an earlier view's give-up left it
// neither a wait nor a box of its own. Her view then shows "\u2013", not 0, and
// after the release, without a reload, her tests, which the command then adds.
TEST_F(ContainerCommandsTest, ListsAnotherProgramsLockKeptFromBeingReadAreToldOnceAndReadAfterIt) {
    AddAstrand(eva, At(9));
    AddWHO(eva, At(10));
    const int clubId = club->ID, evaId = eva->ID;
    CaIxoDatabase* db = m->GetDatabase();
    const std::string readWords = DatabaseInUseForReadingText(Path(), "database is locked");
    const std::string dash = kUnreadCountText;
    struct Command {
        const char* name;
        std::function<void(TestContainer&)> add;
    };
    const Command commands[] = {
        {"Add all tests", [&](TestContainer& c) { AddPersonTests(c, *m, *m->FindPersonById(evaId)); }},
        {"Add group's tests", [&](TestContainer& c) { AddGroupTests(c, *m, *m->FindGroupById(clubId)); }},
        {"her row dropped on the container",
         [&](TestContainer& c) {
             AddDroppedTests(c, *m, {DraggedItem::Source::List, RowKind::kPerson, evaId, -1});
         }},
    };
    const auto herView = [&] {
        const ContentsView view = PersonView(*m, *m->FindPersonById(evaId), 0);
        return std::vector<std::string>(view.radioItems->begin(), view.radioItems->begin() + 3);
    };
    for (const Command& command : commands)
        for (const bool afterAGiveUp : {false, true}) {
            SCOPED_TRACE(std::string(command.name) + (afterAGiveUp ? ", after another view gave up" : ""));
            m->Reload();  // nothing read yet
            prompts.Clear();
            TestContainer added;
            {
                OtherProgramsLock other(db, Path());
                if (afterAGiveUp) {
                    {
                        const CaIxoDatabase::ViewRead view(db);
                        EXPECT_EQ(m->CountWHOTests(nullptr), std::nullopt);
                    }
                    prompts.Clear();
                }
                command.add(added);
                EXPECT_TRUE(added.Empty());
                EXPECT_EQ(prompts.Texts(), std::vector<std::string>{readWords});
                EXPECT_EQ(herView(),
                          (std::vector<std::string>{T("_AllTests") + " - " + dash, "Astrand - " + dash, "WHO - " + dash}));
            }
            prompts.Clear();
            EXPECT_EQ(herView(), (std::vector<std::string>{T("_AllTests") + " - 2", "Astrand - 1", "WHO - 1"}));
            command.add(added);
            EXPECT_EQ(added.Entries().size(), 2u);
            EXPECT_TRUE(prompts.Texts().empty());
        }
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
