// The result table the window shows and the export tables built from it:
// golden tables of a fixed two-bout test, byte for byte, and the cells that
// change with units, protocol, magnets and bouts without results.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqResultTable.h"
#include "anaerobic/analysis/ZorqStoredTestSupport.h"
#include "anaerobic/export/ZorqBoutExportTables.h"
#include "base/FileNameText.h"
#include "base/FormatSettings.h"
#include "base/Paths.h"
#include "config/TextCtrl.h"
#include "support/TempDir.h"
#include "support/TextLines.h"

using namespace zorq_test;

namespace {

// Empty parts are kept, so a separator at the end yields one more, empty part: "a\tb\t" gives "a",
// "b" and "". The column counts below rest on this. An empty text gives a single empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// Turns a table into rows of cells, with the heading line as row 0. Empty lines are dropped, so
// the line feed that ends the last line adds no row and row counts are counts of written lines.
std::vector<std::vector<std::string>> Cells(const std::string& table) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& line : Split(table, '\n'))
        if (!line.empty()) rows.push_back(Split(line, '\t'));
    return rows;
}

// Binary mode keeps line endings and bytes above 0x7F as they are, which a comparison byte for
// byte needs. A file that can't be opened reads as an empty text, so the golden comparison then
// fails against any table that has content.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Loads the English texts the tables take their headings and words from, and holds the settings
// that the export asks for through a callback. A failed load in SetUp is fatal, so the test body
// isn't run with empty texts.
class ZorqBoutExportTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        settings.SeatHeight = 5;
        settings.StartFoot = 0;
    }

    // Builds both tables from a stored test, as the program would for the units given. The
    // analysis and the result table are locals that end with this call, so the returned tables
    // must own their texts. The stored test is passed by reference and isn't copied here, so
    // changes a test makes beforehand show up in the export.
    ZorqExportTables Export(ZorqStoredTest& stored, bool metric = true, bool withSettings = true) {
        CIxoTesvalZorqAnalysis analysis(&stored.Test);
        ZorqResultTable results(analysis, stored.Test.PersonWeight);
        return BuildZorqExportTables(stored, analysis, results, metric,
                                     [&]() -> std::optional<CIxoTesvalZorqTestSettings> {
                                         // Counted before the early return, so a read that finds
                                         // no settings counts too.
                                         ++settingsReads;
                                         if (!withSettings) return std::nullopt;
                                         return settings;
                                     });
    }

    // Compares with the golden file; a difference leaves the table beside the
    // test program for a look by hand.
    void ExpectGolden(const std::string& actual, const std::string& name) {
        // Golden files come from the source tree, while the table that differs goes to the working
        // directory, so a failing run can't overwrite what it is compared with.
        const std::string expected = ReadFile(SourceDir() + "/test/anaerobic/export/golden/" + name);
        if (actual != expected) {
            // Written in binary like the reading side, so the two files can be compared byte for
            // byte. The temporary stream is closed at the end of this statement, before the
            // failure names the file.
            std::ofstream(name + ".actual", std::ios::binary) << actual;
            // A failure that doesn't end the test, so a difference in the compact table still lets
            // the extended one be compared in the same run.
            ADD_FAILURE() << name << " differs; the table is in "
                          << std::filesystem::absolute(name + ".actual");
        }
    }

    InertiaGuard inertia;
    CIxoTesvalZorqTestSettings settings;
    // Googletest makes a new fixture for each test, so the count starts at zero without a reset.
    int settingsReads = 0;
};

}  // namespace

TEST_F(ZorqBoutExportTablesTest, TablesOfATwoBoutTestMatchTheGoldenFiles) {
    // The inertia is a global that the export prints among the test's cells ("0,91" in column 10),
    // so it has to be set before the tables are built or they won't match the golden files.
    FlywheelInertia = 0.91f;
    auto stored = TwoBoutTest();
    const ZorqExportTables tables = Export(*stored);
    ExpectGolden(tables.Compact, "bouts-compact.xls");
    ExpectGolden(tables.Extended, "bouts-extended.xls");
    EXPECT_EQ(settingsReads, 2);  // read anew for each bout
}

