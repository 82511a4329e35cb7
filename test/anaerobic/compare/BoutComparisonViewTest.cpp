// What the bout comparison window and its report show: the layout a
// protocol selects, grid and report texts of a row, the range lines, chart
// ranges, the scroll rule of a selected row and the export's default name.
#include <gtest/gtest.h>

#include <algorithm>

#include "anaerobic/compare/BoutComparison.h"
#include "anaerobic/compare/BoutComparisonView.h"
#include "anaerobic/export/BoutComparisonReport.h"
#include "base/DateTime.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/anaerobic/IxoTesvalZorqProtocol.h"
#include "data/anaerobic/IxoTesvalZorqTest.h"
#include "support/TempDir.h"

namespace bcv = bout_comparison_view;

namespace {

// Rows made by hand go straight into the functions that produce the window's texts, chart ranges
// and report, so no window has to be opened. The expected texts use a decimal comma and a space
// between thousands. One test changes the unit setting, which is shared by the whole process, so
// its value is remembered when the fixture is built and put back in TearDown.
class BoutComparisonViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    }
    void TearDown() override { Settings::Instance().SetSIUnits(siUnits); }

    // `timeToPeak` is in seconds, while the view shows milliseconds. Figures not set here keep
    // their defaults and appear as "0,00".
    static BoutComparisonData Row(float peakPerKg, float timeToPeak) {
        BoutComparisonData row;
        row.Name = "Eva Lund";
        row.Date = DateTime::EncodeDate(2012, 6, 5) + DateTime::EncodeTime(9, 7, 0);
        row.TestDuration = 30;
        row.BrakeWeight = 7.5f;
        row.PeakPowerPerKg = peakPerKg;
        row.TimeToPeak = timeToPeak;
        row.WorkDecrement = 12.5;
        return row;
    }

    // The texts of the report's header band on `page`.
    static std::vector<std::string> Texts(const report::Report& r, int page) {
        // Takes every text item on the page, row cells included, so a row's number can be looked
        // for as well as a heading.
        std::vector<std::string> texts;
        for (const auto* item : r.Pages()[static_cast<size_t>(page)].ItemsOf<report::TextItem>())
            texts.push_back(item->text);
        return texts;
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    bool siUnits = Settings::Instance().GetSIUnits();
};

}  // namespace

TEST_F(BoutComparisonViewTest, OneBrakeWeightOrNoProtocolComparesFirstBouts) {
    // A protocol with an empty list of brake weights is not the same as no protocol: the first
    // gives the layout for several bouts, the null pointer the one for a single bout.
    const std::pair<std::vector<double>, bool> cases[] = {{{7.5}, true}, {{5, 5, 5}, false}, {{}, false}};
    for (const auto& [weights, single] : cases) {
        CIxoTesvalZorqProtocol protocol;
        protocol.BrakeWeights = weights;
        EXPECT_EQ(bcv::SingleBoutLayout(&protocol), single) << weights.size();
    }
    EXPECT_TRUE(bcv::SingleBoutLayout(nullptr));

    // Both layouts have the same number of columns. The one for several bouts leaves the last two
    // blank, even when the row holds a time to peak.
    const auto multi = bcv::HeaderCells(false);
    EXPECT_EQ(multi[4], "Wdec");
    EXPECT_EQ(multi[8], "");
    EXPECT_EQ(multi[9], "");
    EXPECT_EQ(bcv::HeaderCells(true)[9], "tPP");
    EXPECT_EQ(bcv::GridCells(Row(12, 0.5f), 0, false)[8], "");
}

