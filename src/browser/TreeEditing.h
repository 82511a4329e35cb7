#pragma once
// What the database tree's editing operations decide, without the tree:
// moving a person between groups, the nodes a move creates, what a drop adds
// to the test container, which row a dragged item names, the Delete key and
// the quick search.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "browser/ContentsRow.h"
#include "browser/DatabaseTreeNodes.h"

class CBaseIxoDataManager;
class CIxoBDataManager;

// Relinks the person's own element to the end of `target`'s members and
// stores its new GroupID. When the store fails the element goes back to its
// place and the result is false.
bool MovePersonRecord(CBaseIxoDataManager& data, CIxoPerson& person, CIxoGroup& target);

// A person moved into the recycle bin: "FirstName LastName", the male picture only for "M".
TreeNode RecycleBinPersonNode(const CIxoPerson& person);
// A person added to a group: "LastName FirstName", the female picture only for "F".
TreeNode GroupPersonNode(const CIxoPerson& person);

enum class DeleteKeyAction { None, RemovePerson, RemoveGroup };
DeleteKeyAction DeleteKeyActionFor(std::optional<TreeNodeKind> selected);

// What is dragged, by IDs: a tree node, or the first selected row of the contents list.
struct DraggedItem {
    enum class Source { Tree, List };
    Source source = Source::Tree;
    int kind = 0;  // TreeNodeKind of a node, RowKind of a row
    int id = -1;   // group or person ID; a test row's test ID
    int personId = -1;  // a test row's person
};
DraggedItem DraggedRowOf(const ContentsRow& row);
std::string EncodeDraggedItem(const DraggedItem& item);
std::optional<DraggedItem> DecodeDraggedItem(const std::string& text);

// Whether `target` takes the item: list rows only on the container, person
// nodes only on a group or the recycle bin.
bool AcceptsDrop(const DraggedItem& item, TreeNodeKind target);

// The tests a contents row adds to the container: a group's members' tests
// member by member, a person's tests, or the one test of a test row; folders
// and recycle-bin persons add nothing. The item is resolved through the data manager.
std::vector<std::pair<TestKind, CIxoBaseTest*>> ContainerTestsOf(CIxoBDataManager& data, const DraggedItem& row);
// Every cached test of the person, kind after kind in TestKind order.
std::vector<std::pair<TestKind, CIxoBaseTest*>> PersonTests(CIxoBDataManager& data, CIxoPerson& person);
// The tests of every member, member after member, each as PersonTests gives them;
// the lists not read yet are read for the whole group at once.
std::vector<std::pair<TestKind, CIxoBaseTest*>> GroupTests(CIxoBDataManager& data, CIxoGroup& group);

// The quick search: "FirstName LastName" begins with the text, upper-cased
// alike; an empty text matches nobody.
bool MatchesPersonSearch(const CIxoPerson& person, const std::string& upperCasedText);

// The quick search's rows (kind 1, "FirstName LastName"), groups and members
// in list order. It stops at the first match that has no tree node, keeping
// the rows found before it.
struct PersonSearchResult {
    std::vector<ContentsNode> rows;
    bool stopped = false;
};
PersonSearchResult SearchPersonRows(CBaseIxoDataManager& data, const std::string& text,
                                    const std::function<bool(const CIxoPerson&)>& hasNode);
