/*
 * Turns a contents row into cell texts, a picture index and a sort position, chosen mainly by the
 * row's kind number. CellText checks that the record pointer for that kind is set before it hands
 * the row on, so the cell functions dereference it unchecked. SortRows orders rows through
 * CompareRows, using the column and direction held in ContentsSort; HeaderClick and AfterFill
 * change these two values without sorting anything themselves.
 */
#include "browser/ContentsCells.h"

#include <algorithm>
#include <cstdio>

#include "config/TextCtrl.h"
#include "base/DateTime.h"
#include "data/IxoGroup.h"
#include "data/IxoProtocols.h"
#include "data/IxoTests.h"

namespace {

std::string GroupName(const CIxoGroup& group) {
    return group.IsRecycleBin() ? TextCtrl::Instance().GetText("MainBrowserForm", "_RecycleBin") : group.Name;
}

std::string KindText(const ContentsRow& row) {
    switch (RowKind::TestKindOf(row.kind)) {
        case TestKind::Astrand: return "Astrand";
        case TestKind::WHO: return "WHO";
        case TestKind::YMCA: return "YMCA";
        case TestKind::Custom: {
            // The cast holds because the row's kind said Custom. A test without a protocol leaves
            // the cell empty, whereas an incremental test falls back to a translated word.
            const CIxoCustomProtocol* protocol = static_cast<const CIxoCustom*>(row.test)->Protocol;
            return protocol ? protocol->Name : std::string();
        }
        case TestKind::Manual: return "Manual";
        case TestKind::PWC: return "PWC";
        case TestKind::Incremental: {
            const CIxoRampProtocol* protocol = static_cast<const CIxoRamp*>(row.test)->Protocol;
            return protocol ? protocol->Name : TextCtrl::Instance().GetText("MainBrowserForm", "_Incremental");
        }
        case TestKind::Anaerobic: break;  // no contents row lists an anaerobic test
    }
    return "";
}

std::string GroupCell(const CIxoGroup& group, int column) {
    switch (column) {
        case 0: return GroupName(group);
        case 1: return TextCtrl::Instance().GetText("MainBrowserForm", "_Database");
        case 2: return TextCtrl::Instance().GetText("MainBrowserForm", "_Group");
        default: return CreatedText(group.Created);
    }
}

std::string PersonCell(const ContentsRow& row, int column) {
    const CIxoPerson& person = *row.person;
    switch (column) {
        case 0: return person.LastName + " " + person.FirstName;
        case 1: return person.Group ? GroupName(*person.Group) : std::string();
        case 2: return TextCtrl::Instance().GetText("MainBrowserForm", "_Person");
        default: return CreatedText(person.Created);
    }
}

std::string TestCell(const ContentsRow& row, int column) {
    const CIxoBaseTest& test = *row.test;
    switch (column) {
        case 0: return CreatedText(test.Created);
        case 1: return test.Person ? test.Person->LastName + " " + test.Person->FirstName : std::string();
        case 2: return KindText(row);
        default: return test.Supervisor;
    }
}

// The recycle-bin view marks its rows with fixed words of the family's shared data.
std::string BinPersonCell(const ContentsRow& row, int column) {
    switch (column) {
        case 0: return row.text;
        case 1: return "[Roskakori]";
        case 2: return "Poistettu";
        default: return CreatedText(row.person->Created, true);
    }
}

// A row carries one record, so the first pointer set decides; folders carry none and give 0.
double CreatedOf(const ContentsRow& row) {
    if (row.test) return row.test->Created;
    if (row.person) return row.person->Created;
    if (row.group) return row.group->Created;
    return 0;
}

// Gives a sign, not a difference: times 0.25 apart would look equal if their difference were cut
// to an int.
int CompareNumbers(double a, double b) { return a < b ? -1 : (b < a ? 1 : 0); }

bool IsFolder(const ContentsRow& row) { return row.kind >= RowKind::kFirstFolder && row.kind <= RowKind::kLastFolder; }

// Bytes of multi-byte UTF-8 characters pass unchanged, so accented letters keep their case when
// compared.
char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string CreatedText(double created, bool oneBlank) {
    // Decoded as every other window decodes a time (to the millisecond, then
    // cut to the second), so a test shows one second wherever it is named.
    const DateTime::Date d = DateTime::DecodeDate(created);
    const DateTime::Time t = DateTime::DecodeTime(created);
    char text[40];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d%s%02d:%02d:%02d", d.day, d.month, d.year, oneBlank ? " " : "  ",
                  t.hour, t.minute, t.second);
    return text;
}