TEST_F(ZorqBoutExportTablesTest, LinesKeepTheirColumnsAndTheirEndings) {
    auto stored = TwoBoutTest();
    const ZorqExportTables tables = Export(*stored);
    const auto compact = Cells(tables.Compact);
    ASSERT_EQ(compact.size(), 3u);
    EXPECT_EQ(compact[0].size(), 37u);  // the heading line ends without a tab
    EXPECT_EQ(compact[0].back(), "Work Done [J]");
    EXPECT_EQ(compact[1].size(), 38u);  // bout lines end with a tab before the line feed
    EXPECT_EQ(compact[1].back(), "");
    EXPECT_EQ(compact[1][18], "1");
    EXPECT_EQ(compact[2][18], "2");
    EXPECT_EQ(compact[1][3], "15.6.2012");
    EXPECT_EQ(compact[2][4], "10:21:30");

    // The bout's own line leaves the split time empty; only the lines of its seconds fill it.
    const auto extended = Cells(tables.Extended);
    EXPECT_EQ(extended[0].size(), 38u);
    EXPECT_EQ(extended[0][19], "Split Time");
    EXPECT_EQ(extended[1].size(), 39u);
    EXPECT_EQ(extended[1][19], "");
    // Ten seconds of each bout follow its line: A1-A14, four empty index
    // cells, the bout, the split time, an empty brake weight and the power.
    ASSERT_EQ(extended.size(), 1u + 2 * 11u);
    // Row 0 is the heading, row 1 the first bout and rows 2 to 11 its ten seconds, so row 6 is the
    // fifth second. The second bout's line follows at row 12.
    const auto& fifth = extended[6];
    // 14 person and test cells, 4 empty ones, then bout, split time, brake weight and power make
    // 22. The last cell holds the power, so these lines, unlike the bout lines, don't end with a
    // tab.
    ASSERT_EQ(fifth.size(), 22u);
    for (int c = 14; c < 18; ++c) EXPECT_EQ(fifth[c], "") << c;
    EXPECT_EQ(fifth[18], "1");
    // The split time is written with a decimal point, while the other decimal cells have a comma.
    EXPECT_EQ(fifth[19], "10.5");
    EXPECT_EQ(fifth[20], "");
    EXPECT_NE(fifth[21], "");
    EXPECT_EQ(extended[12][18], "2");
}

// Each case changes one condition and names only the cells that depend on it. They are checked on
// every line below the heading, since the lines of the seconds repeat the person and test cells of
// their bout.
TEST_F(ZorqBoutExportTablesTest, PersonAndTestCellsFollowUnitsProtocolAndMagnets) {
    struct Case {
        const char* what;
        bool metric;
        bool protocol;
        int samplingMagnets;
        bool withSettings;
        std::vector<std::pair<int, std::string>> cells;  // column (0-based) -> text
    };
    // Imperial values by example: 172 cm is 67.7 inches, rounded to 68, hence 5' 8"; 81 kg times
    // 2.2026 is 178.4. In the magnet cases the old values 1 and 6 must print the same two cells as
    // 2692 and 449. Without a settings row the cells 8 and 9 are empty, but the inertia in cell 10
    // stays, as it doesn't come from the settings.
    const Case cases[] = {
        {"metric",
         true,
         true,
         2692,
         true,
         {{6, "172"}, {7, "81,0"}, {8, "5"}, {9, "Left"}, {11, "1"}, {12, "0,2692"}}},
        {"imperial", false, true, 2692, true, {{6, "5' 8\""}, {7, "178,4"}}},
        {"no protocol", true, false, 2692, true, {{1, "Anaerobic"}, {2, "Club"}}},
        {"old one magnet", true, true, 1, true, {{11, "1"}, {12, "0,2692"}}},
        {"old six magnets", true, true, 6, true, {{11, "6"}, {12, "0,0449"}}},
        {"six magnets", true, true, 449, true, {{11, "6"}, {12, "0,0449"}}},
        {"no settings row", true, true, 2692, false, {{8, ""}, {9, ""}, {10, "0,91"}}},
    };
    for (const auto& c : cases) {
        // A new test for each case, because the lines below overwrite its protocol and magnets and
        // would otherwise carry over into the next case.
        auto stored = TwoBoutTest();
        FlywheelInertia = 0.91f;
        if (!c.protocol) stored->Test.Protocol = nullptr;
        stored->Test.SamplingMagnets = c.samplingMagnets;
        const auto extended = Cells(Export(*stored, c.metric, c.withSettings).Extended);
        // Starts at 1 to pass over the heading. The highest column in the cases is 12, and even
        // the short lines of the seconds have 22 cells, so the index stays in range.
        for (size_t line = 1; line < extended.size(); ++line)
            for (const auto& [column, text] : c.cells)
                EXPECT_EQ(extended[line][static_cast<size_t>(column)], text) << c.what << " line " << line;
    }
}