TEST_F(BoutComparisonViewTest, GridAndReportWriteARowsFiguresTheirOwnWay) {
    // Chosen to show rounding and units: 12.346 becomes "12,35", and 2.345 s becomes "2 345" in
    // the grid and "2 345,00" in the report. Index 1 is printed as row number "2".
    const BoutComparisonData row = Row(12.346f, 2.345f);
    const auto grid = bcv::GridCells(row, 1, true);
    const std::array<std::string, 10> expectedGrid = {"2",     "Eva Lund", "5.6.2012 9:07", "30",   "7,5",
                                                      "12,35", "0,00",     "0,00",          "0,00", "2 345"};
    EXPECT_EQ(grid, expectedGrid);
    const auto fields = bout_comparison_report::RowFields(row, 1, true);
    // The report puts the brake weight before the duration, the reverse of the grid, and gives the
    // duration one decimal.
    const std::array<std::string, 10> expectedFields = {
        "2", "Eva Lund", "5.6.2012 9:07", "7,5", "30,0", "12,35", "0,00", "0,00", "0,00", "2 345,00"};
    EXPECT_EQ(fields, expectedFields);
    // In the layout for several bouts the work decrement is field 5 of the report but cell 4 of
    // the grid, so indices cannot be carried from one to the other.
    EXPECT_EQ(bout_comparison_report::RowFields(row, 0, false)[5], "12,50");
    EXPECT_EQ(bout_comparison_report::RowFields(row, 0, false)[9], "");

    // A row that never reached its first bout shows none of its figures.
    BoutComparisonData partial = row;
    // Only the fill level is lowered and the figures stay in the row, so the blank cells must come
    // from the level and not from zero values.
    partial.Filled = BoutRowFill::BrakeWeight;
    const auto partialGrid = bcv::GridCells(partial, 0, true);
    EXPECT_EQ(partialGrid[4], "7,5");
    for (int c = 5; c < bcv::kGridColumns; ++c) EXPECT_EQ(partialGrid[static_cast<size_t>(c)], "") << c;
    EXPECT_EQ(bcv::GridCells(partial, 0, false)[4], "12,50");

    // Without a body weight the four per-kg figures are a dash, the time to peak stays.
    BoutComparisonData unweighed = row;
    unweighed.HasBodyWeight = false;
    const auto unweighedGrid = bcv::GridCells(unweighed, 1, true);
    const auto unweighedFields = bout_comparison_report::RowFields(unweighed, 1, true);
    // Cells 5 to 8 are the per-kilogram figures. The dash stands for a missing body weight, while
    // an empty cell stands for a bout without results.
    for (size_t c = 5; c < 9; ++c) {
        EXPECT_EQ(unweighedGrid[c], "\u2013") << c;
        EXPECT_EQ(unweighedFields[c], "\u2013") << c;
    }
    EXPECT_EQ(unweighedGrid[9], "2 345");
    EXPECT_EQ(unweighedFields[9], "2 345,00");
    EXPECT_EQ(bcv::GridCells(unweighed, 0, false)[4], "12,50");
}

TEST_F(BoutComparisonViewTest, RangeLinesRunFromTheBetterEnd) {
    CIxoTesvalZorqTest dummy;
    BoutComparison comparison;
    // Two rows put in place of the compared test's own.
    struct TwoRows : CompDataSortMechanism {
        // Replaces the whole list, which works because the sort receives the rows by reference and
        // may change their number.
        void Sort(std::vector<BoutComparisonData>& rows) override {
            rows = {Row(11.5f, 2.5f), Row(12.25f, 2.345f)};
            rows[1].WorkDecrement = 8;
        }
    };
    // At least one test is needed, because a comparison left without rows does not call the sort.
    comparison.AddTest(&dummy);
    comparison.SetSortMechanism(std::make_unique<TwoRows>());
    // Two rows from one test: the count is taken after the sort.
    ASSERT_EQ(comparison.Compare(), 2);
    const auto single = bcv::StatisticsLines(comparison, true);
    // More peak power is better, so the larger value comes first.
    EXPECT_EQ(single[0], "12,25 - 11,50");
    EXPECT_EQ(single[4], "2 345 - 2 500");  // less time to peak is better
    const auto multi = bcv::StatisticsLines(comparison, false);
    EXPECT_EQ(multi[0], "12,50 - 8,00");
    EXPECT_EQ(multi[4], "0 - 0");
}

