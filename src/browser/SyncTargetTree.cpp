/*
 * Builds a plain tree of nodes from a target database: the file at the root, then groups, persons
 * and tests. BuildSyncTargetTree walks the groups, PersonNode turns each member into a node with
 * its tests as leaves, and AddTests formats the creation times. Sorting comes last and works on
 * the finished texts, so nodes can be appended in any order before it.
 */
#include "browser/SyncTargetTree.h"

#include <algorithm>

#include "base/FormatSettings.h"
#include "browser/ContentsCells.h"
#include "data/IxoBDataManager.h"

namespace {

// Sorts one level, then descends into each node's children. Nodes with equal text keep the order
// in which they were appended.
void SortByText(std::vector<SyncTreeNode>& nodes) {
    std::stable_sort(nodes.begin(), nodes.end(), [](const SyncTreeNode& a, const SyncTreeNode& b) {
        return CompareTextNoCase(a.text, b.text) < 0;
    });
    for (SyncTreeNode& node : nodes) SortByText(node.children);
}

template <class R>
void AddTests(std::vector<SyncTreeNode>& nodes, const std::list<R>& tests, int image, const char* format) {
    for (const R& test : tests) nodes.push_back({Format::DateTimeWith(test.Created, format), image, {}});
}

SyncTreeNode PersonNode(CIxoBDataManager& target, CIxoPerson& person) {
    SyncTreeNode node{person.LastName + " " + person.FirstName,
                      person.Sex == "F" ? SyncTreeImage::kFemale : SyncTreeImage::kMale, {}};
    const char* const aerobic = "dd.MM.yyyy  HH:mm:ss";
    // Counts up with the calls below, from 5 for Astrand to 11 for ramp, so reordering these calls
    // would give tests the wrong picture.
    int image = SyncTreeImage::kFirstTest;
    AddTests(node.children, target.GetAstrandTests(&person), image++, aerobic);
    AddTests(node.children, target.GetWHOTests(&person), image++, aerobic);
    AddTests(node.children, target.GetYMCATests(&person), image++, aerobic);
    AddTests(node.children, target.GetCustomTests(&person), image++, aerobic);
    AddTests(node.children, target.GetManualTests(&person), image++, aerobic);
    AddTests(node.children, target.GetPWCTests(&person), image++, aerobic);
    AddTests(node.children, target.GetRampTests(&person), image, aerobic);
    AddTests(node.children, target.GetZorqTests(&person), SyncTreeImage::kRampAndAnaerobic, "dd.MM.yyyy HH:mm:ss");
    return node;
}

}  // namespace

SyncTreeNode BuildSyncTargetTree(CIxoBDataManager& target, const std::string& path) {
    const CaIxoDatabase::ViewRead reading(target.GetDatabase());
    SyncTreeNode root{path, SyncTreeImage::kDatabase, {}};
    std::vector<CIxoGroup*> groups;
    // FirstGroup and NextGroup keep their position inside the data manager. Collecting the
    // pointers first means the test reads below do not run in the middle of that walk.
    for (CIxoGroup* g = target.FirstGroup(); g; g = target.NextGroup()) groups.push_back(g);
    for (CIxoGroup* group : groups) {
        SyncTreeNode& node = root.children.emplace_back(SyncTreeNode{group->Name, SyncTreeImage::kGroup, {}});
        for (CIxoPerson& person : group->Members) node.children.push_back(PersonNode(target, person));
    }
    SortByText(root.children);
    return root;
}
