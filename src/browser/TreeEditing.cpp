/*
 * Holds the decisions behind moving, dragging, deleting and searching in the database tree,
 * working on records and IDs instead of widgets. A drag passes through here in steps: DraggedRowOf
 * reduces a row to IDs, the encode and decode pair carries them as text, AcceptsDrop checks the
 * target, and ContainerTestsOf looks the records up again. Moves and searches work directly on the
 * groups' member lists held by the data manager.
 */
#include "browser/TreeEditing.h"

#include <sstream>

#include "base/TextCase.h"
#include "browser/ContentsViews.h"
#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"

bool MovePersonRecord(CBaseIxoDataManager& data, CIxoPerson& person, CIxoGroup& target) {
    CIxoGroup* source = person.Group;
    if (!source) return false;
    // The member after the person, noted before the move because relinking loses the old position.
    // With members A, B, C and B moving, next is C, and a failed store puts B back before C. It
    // stays null when the person was last.
    const CIxoPerson* next = nullptr;
    for (auto it = source->Members.begin(); it != source->Members.end(); ++it)
        if (&*it == &person) {
            if (std::next(it) != source->Members.end()) next = &*std::next(it);
            break;
        }
    if (!source->MoveMember(&person, target)) return false;
    if (data.UpdatePerson(&person)) return true;
    target.MoveMember(&person, *source, next);
    return false;
}

TreeNode RecycleBinPersonNode(const CIxoPerson& person) {
    return {TreeNodeKind::Person, person.FirstName + " " + person.LastName, person.ID,
            person.Sex == "M" ? TreeImage::kMale : TreeImage::kFemale, {}};
}

TreeNode GroupPersonNode(const CIxoPerson& person) {
    return {TreeNodeKind::Person, person.LastName + " " + person.FirstName, person.ID,
            person.Sex == "F" ? TreeImage::kFemale : TreeImage::kMale, {}};
}

// An empty optional equals no kind, so without a selection both tests fail and the result is None.
DeleteKeyAction DeleteKeyActionFor(std::optional<TreeNodeKind> selected) {
    if (selected == TreeNodeKind::Person) return DeleteKeyAction::RemovePerson;
    if (selected == TreeNodeKind::Group) return DeleteKeyAction::RemoveGroup;
    return DeleteKeyAction::None;
}

DraggedItem DraggedRowOf(const ContentsRow& row) {
    // Starts with -1 for both IDs. The checks below run from group to test, so the most specific
    // record set in the row decides the ID.
    DraggedItem item{DraggedItem::Source::List, row.kind, -1, -1};
    if (row.group) item.id = row.group->ID;
    if (row.person) item.id = row.person->ID;
    if (row.test) {
        item.id = row.test->ID;
        item.personId = row.test->Person ? row.test->Person->ID : -1;
    }
    return item;
}

// Writes four fields separated by single spaces. A list row of kind 1 with ID 12 and no test
// becomes "list 1 12 -1". DecodeDraggedItem reads the fields in this same order, so the two must
// change together.
std::string EncodeDraggedItem(const DraggedItem& item) {
    std::ostringstream out;
    out << (item.source == DraggedItem::Source::Tree ? "tree" : "list") << ' ' << item.kind << ' ' << item.id << ' '
        << item.personId;
    return out.str();
}

std::optional<DraggedItem> DecodeDraggedItem(const std::string& text) {
    std::istringstream in(text);
    std::string source;
    DraggedItem item;
    // A missing field or one that is not a number fails the whole read, so foreign text gives no
    // item instead of a half-filled one.
    if (!(in >> source >> item.kind >> item.id >> item.personId)) return std::nullopt;
    if (source != "tree" && source != "list") return std::nullopt;
    item.source = source == "tree" ? DraggedItem::Source::Tree : DraggedItem::Source::List;
    return item;
}