TEST_F(BoutComparisonViewTest, ChartsSpanTheirPointsAndTheMeanLineTheirLevel) {
    // Points are numbered from 1, so three rows lie at x = 1 to 3. Their peaks of 10, 14 and 12
    // have a mean of 12.
    std::vector<BoutComparisonData> rows = {Row(10, 1), Row(14, 2), Row(12, 3)};
    rows[1].PowerDropPerKg = -3;
    rows[2].MinPowerPerKg = -5;
    const auto points = bcv::ChartPoints(rows, true);
    ASSERT_EQ(points[bcv::kFirst].size(), 3u);
    EXPECT_EQ(bcv::MeanOf(points[bcv::kFirst]), 12);
    EXPECT_EQ(points[bcv::kTimeToPeak][2].y, 3000);
    const auto one = bcv::SingleChartRanges(points[bcv::kFirst]);
    ASSERT_TRUE(one);
    // 0.8 and 3.2 have no exact binary form, so these two are compared with a tolerance. The range
    // leaves 0.2 free on either side of the points, and 1 above and below: 10 to 14 becomes 9 to
    // 15.
    EXPECT_DOUBLE_EQ(one->x.min, 0.8);
    EXPECT_DOUBLE_EQ(one->x.max, 3.2);
    EXPECT_EQ(one->y.min, 9);
    EXPECT_EQ(one->y.max, 15);
    const auto all = bcv::AllChartRanges(points);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->y.min, -6);  // the minimum power's lowest
    // The times to peak reach 3000, yet the upper end stays at 15: they have no part in the common
    // range.
    EXPECT_EQ(all->y.max, 15);
    EXPECT_TRUE(bcv::ChartPoints(rows, false)[bcv::kTimeToPeak].empty());
    // Without points there is no range, so the result must be tested before it is used.
    EXPECT_FALSE(bcv::SingleChartRanges({}));

    // A row without a body weight has no per-kg point, so it stays out of the mean line.
    rows.push_back(Row(40, 4));
    // If this row counted, the mean would rise from 12 to 19 and the upper end of the range from
    // 15 to 41.
    rows.back().HasBodyWeight = false;
    const auto withUnweighed = bcv::ChartPoints(rows, true);
    EXPECT_EQ(withUnweighed[bcv::kFirst].size(), 3u);
    EXPECT_EQ(bcv::MeanOf(withUnweighed[bcv::kFirst]), 12);
    // The time needs no weight, so this series has four points and the per-kilogram one three.
    // Series of one chart can differ in length.
    EXPECT_EQ(withUnweighed[bcv::kTimeToPeak].size(), 4u);
    EXPECT_EQ(bcv::AllChartRanges(withUnweighed)->y.max, 15);
}

TEST_F(BoutComparisonViewTest, ASelectedRowScrollsIntoViewFromTheTop) {
    struct Case {
        int index;
        int topRow;
        int expected;
    };
    // The index counts from 0 and the grid row is one more. With row 1 on top, index 4 is still in
    // view and nothing moves, while index 5 lies below it and its row 6 becomes the top. Coming
    // from further down, index 3 puts its own row 4 on top, but indices 1 and 2 go right back to
    // row 1.
    for (const Case c :
         {Case{7, 1, 8}, Case{1, 5, 1}, Case{4, 1, 1}, Case{5, 1, 6}, Case{2, 6, 1}, Case{3, 6, 4}})
        EXPECT_EQ(bcv::TopRowAfterSelecting(c.index, c.topRow), c.expected) << c.index << " " << c.topRow;
}

TEST_F(BoutComparisonViewTest, TheDefaultExportNameTakesTheProtocolSafely) {
    CIxoTesvalZorqProtocol protocol;
    // A slash would separate folders in a file name, so it becomes an underscore.
    protocol.Name = "A/B";
    EXPECT_EQ(bcv::DefaultExportName(&protocol), "Comparison - A_B");
    EXPECT_EQ(bcv::DefaultExportName(nullptr), "Comparison - Anaerobic");
}

TEST_F(BoutComparisonViewTest, TheReportPrintsIndicesWithoutTimeOrPowersInTheUsersUnit) {
    const std::vector<BoutComparisonData> rows(45, Row(12, 2));
    const TextCtrl& t = TextCtrl::Instance();
    const report::Report multi = bout_comparison_report::Build({&rows, false, "now", {}});
    // Parameters are texts: hiding is switched on by "True", and the single-bout report below
    // leaves this one empty.
    EXPECT_EQ(multi.Parameter("HideTime"), "True");
    // The heading that holds peak power in the single-bout report holds the work decrement in this
    // one.
    EXPECT_EQ(multi.Parameter("PPText"), t.GetText("BoutComparisonAnalyzeReport", "_Wdec"));
    EXPECT_FALSE(Has(Texts(multi, 0), t.GetText("BoutComparisonAnalyzeReport", "tPPText")));
    // 45 rows run onto a second page under the header band again.
    ASSERT_EQ(multi.PageCount(), 2);
    EXPECT_TRUE(Has(Texts(multi, 1), multi.Parameter("APText")));
    // The number of the last row, which proves that the rows continue on the second page and none
    // is lost at the break.
    EXPECT_TRUE(Has(Texts(multi, 1), "45"));

    for (const bool si : {true, false}) {
        Settings::Instance().SetSIUnits(si);
        const report::Report single = bout_comparison_report::Build({&rows, true, "now", {}});
        const std::string two = single.Parameter("ExplanationTwoText");
        // Both unit texts are six characters long, so the end of the explanation is compared. A
        // text shorter than that would make substr throw.
        EXPECT_EQ(two.substr(two.size() - 6), si ? "[W/kg]" : "[W/lb]");
        EXPECT_EQ(single.Parameter("HideTime"), "");
        EXPECT_TRUE(Has(Texts(single, 0), t.GetText("BoutComparisonAnalyzeReport", "tPPText")));
    }
}
