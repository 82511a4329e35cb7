/*
 * Turns the data manager's groups and persons into plain tree nodes, and a chosen node into the
 * selection and menu states that follow from it. BuildDatabaseTree makes group nodes through
 * GroupTreeNode, which marks the groups with members, and GroupPersonNodes makes those members'
 * nodes in a separate call. SelectionOf starts from the database view with nothing selected and
 * fills in what the node's kind supplies. TreePopupStatesFor depends on its three arguments alone
 * and leaves an entry empty where the menu keeps its present state.
 */
#include "browser/DatabaseTreeNodes.h"

#include <algorithm>

#include "config/TextCtrl.h"
#include "browser/ContentsCells.h"
#include "data/IxoBDataManager.h"

// The header's extern declaration gives this const pointer external linkage; without it the name
// would be local to this file.
const char* const kNothingSelected = " - - - ";

namespace {

void SortByText(std::vector<TreeNode>& nodes) {
    // Stable, so texts that differ only in case keep the order in which the nodes were added.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const TreeNode& a, const TreeNode& b) { return CompareTextNoCase(a.text, b.text) < 0; });
}

std::string PersonText(const CIxoPerson& person) { return person.LastName + " " + person.FirstName; }

}  // namespace

TreeNode GroupTreeNode(const CIxoGroup& group) {
    TreeNode node{TreeNodeKind::Group, group.Name, group.ID, TreeImage::kGroup, {}};
    if (group.IsRecycleBin()) {
        node.kind = TreeNodeKind::RecycleBin;
        node.text = TextCtrl::Instance().GetText("IXODBTreeView", "_RecycleBin");
        node.image = TreeImage::kRecycleBin;
    }
    // Set for the recycle bin too, since it can hold persons like other groups.
    node.hasPersons = !group.Members.empty();
    return node;
}

std::vector<TreeNode> BuildDatabaseTree(CIxoBDataManager& data) {
    const TextCtrl& texts = TextCtrl::Instance();
    TreeNode root{TreeNodeKind::Database, texts.GetText("IXODBTreeView", "_Database"), -1, TreeImage::kDatabase, {}};
    // NextGroup takes no argument, so the position of this walk is kept in the data manager, not
    // here.
    for (CIxoGroup* group = data.FirstGroup(); group; group = data.NextGroup())
        root.children.push_back(GroupTreeNode(*group));
    // Sorted once the nodes have their display texts, so a recycle bin is placed by its translated
    // text and not by the group's stored name.
    SortByText(root.children);
    std::vector<TreeNode> top;
    top.push_back(std::move(root));
    // Added beside the root after the sort, which keeps the container last whatever its text.
    top.push_back({TreeNodeKind::Container, texts.GetText("IXODBTreeView", "_Container"), -1, TreeImage::kContainer, {}});
    return top;
}

std::vector<TreeNode> GroupPersonNodes(const CIxoGroup& group) {
    std::vector<TreeNode> persons;
    persons.reserve(group.Members.size());
    // A Sex other than "F", an empty one included, gets the male picture.
    for (const CIxoPerson& person : group.Members)
        persons.push_back({TreeNodeKind::Person, PersonText(person), person.ID,
                           person.Sex == "F" ? TreeImage::kFemale : TreeImage::kMale, {}});
    SortByText(persons);
    return persons;
}

TreeSelection SelectionOf(TreeNodeKind kind, CIxoGroup* group, CIxoPerson* person) {
    TreeSelection s;
    switch (kind) {
        case TreeNodeKind::Database: break;
        case TreeNodeKind::Container: s.view = TreeSelection::View::Container; break;
        case TreeNodeKind::Group:
        case TreeNodeKind::RecycleBin:
            // Without a group the database view and the " - - - " texts stay, as for a Database
            // node; a missing person is handled alike.
            if (!group) break;
            s.view = TreeSelection::View::Group;
            s.group = group;
            s.groupText = group->Name;
            break;
        case TreeNodeKind::Person:
            if (!person) break;
            s.view = TreeSelection::View::Person;
            s.person = person;
            s.group = person->Group;
            s.personText = PersonText(*person);
            // A person without a group still gets the person view, with the group text left at " -
            // - - ".
            if (person->Group) s.groupText = person->Group->Name;
            break;
    }
    return s;
}

// The branches run from the most special menu to the general one, and a later assignment overrides
// an earlier one. For a Person outside the bin, items 0 to 7 become visible, both clear items are
// hidden, and EditPerson, RemovePerson, AddGroupTests and AddPersonTests are enabled.
TreePopupStates TreePopupStatesFor(std::optional<TreeNodeKind> node, bool inRecycleBin, bool showsContainer) {
    TreePopupStates s;
    const auto set = [](auto& states, int first, int last, bool value) {
        for (int i = first; i <= last; ++i) states[i] = value;
    };
    constexpr int kAddGroup = static_cast<int>(TreePopupItem::AddGroup);
    constexpr int kClearBin = static_cast<int>(TreePopupItem::ClearRecycleBin);
    constexpr int kClearContainer = static_cast<int>(TreePopupItem::ClearContainer);
    if (!node) {
        set(s.enabled, 0, 7, false);
        // Visibility stays empty here, so the menu keeps the items it showed last, with the first
        // eight disabled.
        return s;
    }
    s.visible[kClearContainer] = false;
    const bool groupOrPerson = *node != TreeNodeKind::Database && *node != TreeNodeKind::Container;
    if (!groupOrPerson) {
        s.enabled[kAddGroup] = true;
        // With the container shown, ClearContainer is the one visible item; otherwise a Database
        // or Container node goes on to the ordinary menu below.
        if (showsContainer) {
            set(s.visible, 0, kClearBin, false);
            s.visible[kClearContainer] = true;
            return s;
        }
    }
    set(s.visible, 0, 7, true);
    s.visible[kClearBin] = false;
    if (groupOrPerson) s.enabled[kAddGroup] = false;
    // Persons inside the bin get the same menu as the bin itself: ClearRecycleBin alone.
    if (inRecycleBin || *node == TreeNodeKind::RecycleBin) {
        set(s.visible, 0, 7, false);
        s.visible[kClearBin] = true;
        return s;
    }
    const bool group = *node == TreeNodeKind::Group, person = *node == TreeNodeKind::Person;
    // In the order of TreePopupItem, so a new menu item must be added to both at the same place.
    // The two clear items stay empty because visibility alone governs them here.
    s.enabled = {!groupOrPerson, group, group, group, person, person, groupOrPerson, person, std::nullopt, std::nullopt};
    return s;
}
