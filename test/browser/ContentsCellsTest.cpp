/*
 * Checks the text, icon, highlighting, sort order and toolbar state that rows of the contents list
 * yield. Rows are built by hand or taken from PersonView, then passed to CellText, IconIndex,
 * CompareRows, SortRows or SelectionToolStates, which find the records through the pointers in the
 * row. The records come from the fixture, whose person eva belongs to the group Club. One test
 * needs no fixture and compares the ways a creation time is written out.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BrowserDataFixture.h"
#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "browser/ContentsCells.h"
#include "browser/ContentsViews.h"
#include "compare/ComparisonReports.h"
#include "compare/ComparisonView.h"

namespace {

class ContentsCells : public BrowserDataFixture {};

// The group, the person and the text stay empty, so whatever a cell shows must be reached through
// the test itself.
ContentsRow TestRow(TestKind kind, CIxoBaseTest* test) { return {RowKind::OfTest(kind), nullptr, nullptr, test, {}}; }

TEST_F(ContentsCells, ATestRowShowsItsTimePersonKindAndSupervisor) {
    CIxoAstrand* test = AddAstrand(eva, At(14, 5, 9), "Dr Who");
    const ContentsRow row = TestRow(TestKind::Astrand, test);
    EXPECT_EQ(CellText(row, 0), "01.03.2024  14:05:09");
    EXPECT_EQ(CellText(row, 1), "Lund Eva");
    EXPECT_EQ(CellText(row, 2), "Astrand");
    EXPECT_EQ(CellText(row, 3), "Dr Who");
    EXPECT_EQ(IconIndex(row, 0), 3);
    // Only the first column carries an icon here; -1 means none.
    EXPECT_EQ(IconIndex(row, 1), -1);
}

// The list, the analysis window (its date field and title), the comparison's
// grid and its report name a test by one second, whatever its milliseconds.
TEST(CreatedTexts, ATestShowsOneSecondInTheListAndInEveryWindowThatNamesIt) {
    const double day = DateTime::EncodeDate(2024, 3, 1);
    // Times are day numbers with the time of day as a fraction, so milliseconds are added as parts
    // of the 86400000 in a day. They may be fractional, which the cases below need to get close to
    // a second's edge.
    const auto at = [&](int hour, int minute, int second, double ms) {
        return day + DateTime::EncodeTime(hour, minute, second) + ms / 86400000.0;
    };
    // The first three cases must cut to the second: 11.862 s stays 11 and does not round to 12.
    // The last two differ by 0.6 ms past 999: 12:59:59 moves on to 13:00:00, but 23:59:59 stays,
    // so the text never slips to midnight of a day it does not name.
    struct Case {
        double created;
        const char* list;
    } cases[] = {
        {at(1, 45, 11, 862), "01.03.2024  01:45:11"},
        {at(1, 45, 11, 499.4), "01.03.2024  01:45:11"},
        {at(1, 45, 11, 999.4), "01.03.2024  01:45:11"},
        // Within half a millisecond of the next second it is that second, minute and hour everywhere.
        {at(12, 59, 59, 999.6), "01.03.2024  13:00:00"},
        {at(23, 59, 59, 999.6), "01.03.2024  23:59:59"},
    };
    // The time of day after the last blank, with a leading zero of the hour or not.
    const auto clock = [](const std::string& text) {
        // A time of seven characters such as "1:45:11" lacks the hour's leading zero and becomes
        // "01:45:11", so formats with H and HH compare equal.
        const std::string time = text.substr(text.rfind(' ') + 1);
        return time.size() == 7 ? "0" + time : time;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(CreatedText(c.created), c.list);
        const std::string listed = clock(c.list);
        EXPECT_EQ(clock(Format::DateTimeWith(c.created, "d.M.yyyy  H:mm:ss")), listed);  // the analysis window
        EXPECT_EQ(clock(comparison_view::GridDate(c.created)), listed);
        // The date fills positions 0 to 9 and the list's two blanks sit at 10 and 11; the report
        // has one blank there, as in "01.03.2024 01:45:11".
        EXPECT_EQ(comparison_report::RowDate(c.created), std::string(c.list).replace(10, 2, " "));
    }
}

TEST_F(ContentsCells, TestsWithoutProtocolNameTheirKindOrNothing) {
    EXPECT_EQ(CellText(TestRow(TestKind::Incremental, AddRamp(eva, At(9))), 2), T("_Incremental"));
    EXPECT_EQ(CellText(TestRow(TestKind::Custom, AddCustom(eva, At(9))), 2), "");
    CIxoCustomProtocol protocol;
    protocol.Name = "Stairs";
    CIxoCustom* custom = AddCustom(eva, At(10));
    custom->Protocol = &protocol;
    EXPECT_EQ(CellText(TestRow(TestKind::Custom, custom), 2), "Stairs");
}

TEST_F(ContentsCells, RecycleBinRowsCarryTheSharedMarkersAndOneBlank) {
    eva->Created = At(8, 30);
    // The first cell is the row's own text, while the date in the last column is read from the
    // person. The markers are expected as fixed words, not looked up with T().
    const ContentsRow row{RowKind::kBinPerson, nullptr, eva, nullptr, "Eva Lund"};
    EXPECT_EQ(CellText(row, 0), "Eva Lund");
    EXPECT_EQ(CellText(row, 1), "[Roskakori]");
    EXPECT_EQ(CellText(row, 2), "Poistettu");
    EXPECT_EQ(CellText(row, 3), "01.03.2024 08:30:00");
    EXPECT_EQ(IconIndex(row, 0), 13);
    EXPECT_TRUE(IsHighlighted(row));
}

TEST_F(ContentsCells, GroupAndPersonRows) {
    eva->Sex = "M";
    const ContentsRow person{RowKind::kPerson, nullptr, eva, nullptr, "Lund Eva"};
    EXPECT_EQ(CellText(person, 1), "Club");
    EXPECT_EQ(CellText(person, 2), T("_Person"));
    EXPECT_EQ(IconIndex(person, 0), 2);
    // The row only points to the person, so the changed value shows in the icon without building
    // the row again.
    eva->Sex = "F";
    EXPECT_EQ(IconIndex(person, 0), 1);

    CIxoGroup* bin = m->GetRecycleBinGroup();
    const ContentsRow binRow{RowKind::kGroup, bin, nullptr, nullptr, bin->Name};
    EXPECT_EQ(CellText(binRow, 0), T("_RecycleBin"));
    EXPECT_EQ(CellText(binRow, 1), T("_Database"));
    EXPECT_EQ(IconIndex(binRow, 0), 11);
    // It sorts by its stored name "[RecycleBin]", which comes after "Sauna", not by what it shows.
    const ContentsRow sauna{RowKind::kGroup, AddGroup("Sauna"), nullptr, nullptr, "Sauna"};
    // Guards the premise: the shown text sorts before "Sauna", so the opposite result below can
    // only come from the stored name. By character code '[' (91) follows 'S' (83) but precedes 's'
    // (115), so the order also depends on folding to upper case.
    ASSERT_LT(CompareTextNoCase(T("_RecycleBin"), "Sauna"), 0);
    EXPECT_GT(CompareRows(ContentsKind::Database, binRow, sauna, 0), 0);
    EXPECT_LT(CompareRows(ContentsKind::Database, sauna, binRow, 0), 0);
}

TEST_F(ContentsCells, ThePersonViewsSortSequence) {
    // One object lives through all the steps, and each expectation depends on the clicks and fills
    // before it, so the calls cannot be reordered.
    ContentsSort sort;
    sort.AfterFill(ContentsKind::Person);
    EXPECT_EQ(sort.column, 0);
    EXPECT_TRUE(sort.descending);  // the first person view: newest first
    sort.HeaderClick(3, ContentsKind::Person);
    sort.AfterFill(ContentsKind::Person);
    EXPECT_FALSE(sort.descending);  // after the user sorted by column 3: oldest first
    sort.AfterFill(ContentsKind::Person);
    EXPECT_TRUE(sort.descending);

    // Column 2 is new here, since the person view was last sorted by column 0 or 3; the second
    // click on the same column turns the direction round.
    sort.HeaderClick(2, ContentsKind::Group);
    EXPECT_FALSE(sort.descending);  // a new column starts ascending in the database and group views
    sort.HeaderClick(2, ContentsKind::Group);
    EXPECT_TRUE(sort.descending);
}

TEST_F(ContentsCells, SortingTestsByTimeKeepsFoldersAndByOtherColumnsKeepsRows) {
    // Added as 9, 11, 10, so neither the order of adding nor its reverse passes for a sorted
    // result. The WHO test only provides a second folder, whose place can then be checked.
    AddAstrand(eva, At(9));
    AddAstrand(eva, At(11));
    AddAstrand(eva, At(10));
    AddWHO(eva, At(8));
    std::vector<ContentsNode> rows = PersonView(*m, *eva, 0).rows;
    const auto times = [&](size_t folder) {
        std::vector<std::string> out;
        // Cuts off the ten characters of the date and the two blanks, leaving "11:00:00".
        for (const ContentsRow& r : rows[folder].children) out.push_back(CellText(r, 0).substr(12));
        return out;
    };
    SortRows(rows, ContentsKind::Person, {0, true});
    EXPECT_EQ(rows[0].row.kind, 10);
    EXPECT_EQ(times(0), (std::vector<std::string>{"11:00:00", "10:00:00", "09:00:00"}));
    // All tests in the folder share the person and the kind, so these columns only produce ties.
    // Ties must keep the earlier order in both directions; a descending sort that simply reversed
    // the list would fail.
    for (int column : {1, 2}) {
        for (bool descending : {false, true}) {
            SortRows(rows, ContentsKind::Person, {column, descending});
            EXPECT_EQ(times(0), (std::vector<std::string>{"11:00:00", "10:00:00", "09:00:00"}));
            EXPECT_EQ(rows[1].row.kind, 11);
        }
    }
}

TEST_F(ContentsCells, EqualTimesCompareAsAnOrdering) {
    std::vector<ContentsRow> rows;
    // Three tests share one time, and "b" and "B" also tie when case is ignored, which drives the
    // comparison into its last criteria.
    for (const char* supervisor : {"b", "a", "B"})
        rows.push_back(TestRow(TestKind::Astrand, AddAstrand(eva, At(9), supervisor)));
    rows.push_back(TestRow(TestKind::Astrand, AddAstrand(eva, At(8), "c")));
    for (ContentsKind kind : {ContentsKind::Person, ContentsKind::Container})
        for (int column = 0; column < 4; ++column)
            for (const ContentsRow& a : rows) {
                EXPECT_EQ(CompareRows(kind, a, a, column), 0);
                for (const ContentsRow& b : rows) {
                    // Swapping the two rows must swap the sign, and equality must hold both ways.
                    // A sort given a comparison that breaks this has no defined result.
                    const int ab = CompareRows(kind, a, b, column), ba = CompareRows(kind, b, a, column);
                    EXPECT_EQ(ab < 0, ba > 0) << column;
                    EXPECT_EQ(ab == 0, ba == 0) << column;
                }
            }
    EXPECT_EQ(CompareTextNoCase("b", "B"), 0);
    EXPECT_LT(CompareTextNoCase("a", "B"), 0);
    EXPECT_NE(CompareTextNoCase("\xC3\xA4", "\xC3\x84"), 0);  // only a to z fold
}

TEST_F(ContentsCells, SelectingARowEnablesRemoveAndAnalyseByItsKind) {
    const auto states = [](int kind) {
        // All pointers are null, so the answer can depend on the kind alone. Both states are
        // dereferenced, so a selection has to set each of them rather than leave it unchanged.
        const ToolButtonStates s = SelectionToolStates({kind, nullptr, nullptr, nullptr, {}});
        return std::pair{*s.remove, *s.analyse};
    };
    EXPECT_EQ(states(0), std::pair(true, false));
    EXPECT_EQ(states(2), std::pair(true, true));
    EXPECT_EQ(states(8), std::pair(true, true));
    // A folder (10) and a row of the recycle bin view (20) offer neither command.
    EXPECT_EQ(states(10), std::pair(false, false));
    EXPECT_EQ(states(20), std::pair(false, false));
}

}  // namespace
