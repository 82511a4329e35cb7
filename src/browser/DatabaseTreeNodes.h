#pragma once
// The nodes of the browser's database tree, what selecting one hands to the
// main window and which view it shows, and the states of the tree's pop-up menu.
#include <array>
#include <optional>
#include <string>
#include <vector>

class CIxoBDataManager;
class CIxoGroup;
class CIxoPerson;

enum class TreeNodeKind { Database, Group, RecycleBin, Person, Container };

// Pictures of the nodes; a selected node shows kSelect instead of its own.
namespace TreeImage {
constexpr int kSelect = 0;
constexpr int kDatabase = 1;
constexpr int kGroup = 2;
constexpr int kFemale = 3;
constexpr int kMale = 4;
constexpr int kContainer = 5;
constexpr int kRecycleBin = 6;
}  // namespace TreeImage

struct TreeNode {
    TreeNodeKind kind = TreeNodeKind::Database;
    std::string text;
    int id = -1;  // the group's or person's ID
    int image = TreeImage::kDatabase;
    std::vector<TreeNode> children;
    // A group with members: its person nodes are not among `children` but made
    // by GroupPersonNodes when the tree first needs them.
    bool hasPersons = false;
};

// The database root with its groups, sorted case-insensitively, followed by the
// container node. The persons are left out: at clinic size they are nearly all
// of the tree, and building them delayed the first paint of the main window.
std::vector<TreeNode> BuildDatabaseTree(CIxoBDataManager& data);
// A group's node as the tree shows it, without its persons; the recycle bin under its own text and picture.
TreeNode GroupTreeNode(const CIxoGroup& group);
// The person nodes of a group, sorted case-insensitively.
std::vector<TreeNode> GroupPersonNodes(const CIxoGroup& group);

extern const char* const kNothingSelected;  // " - - - "

// What a selected node makes current in the main window.
struct TreeSelection {
    enum class View { Database, Group, Person, Container };
    View view = View::Database;
    CIxoGroup* group = nullptr;
    CIxoPerson* person = nullptr;
    std::string groupText = kNothingSelected;
    std::string personText = kNothingSelected;
};
TreeSelection SelectionOf(TreeNodeKind kind, CIxoGroup* group, CIxoPerson* person);

// Items of the tree's pop-up menu, in menu order.
enum class TreePopupItem {
    AddGroup, EditGroup, RemoveGroup, AddPerson, EditPerson, RemovePerson, AddGroupTests, AddPersonTests,
    ClearRecycleBin, ClearContainer
};
inline constexpr int kTreePopupItemCount = 10;
// Empty entries are left as they were.
struct TreePopupStates {
    std::array<std::optional<bool>, kTreePopupItemCount> enabled;
    std::array<std::optional<bool>, kTreePopupItemCount> visible;
};
// `node` empty: the menu opened where there is no node. `showsContainer`: the
// container view is shown after the node was selected.
TreePopupStates TreePopupStatesFor(std::optional<TreeNodeKind> node, bool inRecycleBin, bool showsContainer);