bool AcceptsDrop(const DraggedItem& item, TreeNodeKind target) {
    // The source must be checked first, because kind is a RowKind for list rows and a TreeNodeKind
    // for tree nodes. The comparison below would be meaningless for a list row.
    if (item.source == DraggedItem::Source::List) return target == TreeNodeKind::Container;
    return item.kind == static_cast<int>(TreeNodeKind::Person) &&
           (target == TreeNodeKind::Group || target == TreeNodeKind::RecycleBin);
}

namespace {

void AppendPersonTests(CIxoBDataManager& data, CIxoPerson& person,
                       std::vector<std::pair<TestKind, CIxoBaseTest*>>& tests) {
    // Relies on TestKind counting up from 0 without gaps and ending with Anaerobic. A kind added
    // after it would be left out here.
    for (int k = 0; k <= static_cast<int>(TestKind::Anaerobic); ++k) {
        const auto kind = static_cast<TestKind>(k);
        for (CIxoBaseTest* test : TestsOf(data, person, kind)) tests.emplace_back(kind, test);
    }
}

}  // namespace

std::vector<std::pair<TestKind, CIxoBaseTest*>> PersonTests(CIxoBDataManager& data, CIxoPerson& person) {
    std::vector<std::pair<TestKind, CIxoBaseTest*>> tests;
    AppendPersonTests(data, person, tests);
    return tests;
}

std::vector<std::pair<TestKind, CIxoBaseTest*>> GroupTests(CIxoBDataManager& data, CIxoGroup& group) {
    // Must come before the loop, which asks for the tests member by member.
    data.CacheTestsOfGroup(group);
    std::vector<std::pair<TestKind, CIxoBaseTest*>> tests;
    for (CIxoPerson& member : group.Members) AppendPersonTests(data, member, tests);
    return tests;
}

// Reads the kind as a RowKind, so it is meant for items dragged from the list. An ID that no
// longer finds a record gives an empty result.
std::vector<std::pair<TestKind, CIxoBaseTest*>> ContainerTestsOf(CIxoBDataManager& data, const DraggedItem& row) {
    const CaIxoDatabase::ViewRead reading(data.GetDatabase());
    if (row.kind == RowKind::kGroup) {
        CIxoGroup* group = data.FindGroupById(row.id);
        return group ? GroupTests(data, *group) : std::vector<std::pair<TestKind, CIxoBaseTest*>>{};
    }
    if (row.kind == RowKind::kPerson) {
        CIxoPerson* person = data.FindPersonById(row.id);
        return person ? PersonTests(data, *person) : std::vector<std::pair<TestKind, CIxoBaseTest*>>{};
    }
    if (RowKind::IsTest(row.kind)) {
        const TestKind kind = RowKind::TestKindOf(row.kind);
        if (CIxoBaseTest* test = data.FindTest(kind, row.personId, row.id)) return {{kind, test}};
    }
    return {};
}

bool MatchesPersonSearch(const CIxoPerson& person, const std::string& upperCasedText) {
    // Needed because an empty text is a prefix of every name and would match everybody below.
    if (upperCasedText.empty()) return false;
    // Searching backwards from position 0 can match only at the start: "ANNA B" finds Anna Berg,
    // "BERG" does not.
    return UpperCaseLatin(person.FirstName + " " + person.LastName).rfind(upperCasedText, 0) == 0;
}

PersonSearchResult SearchPersonRows(CBaseIxoDataManager& data, const std::string& text,
                                    const std::function<bool(const CIxoPerson&)>& hasNode) {
    PersonSearchResult result;
    const std::string upper = UpperCaseLatin(text);
    for (CIxoGroup* group = data.FirstGroup(); group; group = data.NextGroup())
        for (CIxoPerson& person : group->Members) {
            if (!MatchesPersonSearch(person, upper)) continue;
            // hasNode runs in the middle of the FirstGroup and NextGroup walk, so it should not
            // start a walk of its own.
            if (!hasNode(person)) {
                result.stopped = true;
                return result;
            }
            ContentsNode node;
            // The row borrows the person's address, so the results are usable only while that
            // member element exists.
            node.row = {RowKind::kPerson, nullptr, &person, nullptr, person.FirstName + " " + person.LastName};
            result.rows.push_back(std::move(node));
        }
    return result;
}
