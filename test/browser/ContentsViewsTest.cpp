/*
 * Checks what the builders of the contents panel deliver for the database, a group, a person, the
 * test container and the recycle bin. Each builder reads the data manager or the container and
 * returns a ContentsView with rows, counts, radio items, a title and the states of the main
 * window's commands. Tests add records through the fixture, build a view and compare its parts, so
 * a view has to be built again to show later changes. One test holds a lock on the database file
 * to see what the views show when a read gives up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BrowserDataFixture.h"
#include "browser/ContentsViews.h"
#include "support/OtherProgramsLock.h"

namespace {

class ContentsViews : public BrowserDataFixture {
protected:
    // Lists the top level only, in order; the tests inside the folders are not included.
    static std::vector<int> Kinds(const std::vector<ContentsNode>& rows) {
        std::vector<int> kinds;
        for (const ContentsNode& n : rows) kinds.push_back(n.row.kind);
        return kinds;
    }
    static bool EndsWith(const std::string& text, const std::string& end) {
        // The length is checked first because the unsigned subtraction would wrap round for a text
        // shorter than the ending.
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }
};

TEST_F(ContentsViews, APersonWithoutTestsHasNoRowsAndEveryRadioItemCountsZero) {
    const ContentsView view = PersonView(*m, *eva, 0);
    EXPECT_TRUE(view.rows.empty());
    // An assertion and not an expectation, since the loop below dereferences the items.
    ASSERT_TRUE(view.radioItems);
    for (const std::string& item : *view.radioItems) EXPECT_TRUE(EndsWith(item, " - 0")) << item;
    // Item 0 is the total and item n stands for the folder of kind 9 + n: item 1 is Astrand (10),
    // item 7 the incrementals (16). The filter argument of the views uses the same numbers.
    EXPECT_EQ((*view.radioItems)[0], T("_AllTests") + " - 0");
    EXPECT_EQ((*view.radioItems)[7], T("_Incrementals") + " - 0");
    EXPECT_EQ(view.title, "Lund Eva");
    EXPECT_EQ(view.shownPerson, eva);
    EXPECT_EQ(view.shownGroup, nullptr);
}

TEST_F(ContentsViews, TheShowFilterEmptiesOtherFoldersButKeepsTheirCounts) {
    AddAstrand(eva, At(9));
    AddAstrand(eva, At(10));
    CIxoWHO* who = AddWHO(eva, At(11));
    AddRamp(eva, At(12));

    const ContentsView all = PersonView(*m, *eva, 0);
    // A person's view has folders only for the kinds that have tests; kinds 12 to 15 are absent
    // here.
    ASSERT_EQ(Kinds(all.rows), (std::vector<int>{10, 11, 16}));
    EXPECT_EQ(all.rows[0].children.size(), 2u);
    EXPECT_EQ(all.rows[0].row.text, "Astrand " + T("_Tests") + " - 2");
    EXPECT_EQ((*all.radioItems)[0], T("_AllTests") + " - 4");
    EXPECT_EQ((*all.radioItems)[1], "Astrand - 2");

    // Filter 2 is the WHO item. The folders all stay and their texts keep the full counts, so "-
    // 2" can stand on a folder with no children.
    const ContentsView whoOnly = PersonView(*m, *eva, 2);
    ASSERT_EQ(Kinds(whoOnly.rows), (std::vector<int>{10, 11, 16}));
    EXPECT_EQ(whoOnly.rows[0].row.text, "Astrand " + T("_Tests") + " - 2");
    EXPECT_TRUE(whoOnly.rows[0].children.empty());
    ASSERT_EQ(whoOnly.rows[1].children.size(), 1u);
    EXPECT_EQ(whoOnly.rows[1].children[0].test, who);
    EXPECT_EQ(whoOnly.rows[1].children[0].kind, 3);
    EXPECT_TRUE(whoOnly.rows[2].children.empty());
    EXPECT_EQ(whoOnly.rows[2].row.text, T("_Incrementals") + " " + T("_Tests") + " - 1");
}

TEST_F(ContentsViews, TheContainerAlwaysShowsSevenFoldersAndSkipsAnaerobicEntries) {
    TestContainer container;
    // Unlike a person's view, the container lists every folder even when nothing is in it.
    const ContentsView empty = ContainerView(container, 0);
    ASSERT_EQ(Kinds(empty.rows), (std::vector<int>{10, 11, 12, 13, 14, 15, 16}));
    for (const ContentsNode& folder : empty.rows) EXPECT_TRUE(EndsWith(folder.row.text, " - 0")) << folder.row.text;
    EXPECT_EQ(empty.title, T("_IDS_CONTAINER"));

    CIxoAstrand* astrand = AddAstrand(eva, At(9));
    container.Add(TestKind::Astrand, astrand);
    container.Add(TestKind::Astrand, astrand);  // the same test twice counts twice
    // This entry gets no folder and no place in the total: four entries were added, but the total
    // below is 2 + 1 = 3.
    container.Add(TestKind::Anaerobic, AddZorq(eva));
    container.Add(TestKind::WHO, AddWHO(eva, At(10)));

    const ContentsView view = ContainerView(container, 0);
    EXPECT_EQ(view.rows[0].children.size(), 2u);
    EXPECT_EQ(view.rows[0].row.text, "Astrand " + T("_Tests") + " - 2");
    EXPECT_EQ(view.rows[1].children.size(), 1u);
    EXPECT_EQ((*view.radioItems)[0], T("_AllTests") + " - 3");
    EXPECT_EQ((*view.radioItems)[4], T("_Customs") + " " + T("_Tests") + " - 0");

    const ContentsView whoOnly = ContainerView(container, 2);
    EXPECT_TRUE(whoOnly.rows[0].children.empty());
    EXPECT_EQ(whoOnly.rows[0].row.text, "Astrand " + T("_Tests") + " - 2");
    EXPECT_EQ(whoOnly.rows[1].children.size(), 1u);
}

TEST_F(ContentsViews, DatabaseGroupAndRecycleBinRows) {
    CIxoGroup* team = AddGroup("Team");
    CIxoPerson* karl = AddPerson(team, "Berg");
    karl->FirstName = "Karl";
    AddAstrand(eva, At(9));
    AddWHO(karl, At(10));
    AddWHO(karl, At(11));
    AddZorq(karl);

    const ContentsView database = DatabaseView(*m);
    EXPECT_EQ(database.rows.size(), 3u);  // Club, Team and the recycle bin
    // A missing label gives "(none)", which cannot be mistaken for a count of "0".
    const auto count = [](const ContentsView& v, const std::string& label) {
        for (const auto& [name, text] : v.counts)
            if (name == label) return text;
        return std::string("(none)");
    };
    // The recycle bin has a row in the view but is not counted as a group.
    EXPECT_EQ(count(database, "GroupCountLabel"), "2");
    EXPECT_EQ(count(database, "PersonCountLabel"), "2");
    EXPECT_EQ(count(database, "WHOTestsLabel"), "2");
    // One Astrand and two WHO tests make 3; the test added by AddZorq appears under its own label
    // only.
    EXPECT_EQ(count(database, "TestCountLabel"), "3");
    EXPECT_EQ(count(database, "ZorqTestsLabel"), "1");

    const ContentsView group = GroupView(*m, *team);
    ASSERT_EQ(group.rows.size(), 1u);
    EXPECT_EQ(group.rows[0].row.text, "Berg Karl");
    EXPECT_EQ(count(group, "GPersonsCountLabel"), "1");
    EXPECT_EQ(count(group, "GWHOTestsLabel"), "2");
    EXPECT_EQ(count(group, "GAstrandTestsLabel"), "0");
    EXPECT_EQ(count(group, "GTestsCountLabel"), "2");
    EXPECT_EQ(count(group, "GZorqTestsLabel"), "1");
    EXPECT_EQ(count(GroupView(*m, *eva->Group), "GZorqTestsLabel"), "0");

    CIxoGroup* bin = m->GetRecycleBinGroup();
    ASSERT_NE(bin, nullptr);
    CIxoPerson gone(bin);
    gone.LastName = "Berg";
    gone.FirstName = "Karl";
    // The local object only supplies the values; the returned pointer is the stored record.
    ASSERT_NE(m->AddPerson(gone), nullptr);
    const ContentsView recycled = RecycleBinView(*m);
    ASSERT_EQ(recycled.rows.size(), 1u);
    EXPECT_EQ(recycled.rows[0].row.kind, 20);
    // The bin writes the first name first, whereas the group view above writes "Berg Karl" for the
    // same names.
    EXPECT_EQ(recycled.rows[0].row.text, "Karl Berg");
    EXPECT_FALSE(recycled.setsShown);
}

// Another program holds the file past the wait: each panel shows "\u2013" where
// a count or list was not read, never a false 0, the first one tells it once,
// and the next fill after the lock counts again, without a reload.
TEST_F(ContentsViews, WhatAnotherProgramsLockKeptFromBeingReadShowsADash) {
    AddAstrand(eva, At(9));
    AddWHO(eva, At(10));
    // The ids are taken before Init, because afterwards the panels find the group and the person
    // by id and no longer use the fixture's pointers.
    const int clubId = club->ID, evaId = eva->ID;
    m->Init();  // nothing read or counted yet
    // Replaces each label by its count. A label the view does not have stays as it is and so shows
    // up in the failed comparison.
    const auto countsOf = [](const ContentsView& view, std::vector<std::string> labels) {
        for (std::string& label : labels)
            for (const auto& [name, text] : view.counts)
                if (name == label) label = text;
        return labels;
    };
    // The view is built inside a function, so that the same panel can be filled once under the
    // lock and once after it.
    struct Panel {
        const char* name;
        std::function<std::vector<std::string>()> shown;
        std::vector<std::string> underTheLock, afterIt;
    };
    const std::string dash = "\u2013";
    // Groups and persons can still be counted under the lock, tests cannot, and the total of the
    // tests is then a dash as well. Afterwards one Astrand and one WHO test give "2".
    const std::vector<Panel> panels = {
        {"database",
         [&] {
             return countsOf(DatabaseView(*m), {"GroupCountLabel", "PersonCountLabel", "AstrandTestsLabel",
                                                "ZorqTestsLabel", "TestCountLabel"});
         },
         {"1", "1", dash, dash, dash},
         {"1", "1", "1", "0", "2"}},
        {"group",
         [&] {
             return countsOf(GroupView(*m, *m->FindGroupById(clubId)),
                             {"GPersonsCountLabel", "GWHOTestsLabel", "GZorqTestsLabel", "GTestsCountLabel"});
         },
         {"1", dash, dash, dash},
         {"1", "1", "0", "2"}},
        {"person",
         [&] {
             const ContentsView view = PersonView(*m, *m->FindPersonById(evaId), 0);
             // The total and the first two kinds are enough here; the number of folders is
             // appended to show that the list itself is empty under the lock.
             std::vector<std::string> shown(view.radioItems->begin(), view.radioItems->begin() + 3);
             shown.push_back(std::to_string(view.rows.size()) + " folders");
             return shown;
         },
         {T("_AllTests") + " - " + dash, "Astrand - " + dash, "WHO - " + dash, "0 folders"},
         {T("_AllTests") + " - 2", "Astrand - 1", "WHO - 1", "2 folders"}},
    };
    {
        // The lock lasts until the end of this block, so the panels that follow it read freely.
        OtherProgramsLock other(m->GetDatabase(), Path());
        for (const Panel& panel : panels) EXPECT_EQ(panel.shown(), panel.underTheLock) << panel.name;
        EXPECT_EQ(prompts.Count(), 1u) << "the first read that gave up tells it, the rest wait no more";
    }
    for (const Panel& panel : panels) EXPECT_EQ(panel.shown(), panel.afterIt) << panel.name;
    // The successful fills must not prompt again, so the count is still the one from under the
    // lock.
    EXPECT_EQ(prompts.Count(), 1u);
}

TEST_F(ContentsViews, TitleSizeFallsWithLength) {
    EXPECT_EQ(TitlePointSize(std::string(16, 'x')), 12);
    EXPECT_EQ(TitlePointSize(std::string(17, 'x')), 11);
    EXPECT_EQ(TitlePointSize(std::string(20, 'x')), 10);
    EXPECT_EQ(TitlePointSize(std::string(22, 'x')), 9);
    // The first letter takes two bytes, so this is 16 characters in 17 bytes; counting bytes would
    // give 11.
    EXPECT_EQ(TitlePointSize("\xC3\x85" + std::string(15, 'x')), 12);  // counted in characters, not bytes
}

// "-": not changed. Columns: add group, edit group, add person, edit person,
// remove, compare, analyse, aerobic tests, Test menu.
std::string States(const ToolButtonStates& s) {
    std::string out;
    // The order of this list fixes the positions in the expected strings, so a state added or
    // moved here changes them all.
    for (const auto& v : {s.addGroup, s.editGroup, s.addPerson, s.editPerson, s.remove, s.compare, s.analyse,
                          s.aerobicTests, s.testMenu})
        out += !v ? '-' : (*v ? '1' : '0');
    return out;
}

TEST_F(ContentsViews, EachViewSetsTheMainWindowsCommands) {
    CIxoGroup* bin = m->GetRecycleBinGroup();
    CIxoPerson gone(bin);
    gone.LastName = "Old";
    // The view is built from the stored record, which belongs to the recycle bin; that alone turns
    // off what eva's view allows.
    CIxoPerson* binPerson = m->AddPerson(gone);
    ASSERT_NE(binPerson, nullptr);
    TestContainer container;
    EXPECT_EQ(States(DatabaseView(*m).tools), "1000000-1");
    // Reads as edit group, add person, remove, compare, aerobic tests and Test menu on, the rest
    // off.
    EXPECT_EQ(States(GroupView(*m, *club).tools), "011011011");
    EXPECT_EQ(States(GroupView(*m, *bin).tools), "000000000");
    EXPECT_EQ(States(PersonView(*m, *eva, 0).tools), "000111011");
    EXPECT_EQ(States(PersonView(*m, *binPerson, 0).tools), "000000000");
    // Only compare is on, and the last two states are left as the previous view set them.
    EXPECT_EQ(States(ContainerView(container, 0).tools), "0000010--");
    EXPECT_EQ(States(RecycleBinView(*m).tools), "---------");
}

}  // namespace