// Columns outside 0 to 3 stop here, which is why the default branch of the cell functions can
// stand for column 3.
std::string CellText(const ContentsRow& row, int column) {
    if (column < 0 || column > 3) return {};
    if (row.kind == RowKind::kGroup && row.group) return GroupCell(*row.group, column);
    if (row.kind == RowKind::kPerson && row.person) return PersonCell(row, column);
    if (RowKind::IsTest(row.kind) && row.test) return TestCell(row, column);
    if (row.kind == RowKind::kBinPerson && row.person) return BinPersonCell(row, column);
    if (IsFolder(row) && column == 0) return row.text;
    return {};
}

int IconIndex(const ContentsRow& row, int column) {
    if (column != 0) return -1;
    if (row.kind == RowKind::kGroup)
        return row.group && row.group->IsRecycleBin() ? ContentsIcon::kRecycleBin : ContentsIcon::kGroup;
    if (row.kind == RowKind::kPerson)
        return row.person && row.person->Sex == "M" ? ContentsIcon::kMale : ContentsIcon::kFemale;
    // Test kinds 2 to 8 become pictures 3 to 9. Below, folder kinds 10 to 16 become the same 3 to
    // 9, and the bin's person kind 20 becomes 13.
    if (RowKind::IsTest(row.kind)) return row.kind + 1;
    if (row.kind >= RowKind::kFirstFolder) return row.kind - 7;
    return -1;
}

bool IsHighlighted(const ContentsRow& row) { return row.kind >= RowKind::kFirstFolder; }

int CompareTextNoCase(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Unsigned bytes make characters beyond ASCII sort after the letters whether or not char
        // is signed.
        const auto x = static_cast<unsigned char>(Fold(a[i])), y = static_cast<unsigned char>(Fold(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // With equal beginnings the shorter text comes first: "Ann" before "anna".
    return CompareNumbers(static_cast<double>(a.size()), static_cast<double>(b.size()));
}

int CompareRows(ContentsKind kind, const ContentsRow& a, const ContentsRow& b, int column) {
    const bool testViews = kind == ContentsKind::Person || kind == ContentsKind::Container;
    // Calling two folders equal lets the stable sort leave them in the order they were added.
    if (testViews && IsFolder(a) && IsFolder(b)) return 0;
    int result = 0;
    if (column == 0)
        result = testViews ? CompareNumbers(CreatedOf(a), CreatedOf(b)) : CompareTextNoCase(a.text, b.text);
    else if (column == 3)
        result = testViews ? CompareTextNoCase(a.test ? a.test->Supervisor : "", b.test ? b.test->Supervisor : "")
                           : CompareNumbers(CreatedOf(a), CreatedOf(b));
    // Columns 1 and 2 reach this with 0 and sort by the row text, which also breaks ties in the
    // other columns.
    return result != 0 ? result : CompareTextNoCase(a.text, b.text);
}

void ContentsSort::HeaderClick(int clicked, ContentsKind kind) {
    if (clicked == column) {
        descending = !descending;
        return;
    }
    column = clicked;
    // The person and container views skip this, so there a new column keeps the direction of the
    // last one.
    if (kind == ContentsKind::Database || kind == ContentsKind::Group) descending = false;
}

void ContentsSort::AfterFill(ContentsKind kind) {
    descending = false;
    // If column 0 was already the sort column, this click flips it to descending and the newest
    // tests come first; coming from another column it stays ascending.
    HeaderClick(0, kind);
}

void SortRows(std::vector<ContentsNode>& rows, ContentsKind kind, const ContentsSort& sort) {
    const auto before = [&](const ContentsRow& a, const ContentsRow& b) {
        const int c = CompareRows(kind, a, b, sort.column);
        // Descending swaps the test instead of reversing the result, so equal rows keep their
        // order both ways. The comparisons must stay strict, as std::stable_sort requires.
        return sort.descending ? c > 0 : c < 0;
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const ContentsNode& a, const ContentsNode& b) { return before(a.row, b.row); });
    if (kind == ContentsKind::Person || kind == ContentsKind::Container)
        for (ContentsNode& node : rows) std::stable_sort(node.children.begin(), node.children.end(), before);
}

ToolButtonStates SelectionToolStates(const ContentsRow& first) {
    ToolButtonStates states;
    // Groups, persons and tests all have kinds below 10; folders and the recycle-bin view's rows
    // lie above and cannot be removed.
    states.remove = first.kind < RowKind::kFirstFolder;
    states.analyse = RowKind::IsTest(first.kind);
    return states;
}
