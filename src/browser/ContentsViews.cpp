/*
 * Builds what the browser shows for the database, a group, a person, the container or the recycle
 * bin as one ContentsView value. CountTestsOf and TestsOf translate a TestKind into the data
 * manager's typed calls, and the builders loop over kListedKinds to gather counts, captions and
 * rows from them. A count that could not be read travels as an empty optional, is shown as
 * kUnreadCountText and makes its sum unread too. The rows point at records owned elsewhere, so a
 * view is usable only while those records exist.
 */
#include "browser/ContentsViews.h"

#include <exception>
#include <iterator>
#include <optional>

#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"

namespace {

// Entry i belongs to kListedKinds[i], because AddKindCounts walks both with one index. Reordering
// one list alone would put counts under the wrong labels; a missing entry fails to compile, as the
// parameter type fixes the array size.
const char* const kDatabaseCountLabels[] = {"AstrandTestsLabel", "WHOTestsLabel", "YMCATestsLabel", "CustomTestsLabel",
                                            "ManualTestsLabel",  "PWCTestsLabel", "RampTestsLabel"};
const char* const kGroupCountLabels[] = {"GAstrandTestsLabel", "GWHOTestsLabel", "GYMCATestsLabel", "GCustomTestsLabel",
                                         "GManualTestsLabel",  "GPWCTestsLabel", "GRampTestsLabel"};

// The Show radio group holds All and one item per listed kind.
static_assert(std::tuple_size_v<decltype(ContentsView::radioItems)::value_type> == std::size(kListedKinds) + 1,
              "ContentsView::radioItems must hold an item per listed kind");

// The order is that of columns 0 to 3 in CellText for group and person rows.
std::array<std::string, 4> StandardHeaders() {
    const TextCtrl& t = TextCtrl::Instance();
    return {t.GetText("MainBrowserForm", "_IDS_NAME"), t.GetText("MainBrowserForm", "_IDS_OWNER"),
            t.GetText("MainBrowserForm", "_IDS_TYPE"), t.GetText("MainBrowserForm", "_IDS_CREATED")};
}

// Folder captions and radio items join fixed and translated texts; a translated text is never a format.
std::string FolderText(TestKind kind) {
    const TextCtrl& t = TextCtrl::Instance();
    const std::string tests = t.GetText("MainBrowserForm", "_Tests");
    switch (kind) {
        case TestKind::Astrand: return "Astrand " + tests;
        case TestKind::WHO: return "WHO " + tests;
        case TestKind::YMCA: return "YMCA " + tests;
        case TestKind::Custom: return t.GetText("MainBrowserForm", "_CustomProtocol") + " " + tests;
        case TestKind::Manual: return t.GetText("MainBrowserForm", "_ManualProtocol") + " " + tests;
        case TestKind::PWC: return "PWC " + tests;
        case TestKind::Incremental:
        case TestKind::Anaerobic: break;  // the anaerobic tests have no folder of their own
    }
    // Incremental tests leave the switch by break and get their caption here.
    return t.GetText("MainBrowserForm", "_Incrementals") + " " + tests;
}

std::string PersonRadioText(TestKind kind) {
    const TextCtrl& t = TextCtrl::Instance();
    switch (kind) {
        case TestKind::Astrand: return "Astrand";
        case TestKind::WHO: return "WHO";
        case TestKind::YMCA: return "YMCA";
        case TestKind::Custom: return t.GetText("MainBrowserForm", "_Custom");
        case TestKind::Manual: return t.GetText("MainBrowserForm", "_Manuals");
        case TestKind::PWC: return "PWC";
        case TestKind::Incremental:
        case TestKind::Anaerobic: break;  // the anaerobic tests have no Show item of their own
    }
    return t.GetText("MainBrowserForm", "_Incrementals");
}

// The container words Custom and Manual differently from its folders; the other kinds share the
// folder caption.
std::string ContainerRadioText(TestKind kind) {
    const TextCtrl& t = TextCtrl::Instance();
    if (kind == TestKind::Custom)
        return t.GetText("MainBrowserForm", "_Customs") + " " + t.GetText("MainBrowserForm", "_Tests");
    if (kind == TestKind::Manual)
        return t.GetText("MainBrowserForm", "_Manuals") + " " + t.GetText("MainBrowserForm", "_Tests");
    return FolderText(kind);
}

// An empty value means the count was not read, which must not look like a real 0.
std::string CountText(const std::optional<int>& n) { return n ? std::to_string(*n) : kUnreadCountText; }

std::string Counted(const std::string& text, const std::optional<int>& n) {
    return text + " - " + CountText(n);
}

// The sum of counts, unread when one of them is.
void AddCount(std::optional<int>& sum, const std::optional<int>& n) {
    // Once unread, the sum stays unread: 3, unread, 2 gives unread, not 5.
    sum = sum && n ? std::optional<int>(*sum + *n) : std::nullopt;
}

std::string PersonName(const CIxoPerson& person) { return person.LastName + " " + person.FirstName; }

// The pointers refer to the list's own elements. A std::list keeps their addresses when others are
// added, but they dangle once the element is erased or the list is cleared.
template <class R>
std::vector<CIxoBaseTest*> Pointers(std::list<R>& tests) {
    std::vector<CIxoBaseTest*> out;
    for (R& test : tests) out.push_back(&test);
    return out;
}

// The seven per-kind counts and their sum, as the database and group panels
// show them, and the anaerobic tests' count beside them.
void AddKindCounts(ContentsView& view, CIxoBDataManager& data, CIxoGroup* group, const char* const (&labels)[std::size(kListedKinds)],
                   const char* zorqLabel, const char* sumLabel) {
    // Must be a named local that lives to the end of the function: it joins the eight counts below
    // into one read, so another program's lock is waited for once rather than for each count.
    const CaIxoDatabase::ViewRead reading(data.GetDatabase());
    std::optional<int> sum = 0;
    for (size_t i = 0; i < std::size(kListedKinds); ++i) {
        const std::optional<int> n = CountTestsOf(data, group, kListedKinds[i]);
        AddCount(sum, n);
        view.counts.emplace_back(labels[i], CountText(n));
    }
    // Left out of the sum on purpose of the loop above: with 2 Astrand, 3 WHO and 4 anaerobic
    // tests the total shown is 5.
    view.counts.emplace_back(zorqLabel, CountText(CountTestsOf(data, group, TestKind::Anaerobic)));
    view.counts.emplace_back(sumLabel, CountText(sum));
}

// Adds rows until one throws; what was added stays and the message is kept for the user.
template <class Fill>
void AddRows(ContentsView& view, Fill fill) {
    try {
        // The callers push a row only when it is complete, so a throw leaves no half-filled row
        // behind. Exceptions not derived from std::exception still leave the builder.
        fill();
    } catch (const std::exception& e) {
        view.error = e.what();
    }
}

// Counts characters, not bytes: UTF-8 continuation bytes have the top bits 10 and are skipped, so
// a two-byte "ä" counts once.
size_t Latin1Length(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// The database panel passes a null group, the group panel its own group. The final return is
// reached only by a value outside the enum.
std::optional<int> CountTestsOf(CIxoBDataManager& data, CIxoGroup* group, TestKind kind) {
    switch (kind) {
        case TestKind::Astrand: return data.CountAstrandTests(group);
        case TestKind::WHO: return data.CountWHOTests(group);
        case TestKind::YMCA: return data.CountYMCATests(group);
        case TestKind::Custom: return data.CountCustomTests(group);
        case TestKind::Manual: return data.CountManualTests(group);
        case TestKind::PWC: return data.CountPWCTests(group);
        case TestKind::Incremental: return data.CountRampTests(group);
        case TestKind::Anaerobic: return data.CountZorqTests(group);
    }
    return 0;
}

// The filter number is the index of the Show radio item: 0 is All, 1 is Astrand and 7 is
// Incremental, one above the kind's own number.
bool PassesShowFilter(TestKind kind, int showFilter) {
    return showFilter == 0 || showFilter == static_cast<int>(kind) + 1;
}

int TitlePointSize(const std::string& title) {
    const size_t length = Latin1Length(title);
    // The later conditions override the earlier ones: up to 16 characters give 12 points, 17 to 19
    // give 11, 20 or 21 give 10, and 22 or more give 9.
    int size = length < 17 ? 12 : 11;
    if (length >= 20) size = 10;
    if (length >= 22) size = 9;
    return size;
}

// An empty result does not say whether the person has no such tests or the list could not be read;
// PersonView asks TestsCached to tell the two apart. The pointers lead into the data manager's
// lists and are not owned by the caller.
std::vector<CIxoBaseTest*> TestsOf(CIxoBDataManager& data, CIxoPerson& person, TestKind kind) {
    switch (kind) {
        case TestKind::Astrand: return Pointers(data.GetAstrandTests(&person));
        case TestKind::WHO: return Pointers(data.GetWHOTests(&person));
        case TestKind::YMCA: return Pointers(data.GetYMCATests(&person));
        case TestKind::Custom: return Pointers(data.GetCustomTests(&person));
        case TestKind::Manual: return Pointers(data.GetManualTests(&person));
        case TestKind::PWC: return Pointers(data.GetPWCTests(&person));
        case TestKind::Incremental: return Pointers(data.GetRampTests(&person));
        case TestKind::Anaerobic: return Pointers(data.GetZorqTests(&person));
    }
    return {};
}

std::vector<std::pair<std::string, std::string>> DatabaseCounts(CIxoBDataManager& data) {
    ContentsView view;
    view.counts.emplace_back("GroupCountLabel", CountText(data.GetGroupCount()));
    view.counts.emplace_back("PersonCountLabel", CountText(data.GetPersonCount()));
    AddKindCounts(view, data, nullptr, kDatabaseCountLabels, "ZorqTestsLabel", "TestCountLabel");
    // The move is needed because a member of a local object is not moved implicitly on return;
    // without it the vector would be copied.
    return std::move(view.counts);
}

ContentsView DatabaseView(CIxoBDataManager& data, bool counts) {
    ContentsView view;
    view.kind = ContentsKind::Database;
    view.panel = ContentsView::Panel::Database;
    view.popupMenu = ContentsView::PopupMenu::Database;
    view.multiSelection = false;
    view.tools = {true, false, false, false, false, false, false, std::nullopt, true};
    view.title = TextCtrl::Instance().GetText("MainBrowserForm", "_IDS_DATABASE");
    view.titlePointSize = 12;
    view.headers = StandardHeaders();
    // Without counts the panel's list stays empty and none of the count calls are made.
    if (counts) view.counts = DatabaseCounts(data);
    AddRows(view, [&] {
        // NextGroup takes no argument, so the position of the walk is kept in the data manager.
        // Starting another walk inside this loop would disturb it.
        for (CIxoGroup* group = data.FirstGroup(); group; group = data.NextGroup()) {
            ContentsNode node;
            node.row.kind = RowKind::kGroup;
            node.row.group = group;
            // Sorting uses this stored name, while CellText shows the recycle bin under its
            // translated name.
            node.row.text = group->Name;
            view.rows.push_back(std::move(node));
        }
    });
    return view;
}

ContentsView GroupView(CIxoBDataManager& data, CIxoGroup& group) {
    ContentsView view;
    view.kind = ContentsKind::Group;
    view.panel = ContentsView::Panel::Group;
    view.popupMenu = ContentsView::PopupMenu::Group;
    view.multiSelection = false;
    // The recycle bin turns every tool off, and PersonView does the same for a person who lies in
    // it.
    if (group.IsRecycleBin())
        view.tools = {false, false, false, false, false, false, false, false, false};
    else
        view.tools = {false, true, true, false, true, true, false, true, true};
    view.shownGroup = &group;
    view.title = group.IsRecycleBin() ? TextCtrl::Instance().GetText("MainBrowserForm", "_RecycleBin") : group.Name;
    view.titlePointSize = TitlePointSize(view.title);
    view.headers = StandardHeaders();
    // The members are already in memory, so this count is never unread, unlike the test counts
    // after it.
    view.counts.emplace_back("GPersonsCountLabel", std::to_string(group.Members.size()));
    AddKindCounts(view, data, &group, kGroupCountLabels, "GZorqTestsLabel", "GTestsCountLabel");
    AddRows(view, [&] {
        for (CIxoPerson& person : group.Members) {
            ContentsNode node;
            node.row.kind = RowKind::kPerson;
            node.row.person = &person;
            // The same "last first" form that CellText shows in column 0, so sorting by name
            // follows what the user sees.
            node.row.text = PersonName(person);
            view.rows.push_back(std::move(node));
        }
    });
    return view;
}

ContentsView PersonView(CIxoBDataManager& data, CIxoPerson& person, int showFilter) {
    const TextCtrl& t = TextCtrl::Instance();
    ContentsView view;
    view.kind = ContentsKind::Person;
    view.panel = ContentsView::Panel::Person;
    view.popupMenu = ContentsView::PopupMenu::Person;
    view.multiSelection = true;
    if (person.Group && person.Group->IsRecycleBin())
        view.tools = {false, false, false, false, false, false, false, false, false};
    else
        view.tools = {false, false, false, true, true, true, false, true, true};
    view.shownPerson = &person;
    view.title = PersonName(person);
    view.titlePointSize = TitlePointSize(view.title);
    view.headers = {t.GetText("MainBrowserForm", "_IDS_NAME"), t.GetText("MainBrowserForm", "_IDS_OWNER"),
                    t.GetText("MainBrowserForm", "_IDS_PROTOCOL"), t.GetText("MainBrowserForm", "_IDS_SUPERVISOR")};
    std::array<std::string, 8> radio;
    std::optional<int> sum = 0;
    // Spans the loop below, so the seven test lists are read as one view.
    const CaIxoDatabase::ViewRead reading(data.GetDatabase());
    AddRows(view, [&] {
        for (size_t i = 0; i < std::size(kListedKinds); ++i) {
            const TestKind kind = kListedKinds[i];
            const std::vector<CIxoBaseTest*> tests = TestsOf(data, person, kind);
            const int n = static_cast<int>(tests.size());
            // Asked after TestsOf, the call that fetches the list. False turns the radio item and
            // the All sum into unread instead of a misleading 0.
            const bool read = data.TestsCached(kind, person);
            AddCount(sum, read ? std::optional<int>(n) : std::nullopt);
            radio[i + 1] = Counted(PersonRadioText(kind), read ? std::optional<int>(n) : std::nullopt);
            // The radio text is already set at this point, so a kind without tests still has its
            // Show item and lacks only the folder.
            if (n == 0) continue;
            ContentsNode folder;
            folder.row.kind = RowKind::OfFolder(kind);
            // The caption counts all tests of the kind even when the filter hides them: with WHO
            // chosen, an Astrand folder of 5 still says 5 but has no children.
            folder.row.text = Counted(FolderText(kind), n);
            if (PassesShowFilter(kind, showFilter))
                for (CIxoBaseTest* test : tests) folder.children.push_back({RowKind::OfTest(kind), nullptr, nullptr, test, {}});
            view.rows.push_back(std::move(folder));
        }
    });
    // A throw ends the loop above early and leaves the later radio texts empty; they are filled
    // with a count of 0 so that no item is blank.
    for (size_t i = 0; i < std::size(kListedKinds); ++i)
        if (radio[i + 1].empty()) radio[i + 1] = Counted(PersonRadioText(kListedKinds[i]), 0);
    radio[0] = Counted(t.GetText("MainBrowserForm", "_AllTests"), sum);
    view.radioItems = radio;
    view.sortAfterFill = true;
    return view;
}

ContentsView ContainerView(const TestContainer& container, int showFilter) {
    const TextCtrl& t = TextCtrl::Instance();
    ContentsView view;
    view.kind = ContentsKind::Container;
    view.panel = ContentsView::Panel::Person;
    view.popupMenu = ContentsView::PopupMenu::Container;
    view.multiSelection = true;
    view.tools = {false, false, false, false, false, true, false, std::nullopt, std::nullopt};
    view.title = t.GetText("MainBrowserForm", "_IDS_CONTAINER");
    view.headers = {t.GetText("MainBrowserForm", "_IDS_CREATED"), t.GetText("MainBrowserForm", "_IDS_OWNER"),
                    t.GetText("MainBrowserForm", "_IDS_PROTOCOL_NAME"), t.GetText("MainBrowserForm", "_IDS_SUPERVISOR")};
    std::array<int, std::size(kListedKinds)> counts{};
    // All seven folders are made first, even those that stay empty, because the entries below find
    // their folder by position.
    for (TestKind kind : kListedKinds) {
        ContentsNode folder;
        folder.row.kind = RowKind::OfFolder(kind);
        view.rows.push_back(std::move(folder));
    }
    for (const TestContainer::Entry& entry : container.Entries()) {
        // The kind's number serves as index into both counts and rows, which works because
        // kListedKinds follows the TestKind order from 0. A new listed kind must keep that match.
        const int index = static_cast<int>(entry->Kind);
        // Entries of an unlisted kind or without a test are neither counted nor shown.
        if (index < 0 || index >= static_cast<int>(std::size(kListedKinds)) || !entry->Test) continue;
        // Counted before the filter is applied, so captions and radio items give full totals. A
        // test held twice counts twice.
        ++counts[index];
        if (PassesShowFilter(entry->Kind, showFilter))
            view.rows[index].children.push_back({RowKind::OfTest(entry->Kind), nullptr, nullptr, entry->Test, {}});
    }
    std::array<std::string, 8> radio;
    int sum = 0;
    for (size_t i = 0; i < std::size(kListedKinds); ++i) {
        // Captions have to wait until the entries are counted, so the folders had no text until
        // now.
        view.rows[i].row.text = Counted(FolderText(kListedKinds[i]), counts[i]);
        radio[i + 1] = Counted(ContainerRadioText(kListedKinds[i]), counts[i]);
        sum += counts[i];
    }
    radio[0] = Counted(t.GetText("MainBrowserForm", "_AllTests"), sum);
    view.radioItems = radio;
    view.sortAfterFill = true;
    return view;
}

ContentsView RecycleBinView(CIxoBDataManager& data) {
    ContentsView view;
    // Bin rows thus sort like database rows, by text or creation time, while their own row kind
    // gives them the bin's cells and picture.
    view.kind = ContentsKind::Database;
    view.recycleBin = true;
    view.setsShown = false;
    view.title = TextCtrl::Instance().GetText("MainBrowserForm", "_RecycleBin");
    view.headers = StandardHeaders();
    // Without a recycle-bin group the view keeps its title and headers and simply has no rows.
    if (CIxoGroup* bin = data.GetRecycleBinGroup())
        for (CIxoPerson& person : bin->Members) {
            ContentsNode node;
            node.row.kind = RowKind::kBinPerson;
            node.row.person = &person;
            // First name before last name, unlike PersonName; CellText shows this text unchanged
            // in column 0.
            node.row.text = person.FirstName + " " + person.LastName;
            view.rows.push_back(std::move(node));
        }
    return view;
}