// Columns 14 to 17 compare bouts with each other, which needs at least two. With a single bout,
// column 15 holds the power drop within that bout instead of the fatigue index of the peak powers.
TEST_F(ZorqBoutExportTablesTest, FatigueIndicesOrTheOneBoutsDrop) {
    auto two = TwoBoutTest();
    {
        CIxoTesvalZorqAnalysis analysis(&two->Test);
        const auto line = Cells(Export(*two).Compact)[1];
        EXPECT_EQ(line[14], Format::PrecisionFixed(analysis.GetWorkFatigueIndex(), 4, 1));
        EXPECT_EQ(line[15], Format::PrecisionFixed(analysis.GetPeakPowerFatigueIndex(), 4, 1));
        EXPECT_EQ(line[16], Format::PrecisionFixed(analysis.GetWorkDecrement(), 4, 1));
        EXPECT_EQ(line[17], Format::PrecisionFixed(analysis.GetPeakPowerDecrement(), 4, 1));
        // Without this the comparisons above could pass with zeros on both sides.
        EXPECT_NE(line[14], "0,0");
    }
    // Works on a copy, so that the bouts of the stored test are still there to pick from after the
    // copy's are cleared. Person and test data stay the same, and only the number of bouts
    // differs.
    CIxoTesvalZorqTest one = two->Test;
    one.ClearBouts();
    one.AddBout(two->Test.Bouts()[1]);
    // Has to come before the analysis below is made, which reads the test through a pointer.
    two->Test = one;
    CIxoTesvalZorqAnalysis analysis(&two->Test);
    const auto line = Cells(Export(*two).Compact)[1];
    EXPECT_NE(line[15], "0,0");
    EXPECT_EQ(line[15], Format::PrecisionFixed(analysis.GetFirstBoutPowerDropPercent(), 4, 1));
}

TEST_F(ZorqBoutExportTablesTest, ABoutWithoutResultsKeepsItsNumberAndBrakeWeightOnly) {
    auto stored = TwoBoutTest();
    CIxoTesvalZorqTest test = stored->Test;
    test.ClearBouts();
    test.AddBout(stored->Test.Bouts()[0]);
    // Brake weight 6.5 and a pulse list that ends at its -1, with no pulse after it to calculate
    // from. It is put between two good bouts to show that the numbering and the order of the
    // others are kept.
    test.AddBout(MakeBout(6.5, {1000, 2000, -1}, 10));
    test.AddBout(stored->Test.Bouts()[1]);
    stored->Test = test;
    CIxoTesvalZorqAnalysis analysis(&stored->Test);
    ZorqResultTable results(analysis, stored->Test.PersonWeight);

    // Fatal on a mismatch, because the checks below index the rows directly.
    ASSERT_EQ(results.RowCount(), 3);
    EXPECT_FALSE(results.IsAnalysed(1));
    EXPECT_EQ(results.Cell(1, 0), "2");
    EXPECT_EQ(results.Cell(1, 1), "6,50");
    for (int c = 2; c < ZorqResultTable::kColumns; ++c) EXPECT_EQ(results.Cell(1, c), "") << c;
    // Left out of the extremes: its brake weight is the lowest but not marked.
    EXPECT_EQ(results.MarkOf(1, 1), ZorqResultTable::Mark::None);
    // With row 1 left out, the highest and the lowest brake weight are found between rows 0 and 2.
    EXPECT_EQ(results.MarkOf(0, 1), ZorqResultTable::Mark::Highest);
    EXPECT_EQ(results.MarkOf(2, 1), ZorqResultTable::Mark::Lowest);

    const auto extended = Cells(Export(*stored).Extended);
    // Bout 1 and its ten seconds, bout 2 alone, bout 3 and its ten seconds.
    ASSERT_EQ(extended.size(), 1u + 11 + 1 + 11);
    // Heading at row 0, bout 1 at row 1 and its seconds at rows 2 to 11, so bout 2 is row 12. It
    // has no lines of seconds, and bout 3 follows directly at row 13. Column 20 is the brake
    // weight, moved on by the split time at 19.
    EXPECT_EQ(extended[12][18], "2");
    EXPECT_EQ(extended[12][20], "6,50");
    EXPECT_EQ(extended[12][21], "");
    EXPECT_EQ(extended[13][18], "3");
}

