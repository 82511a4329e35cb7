/*
 * Checks the database tree: its nodes with their order and images, what selecting a node makes
 * current, and which popup menu items each node enables and shows. BuildDatabaseTree returns the
 * database with its groups and the container beside it, and leaves the persons out;
 * GroupPersonNodes supplies those for one group. SelectionOf and TreePopupStatesFor work from
 * their arguments without needing a tree.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "BrowserDataFixture.h"
#include "browser/DatabaseTreeNodes.h"
#include "support/TempDir.h"

namespace {

class DatabaseTreeNodes : public BrowserDataFixture {
protected:
    static std::vector<std::string> Texts(const std::vector<TreeNode>& nodes) {
        std::vector<std::string> out;
        for (const TreeNode& n : nodes) out.push_back(n.text);
        return out;
    }
};

TEST_F(DatabaseTreeNodes, GroupsAndPersonsSortedWithTheContainerLast) {
    AddGroup("zebras");
    CIxoGroup* team = AddGroup("Alpha");
    CIxoPerson* karl = AddPerson(team, "berg");
    // A value that is neither "F" nor "M" is expected to give the male image below.
    karl->Sex = "X";
    AddPerson(team, "Aho")->Sex = "F";
    eva->Sex = "M";

    const std::vector<TreeNode> top = BuildDatabaseTree(*m);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].kind, TreeNodeKind::Database);
    EXPECT_EQ(top[0].image, TreeImage::kDatabase);
    EXPECT_EQ(top[1].kind, TreeNodeKind::Container);
    EXPECT_EQ(top[1].image, TreeImage::kContainer);
    // The bin is placed among the groups as one of them, under the text the tree view shows for
    // it.
    const std::string bin = TextCtrl::Instance().GetText("IXODBTreeView", "_RecycleBin");
    EXPECT_EQ(Texts(top[0].children), (std::vector<std::string>{"Alpha", "Club", bin, "zebras"}));
    EXPECT_EQ(top[0].children[2].kind, TreeNodeKind::RecycleBin);
    EXPECT_EQ(top[0].children[2].image, TreeImage::kRecycleBin);
    // The persons wait until the tree needs them; an empty group has none to wait for.
    for (const TreeNode& group : top[0].children) EXPECT_TRUE(group.children.empty()) << group.text;
    EXPECT_TRUE(top[0].children[0].hasPersons);
    EXPECT_FALSE(top[0].children[3].hasPersons);
    const std::vector<TreeNode> alpha = GroupPersonNodes(*team);
    EXPECT_EQ(Texts(alpha), (std::vector<std::string>{"Aho Eva", "berg Eva"}));
    EXPECT_EQ(alpha[0].kind, TreeNodeKind::Person);
    EXPECT_EQ(alpha[0].image, TreeImage::kFemale);
    EXPECT_EQ(alpha[1].image, TreeImage::kMale);
    EXPECT_EQ(alpha[1].id, karl->ID);
}

TEST_F(DatabaseTreeNodes, TheContainerStaysLastWhenItsTextSortsFirst) {
    TempDir languages;
    std::string xml = ReadFileBytes(SourceDir() + "/resources/Languages/English.xml");
    const std::string from = "<_Container>Test Container</_Container>";
    // If the language file no longer holds exactly this entry, find returns npos and replace
    // throws, so the test fails instead of passing on unchanged text.
    xml.replace(xml.find(from), from.size(), "<_Container>AAA</_Container>");
    WriteFileBytes(languages.File("English.xml"), xml);
    TextCtrl::Instance().Load(languages.File("English.xml"));
    const std::vector<TreeNode> top = BuildDatabaseTree(*m);
    // The texts belong to one shared instance. They are restored before the expectation, so that
    // later tests do not run with "AAA".
    TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
    // "AAA" would come first in a sorted list, so the container's place cannot come from sorting.
    EXPECT_EQ(Texts(top), (std::vector<std::string>{"Database", "AAA"}));
}

TEST_F(DatabaseTreeNodes, WhatASelectedNodeMakesCurrent) {
    // No group is passed; it has to be taken from the person.
    const TreeSelection person = SelectionOf(TreeNodeKind::Person, nullptr, eva);
    EXPECT_EQ(person.view, TreeSelection::View::Person);
    EXPECT_EQ(person.person, eva);
    EXPECT_EQ(person.group, club);
    EXPECT_EQ(person.groupText, "Club");
    EXPECT_EQ(person.personText, "Lund Eva");

    const TreeSelection group = SelectionOf(TreeNodeKind::Group, club, nullptr);
    EXPECT_EQ(group.view, TreeSelection::View::Group);
    EXPECT_EQ(group.group, club);
    EXPECT_EQ(group.groupText, "Club");
    EXPECT_EQ(group.personText, " - - - ");

    // Neither node stands for a record, so both clear the group and the person and show the
    // placeholder for each.
    for (TreeNodeKind kind : {TreeNodeKind::Database, TreeNodeKind::Container}) {
        const TreeSelection none = SelectionOf(kind, nullptr, nullptr);
        EXPECT_EQ(none.group, nullptr);
        EXPECT_EQ(none.person, nullptr);
        EXPECT_EQ(none.groupText, " - - - ");
        EXPECT_EQ(none.personText, " - - - ");
    }
    EXPECT_EQ(SelectionOf(TreeNodeKind::Container, nullptr, nullptr).view, TreeSelection::View::Container);
    // A node whose record is gone shows the database view.
    EXPECT_EQ(SelectionOf(TreeNodeKind::Person, nullptr, nullptr).view, TreeSelection::View::Database);
}

// Per item in menu order: '1' enabled / '0' disabled / '-' unchanged, then the same for visibility.
std::string Enabled(const TreePopupStates& s) {
    std::string out;
    for (const auto& v : s.enabled) out += !v ? '-' : (*v ? '1' : '0');
    return out;
}
std::string Visible(const TreePopupStates& s) {
    std::string out;
    for (const auto& v : s.visible) out += !v ? '-' : (*v ? '1' : '0');
    return out;
}

TEST(TreePopup, StatesPerNode) {
    // No node stands for a popup opened away from the nodes. The two flags matter beside the kind:
    // a person outside the bin has items 5 to 8 enabled and the first eight visible, while one
    // inside it only has item 1 disabled and shows nothing but item 9.
    struct Case {
        std::optional<TreeNodeKind> node;
        bool inBin;
        bool container;
        const char* enabled;
        const char* visible;
    };
    const Case cases[] = {
        {std::nullopt, false, false, "00000000--", "----------"},
        {TreeNodeKind::Database, false, false, "10000000--", "1111111100"},
        {TreeNodeKind::Group, false, false, "01110010--", "1111111100"},
        {TreeNodeKind::Person, false, false, "00001111--", "1111111100"},
        {TreeNodeKind::Container, false, true, "1---------", "0000000001"},
        {TreeNodeKind::RecycleBin, true, false, "0---------", "0000000010"},
        {TreeNodeKind::Person, true, false, "0---------", "0000000010"},
    };
    for (const Case& c : cases) {
        const TreePopupStates s = TreePopupStatesFor(c.node, c.inBin, c.container);
        // The message gives the kind as a number, or -1 for the case without a node.
        EXPECT_EQ(Enabled(s), c.enabled) << (c.node ? static_cast<int>(*c.node) : -1);
        EXPECT_EQ(Visible(s), c.visible) << (c.node ? static_cast<int>(*c.node) : -1);
    }
}

}  // namespace
