/*
 * Checks the editing rules behind the tree: moving a person between groups, what may be dropped
 * where, which tests a dropped row stands for, the person search, and node texts and the delete
 * key. The fixture supplies the manager m with the group club and the person eva. Moves are
 * checked in memory and in the database, because both must agree afterwards, while drops are
 * checked through the encoded text that a drag carries.
 */
#include "browser/TreeEditing.h"

#include "BrowserDataFixture.h"

namespace {

class TreeEditing : public BrowserDataFixture {
protected:
    // Returns the manager's stored person, whose address the tests compare later.
    CIxoPerson* Add(CIxoGroup* group, const std::string& first, const std::string& last) {
        CIxoPerson p(group);
        p.FirstName = first;
        p.LastName = last;
        return m->AddPerson(p);
    }
    // Reads the order of the group's members in memory, not that of the rows in the database.
    std::vector<std::string> Names(const CIxoGroup* group) {
        std::vector<std::string> names;
        for (const CIxoPerson& p : group->Members) names.push_back(p.LastName);
        return names;
    }
};

// Eva starts in club before Ek. Other objects hold plain pointers to a person, such as the test's
// Person, so a move that copied her to a new address would leave them dangling.
TEST_F(TreeEditing, AMovedPersonKeepsItsAddressAndEndsLastInTheTarget) {
    CIxoPerson* ola = Add(club, "Ola", "Ek");
    CIxoGroup* runners = AddGroup("Runners");
    Add(runners, "Anna", "Berg");
    CIxoAstrand* test = AddAstrand(eva, At(9));

    ASSERT_TRUE(MovePersonRecord(*m, *eva, *runners));
    EXPECT_EQ(eva->Group, runners);
    EXPECT_EQ(Names(club), std::vector<std::string>{"Ek"});
    EXPECT_EQ(Names(runners), (std::vector<std::string>{"Berg", "Lund"}));
    EXPECT_EQ(m->FindPersonById(eva->ID), eva);
    EXPECT_EQ(test->Person, eva);
    EXPECT_EQ(Int("SELECT GroupID FROM Persons WHERE ID = " + std::to_string(eva->ID)), runners->ID);

    // Onto its own group: last there.
    AddPerson(club, "Ahl");
    // Before this move club holds Ek, Ahl. The added Ahl is what makes the change of order
    // visible.
    ASSERT_TRUE(MovePersonRecord(*m, *ola, *club));
    EXPECT_EQ(Names(club), (std::vector<std::string>{"Ahl", "Ek"}));
    EXPECT_EQ(ola->Group, club);
}

TEST_F(TreeEditing, AMoveWhoseStoreFailsPutsThePersonBackInItsPlace) {
    Add(club, "Ola", "Ek");
    CIxoGroup* runners = AddGroup("Runners");
    // Dropping the table makes the store fail after the persons were set up. Ek stands behind Eva
    // in club, so the expected Lund, Ek shows that she returns to her old position and is not
    // appended.
    ASSERT_EQ(Exec("DROP TABLE Persons"), 0);
    EXPECT_FALSE(MovePersonRecord(*m, *eva, *runners));
    EXPECT_EQ(eva->Group, club);
    EXPECT_EQ(Names(club), (std::vector<std::string>{"Lund", "Ek"}));
    EXPECT_TRUE(runners->Members.empty());
}

TEST_F(TreeEditing, DropsAcceptListRowsOnTheContainerAndPersonsOnGroups) {
    using S = DraggedItem::Source;
    // The kind in a DraggedItem is a plain number: a TreeNodeKind for tree items, a RowKind for
    // list items. The source decides which one it is.
    const int person = static_cast<int>(TreeNodeKind::Person), group = static_cast<int>(TreeNodeKind::Group);
    const struct {
        DraggedItem item;
        TreeNodeKind target;
        bool accepted;
    } cases[] = {
        {{S::List, RowKind::OfTest(TestKind::Incremental), 1, 1}, TreeNodeKind::Container, true},
        {{S::List, RowKind::kFirstFolder, -1, -1}, TreeNodeKind::Container, true},
        {{S::List, RowKind::kGroup, 1, -1}, TreeNodeKind::Group, false},
        {{S::List, RowKind::kPerson, 1, -1}, TreeNodeKind::RecycleBin, false},
        {{S::Tree, person, 1, -1}, TreeNodeKind::Group, true},
        {{S::Tree, person, 1, -1}, TreeNodeKind::RecycleBin, true},
        {{S::Tree, person, 1, -1}, TreeNodeKind::Container, false},
        {{S::Tree, person, 1, -1}, TreeNodeKind::Person, false},
        {{S::Tree, group, 1, -1}, TreeNodeKind::Group, false},
    };
    for (const auto& c : cases) {
        // Acceptance is judged on the decoded item, so the source and kind must survive the trip
        // through text.
        const std::optional<DraggedItem> decoded = DecodeDraggedItem(EncodeDraggedItem(c.item));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(AcceptsDrop(*decoded, c.target), c.accepted) << EncodeDraggedItem(c.item);
    }
    // The first text has three numbers but an unknown source word; the second has a known source
    // but too few numbers.
    EXPECT_FALSE(DecodeDraggedItem("file 1 2 3"));
    EXPECT_FALSE(DecodeDraggedItem("tree 1"));
}

TEST_F(TreeEditing, ContainerDropsAddTestsByRowKind) {
    CIxoPerson* ola = Add(club, "Ola", "Ek");
    // The ramp test is added before the Astrand test, yet the group result below lists Astrand
    // first: a person's tests come by kind, not in the order they were added.
    CIxoRamp* ramp = AddRamp(eva, At(9));
    CIxoAstrand* astrand = AddAstrand(eva, At(10));
    CIxoWHO* who = AddWHO(ola, At(11));
    CIxoTesvalZorqTest* zorq = AddZorq(ola);

    // The row is first reduced to a DraggedItem and then looked up again in the manager. Comparing
    // with the original pointers shows that the lookup finds the stored tests themselves.
    const auto added = [&](DraggedItem row) { return ContainerTestsOf(*m, row); };
    using Tests = std::vector<std::pair<TestKind, CIxoBaseTest*>>;
    ContentsRow rampRow{RowKind::OfTest(TestKind::Incremental), nullptr, nullptr, ramp, {}};
    EXPECT_EQ(added(DraggedRowOf(rampRow)), (Tests{{TestKind::Incremental, ramp}}));
    // A group's members one after the other, each person's kinds in order.
    EXPECT_EQ(added(DraggedRowOf({RowKind::kGroup, club, nullptr, nullptr, {}})),
              (Tests{{TestKind::Astrand, astrand}, {TestKind::Incremental, ramp}, {TestKind::WHO, who},
                     {TestKind::Anaerobic, zorq}}));
    EXPECT_EQ(added(DraggedRowOf({RowKind::kPerson, nullptr, ola, nullptr, {}})),
              (Tests{{TestKind::WHO, who}, {TestKind::Anaerobic, zorq}}));
    // Folder rows and persons in the recycle bin add no tests, even though ola has two.
    EXPECT_TRUE(added(DraggedRowOf({RowKind::OfFolder(TestKind::Astrand), nullptr, nullptr, nullptr, {}})).empty());
    EXPECT_TRUE(added(DraggedRowOf({RowKind::kBinPerson, nullptr, ola, nullptr, {}})).empty());
}

TEST_F(TreeEditing, SearchMatchesTheStartOfFirstAndLastNameIgnoringCase) {
    CIxoGroup* runners = AddGroup("Runners");
    Add(runners, "Anna", "Berg");
    Add(club, "ANDERS", "Ek");
    // hasNode tells the search whether a person has a node in the tree, and the helper keeps just
    // the texts of the rows found.
    const auto texts = [&](const std::string& text, const std::function<bool(const CIxoPerson&)>& hasNode) {
        std::vector<std::string> found;
        for (const ContentsNode& n : SearchPersonRows(*m, text, hasNode).rows) found.push_back(n.row.text);
        return found;
    };
    const auto always = [](const CIxoPerson&) { return true; };
    // Both names start with "an" once case is ignored. Anna was added first but comes second, so
    // rows do not follow the order of adding.
    EXPECT_EQ(texts("an", always), (std::vector<std::string>{"ANDERS Ek", "Anna Berg"}));
    // A last name alone finds nobody, since the row text begins with the first name. Empty text
    // also finds nobody, instead of matching all persons.
    EXPECT_TRUE(texts("Berg", always).empty());
    EXPECT_TRUE(texts("", always).empty());
    // A match without a node stops the search; what was found before stays.
    const PersonSearchResult stopped =
        SearchPersonRows(*m, "an", [](const CIxoPerson& p) { return p.FirstName != "Anna"; });
    // The predicate refuses Anna, so the search ends there with the row for ANDERS already
    // collected.
    EXPECT_TRUE(stopped.stopped);
    ASSERT_EQ(stopped.rows.size(), 1u);
    EXPECT_EQ(stopped.rows[0].row.kind, RowKind::kPerson);
}

TEST_F(TreeEditing, NodesOfMovedAndAddedPersonsAndTheDeleteKey) {
    CIxoPerson x(club);
    x.FirstName = "Kim";
    x.LastName = "Ek";
    // With a sex that is neither "F" nor "M" the two nodes fall back to different images: female
    // in the recycle bin, male in a group. The order of the names differs as well.
    x.Sex = "X";
    EXPECT_EQ(RecycleBinPersonNode(x).text, "Kim Ek");
    EXPECT_EQ(RecycleBinPersonNode(x).image, TreeImage::kFemale);
    EXPECT_EQ(GroupPersonNode(x).text, "Ek Kim");
    EXPECT_EQ(GroupPersonNode(x).image, TreeImage::kMale);
    EXPECT_EQ(DeleteKeyActionFor(TreeNodeKind::Person), DeleteKeyAction::RemovePerson);
    EXPECT_EQ(DeleteKeyActionFor(TreeNodeKind::Group), DeleteKeyAction::RemoveGroup);
    for (auto kind : {TreeNodeKind::Database, TreeNodeKind::Container, TreeNodeKind::RecycleBin})
        EXPECT_EQ(DeleteKeyActionFor(kind), DeleteKeyAction::None);
    // Having no node kind at all is a valid input and does nothing.
    EXPECT_EQ(DeleteKeyActionFor(std::nullopt), DeleteKeyAction::None);
}

}  // namespace