TEST_F(ZorqBoutExportTablesTest, ResultCellsAreMarkedAsTheTextsShownCompare) {
    auto stored = TwoBoutTest();
    // A third bout as the first: equal peak powers share the highest mark.
    CIxoTesvalZorqTest test = stored->Test;
    // Rows 0 and 2 now show the same texts, with the slower bout between them in row 1.
    test.AddBout(stored->Test.Bouts()[0]);
    stored->Test = test;
    CIxoTesvalZorqAnalysis analysis(&stored->Test);
    ZorqResultTable results(analysis, stored->Test.PersonWeight);
    for (int c : {2, 8}) {
        EXPECT_EQ(results.MarkOf(0, c), ZorqResultTable::Mark::Highest) << c;
        EXPECT_EQ(results.MarkOf(2, c), ZorqResultTable::Mark::Highest) << c;
        EXPECT_EQ(results.MarkOf(1, c), ZorqResultTable::Mark::Lowest) << c;
    }
    // The slowing bout loses power fastest; three decimals are compared too.
    EXPECT_EQ(results.MarkOf(1, 12), ZorqResultTable::Mark::Highest);
    // A tie is shared at the lower end just as at the upper one.
    EXPECT_EQ(results.MarkOf(0, 12), ZorqResultTable::Mark::Lowest);
    EXPECT_EQ(results.MarkOf(2, 12), ZorqResultTable::Mark::Lowest);
    EXPECT_EQ(results.MarkOf(0, 0), ZorqResultTable::Mark::None);  // the bout number is never marked

    // One bout: nothing is marked.
    CIxoTesvalZorqTest one;
    one.SamplingMagnets = 2692;
    one.AddBout(stored->Test.Bouts()[0]);
    CIxoTesvalZorqAnalysis single(&one);
    // With one row the same cell would be both highest and lowest, so a mark would say nothing.
    ZorqResultTable oneRow(single, 0);
    for (int c = 0; c < ZorqResultTable::kColumns; ++c)
        EXPECT_EQ(oneRow.MarkOf(0, c), ZorqResultTable::Mark::None);

    // Without a body weight the per-kilogram columns show a dash and no mark;
    // the others are as they were.
    stored->Test.PersonWeight = 0;
    // The weight reaches the table as an argument of its own, so the same analysis can serve again
    // and any difference from the first table comes from the weight alone.
    ZorqResultTable unweighed(analysis, stored->Test.PersonWeight);
    for (int row = 0; row < 3; ++row) {
        // The columns that divide by the body weight. With a weight of 0 there is no quotient to
        // show or to compare.
        for (int c : {3, 6, 8, 10, 12}) {
            EXPECT_EQ(unweighed.Cell(row, c), "\u2013") << c;
            EXPECT_EQ(unweighed.MarkOf(row, c), ZorqResultTable::Mark::None) << c;
        }
        for (int c : {2, 4, 5, 7, 9, 11, 13, 18})
            EXPECT_EQ(unweighed.Cell(row, c), results.Cell(row, c)) << c;
        // The loss of the weighed columns mustn't disturb the marks of the others.
        EXPECT_EQ(unweighed.MarkOf(row, 2), results.MarkOf(row, 2));
    }
}

TEST_F(ZorqBoutExportTablesTest, TablesAreWindows1252AndTheFileNameIsSafe) {
    auto stored = TwoBoutTest();
    const ZorqExportTables tables = Export(*stored);
    // In Windows-1252 the é is the single byte E9. The literal is split after it because a hex
    // escape takes in all hex digits that follow, and the next letter, "e", is one.
    EXPECT_NE(tables.Compact.find("Ren\xE9"
                                  "e Lund"),
              std::string::npos);
    // C3 A9 is the same letter in UTF-8; finding it would mean that the text was written without
    // conversion.
    EXPECT_EQ(tables.Compact.find("Ren\xC3\xA9"
                                  "e"),
              std::string::npos);

    // Unlike the tables, the file name stays in UTF-8. The dots, colons and the space of the date
    // and time become underscores.
    EXPECT_EQ(ZorqExportFileName(*stored), "Sprints - Renée Lund - 15_06_2012_10_20_30");
    stored->Test.Protocol->Name = "A/B";
    // The name holds a backslash followed by "nd", not a line feed, and then a tab. Both
    // characters become an underscore, which gives "Lu_nd_".
    stored->Person.LastName = "Lu\\nd\t";
    EXPECT_EQ(ZorqExportFileName(*stored), "A_B - Renée Lu_nd_ - 15_06_2012_10_20_30");
    stored->Test.Protocol = nullptr;
    // Twelve characters are the length of "Anaerobic - ", the name used when there is no protocol,
    // with its separator.
    EXPECT_EQ(ZorqExportFileName(*stored).substr(0, 12), "Anaerobic - ");

    // Slash, backslash and the control characters 01 and 7F are each replaced by one underscore,
    // while the bytes of é, which lie above 7F, pass unchanged. The literal is split after \x01
    // because "d" would be read as a further hex digit.
    EXPECT_EQ(FileNameSafe("a/b\\c\x01"
                           "d\x7F"
                           "é"),
              "a_b_c_d_é");
}
