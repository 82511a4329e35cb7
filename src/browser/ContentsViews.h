#pragma once
// The five views of the browser's contents list: rows, title, counts, column
// headers and the main window's command states, built from the data manager
// without any window so that they can be checked directly.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/ToolButtonStates.h"
#include "browser/ContentsRow.h"
#include "browser/DataReference.h"

class CIxoBDataManager;

// A count not read (another program's lock kept it from being read, or it is
// not read yet): a dash, never a false 0.
inline constexpr char kUnreadCountText[] = "\u2013";

struct ContentsView {
    enum class Panel { None, Database, Group, Person };
    enum class PopupMenu { None, Database, Group, Person, Container };

    ContentsKind kind = ContentsKind::Database;
    bool recycleBin = false;  // the recycle-bin view (kind Database)
    Panel panel = Panel::None;
    PopupMenu popupMenu = PopupMenu::None;
    std::optional<bool> multiSelection;  // empty: unchanged
    ToolButtonStates tools;

    // Empty shownGroup/shownPerson: the view leaves the browser's as they were.
    bool setsShown = true;
    CIxoGroup* shownGroup = nullptr;
    CIxoPerson* shownPerson = nullptr;

    std::string title;
    std::optional<int> titlePointSize;  // empty: unchanged
    std::array<std::string, 4> headers;
    // Count label name and its text.
    std::vector<std::pair<std::string, std::string>> counts;
    // The Show radio group's items; set by the person and container views.
    std::optional<std::array<std::string, 8>> radioItems;

    std::vector<ContentsNode> rows;
    bool sortAfterFill = false;
    // The message of an exception that stopped adding rows; the rows before it stay.
    std::optional<std::string> error;
};

// The Show radio group: 0 every kind, 1 to 7 only that kind of kListedKinds.
bool PassesShowFilter(TestKind kind, int showFilter);

// Without `counts` the view leaves its count labels as they were: counting the
// tests reads every test table of the file.
ContentsView DatabaseView(CIxoBDataManager& data, bool counts = true);
// The database view's counts: groups, persons, tests by kind and their sum.
std::vector<std::pair<std::string, std::string>> DatabaseCounts(CIxoBDataManager& data);
ContentsView GroupView(CIxoBDataManager& data, CIxoGroup& group);
ContentsView PersonView(CIxoBDataManager& data, CIxoPerson& person, int showFilter);
ContentsView ContainerView(const TestContainer& container, int showFilter);
ContentsView RecycleBinView(CIxoBDataManager& data);

// The tests of a kind the group's members hold, or the whole file's without a
// group, as the database and group panels show them: counted without reading
// any member's list. Nullopt where another program's lock kept a view read
// from counting them (CIxoBDataManager's counts).
std::optional<int> CountTestsOf(CIxoBDataManager& data, CIxoGroup* group, TestKind kind);

// The title's font size: smaller for longer titles.
int TitlePointSize(const std::string& title);

// The person's cached tests of a kind, in cache order; anaerobic ones included.
std::vector<CIxoBaseTest*> TestsOf(CIxoBDataManager& data, CIxoPerson& person, TestKind kind);
