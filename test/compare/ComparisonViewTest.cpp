/*
 * Checks the texts and chart data that a comparison is shown with, apart from any window. The
 * functions in comparison_view take a model, or a plain value, and return strings and numbers, so
 * each test builds a small model and compares the result directly. Captions are looked up in the
 * loaded English texts, and classes, limits and notes come from the fixture's norm files. Row
 * numbers shown to the user start at 1, while the model's indexes start at 0.
 */
#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "config/TextCtrl.h"
#include "base/DateTime.h"
#include "base/Paths.h"
#include "compare/ComparisonView.h"
#include "compare/NormFiles.h"

namespace cv = comparison_view;

namespace {

class ComparisonViewTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml")); }

    // Only the relative results are given; each absolute result is a twentieth of it and the dates
    // count up from 1, so 4.0 yields the cell 0,20.
    ComparisonModel Model(CompareTestType type, std::vector<double> relatives, int age = 40) {
        ComparisonModel model(type, norms.Folder());
        for (size_t i = 0; i < relatives.size(); ++i)
            model.AddRow({"A", static_cast<double>(i + 1), relatives[i] / 20, relatives[i], "M", age, 600});
        return model;
    }

    NormFiles norms;
};

}  // namespace

TEST_F(ComparisonViewTest, GridTexts) {
    // The grid writes day, month and hour without leading zeros but pads minutes and seconds,
    // unlike the reports.
    EXPECT_EQ(cv::GridDate(DateTime::EncodeDate(2021, 3, 4) + DateTime::EncodeTime(7, 5, 9)), "4.3.2021  7:05:09");
    struct Case {
        double value;
        const char* text;
    } cases[] = {{40, "40,00"},          {3.14159, "3,14"},      {2.006, "2,01"},       {-1.5, "-1,50"},
                 {1234567.891, "1234568,00"}, {0.1234567891, "0,12"}, {std::numeric_limits<double>::infinity(), "\u2013"}};
    // The value 1234567.891 is expected to lose its fraction before the two decimals are written,
    // and infinity becomes a dash.
    for (const Case& c : cases) EXPECT_EQ(cv::ResultText(c.value), c.text) << c.value;
    EXPECT_EQ(cv::GroupedResultText(1234.5), "1 234,50");
    // A small negative value that rounds to zero must not keep its minus sign.
    EXPECT_EQ(cv::GroupedResultText(-0.001), "0,00");
}

TEST_F(ComparisonViewTest, CellsHeadersAndTypeTexts) {
    ComparisonModel m = Model(CompareTestType::PWC, {4.0});
    // Cell 3 is the absolute and cell 4 the relative result, matching the headers at the same
    // indexes.
    const auto cells = cv::GridCells(m, 0);
    EXPECT_EQ(cells[0], "1");
    EXPECT_EQ(cells[3], "0,20");
    EXPECT_EQ(cells[4], "4,00");
    const TextCtrl& t = TextCtrl::Instance();
    EXPECT_EQ(cv::GridHeaders(CompareTestType::PWC)[3], t.GetText("CompareForm", "_Watt"));
    EXPECT_EQ(cv::GridHeaders(CompareTestType::PWC)[4], t.GetText("CompareForm", "_WattKG"));
    EXPECT_EQ(cv::GridHeaders(CompareTestType::WHO)[3], t.GetText("CompareForm", "_HeaderText3"));
    EXPECT_EQ(cv::TypeText(CompareTestType::Incremental), t.GetText("CompareForm", "Incremental"));
    EXPECT_EQ(cv::TypeText(CompareTestType::YMCA), "YMCA");
    EXPECT_TRUE(cv::PwcStatisticsCaptions(CompareTestType::PWC));
    EXPECT_FALSE(cv::PwcStatisticsCaptions(CompareTestType::WHO));
}

TEST_F(ComparisonViewTest, StatisticsShowTheEarliestBesideDoneFrom) {
    // The NaN row still counts as a test and supplies the latest date, but the average is 120 / 3
    // = 40. The first 45 stands at index 1 and is shown as number 2.
    ComparisonModel m = Model(CompareTestType::YMCA, {30, 45, 45, std::numeric_limits<double>::quiet_NaN()});
    const cv::StatisticsTexts s = cv::StatisticsOf(m);
    EXPECT_EQ(s.count, "4");
    EXPECT_EQ(s.earliest, cv::GridDate(1));
    EXPECT_EQ(s.latest, cv::GridDate(4));
    EXPECT_EQ(s.best, "45,00");
    EXPECT_EQ(s.bestNumber, "2");
    EXPECT_EQ(s.worstNumber, "1");
    EXPECT_EQ(s.average, "40,00");
}

TEST_F(ComparisonViewTest, ChartOfOneTestAndOfZeros) {
    cv::ChartData one = cv::BuildChart(Model(CompareTestType::Astrand, {36}), 1);
    // The axis reaches half a row beyond the first and last number, so a single test still has a
    // width to be drawn in.
    EXPECT_EQ(one.bottomMinimum, 0.5);
    EXPECT_EQ(one.bottomMaximum, 1.5);
    ASSERT_EQ(one.points.size(), 1u);
    EXPECT_EQ(one.points[0].x, 1);
    EXPECT_EQ(*one.average, 36);
    EXPECT_DOUBLE_EQ(one.leftMaximum, 1.2 * 36);
    ASSERT_TRUE(one.selected);
    EXPECT_EQ(one.selected->x, 1);

    cv::ChartData zeros = cv::BuildChart(Model(CompareTestType::Astrand, {0, 0}), 9);
    // Zeros alone would give an axis from 0 to 0, so its end is set to 1.
    EXPECT_EQ(zeros.leftMaximum, 1);
    EXPECT_EQ(zeros.selected->x, 2);  // kept within the rows
    EXPECT_EQ(zeros.points[0].chartClass, 0);
}

TEST_F(ComparisonViewTest, ARowWithoutRelativeValueHasNoPoint) {
    // The selected row is given as a number from 1, here the row without a value, so nothing is
    // marked. The other row keeps its x of 2 although it is the first point, which ties points to
    // grid rows.
    cv::ChartData chart = cv::BuildChart(Model(CompareTestType::YMCA, {std::numeric_limits<double>::infinity(), 30}), 1);
    ASSERT_EQ(chart.points.size(), 1u);
    EXPECT_EQ(chart.points[0].x, 2);
    EXPECT_EQ(*chart.average, 30);
    EXPECT_FALSE(chart.selected);
    EXPECT_DOUBLE_EQ(chart.leftMaximum, 36);
}

// The value axis keeps its range, 0 to 1.2 x the largest value, and puts its
// lines on whole multiples of a round step from 0, at most five of them, so
// that each line's label, written without decimals, is its value.
TEST_F(ComparisonViewTest, TheValueAxisLinesStandOnRoundWholeValues) {
    const double noValue = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        CompareTestType type;
        std::vector<double> relatives;
        double maximum;
        std::vector<double> lines;
    };
    const Case cases[] = {
        {"W/kg, largest 2.34", CompareTestType::PWC, {1.9, 2.34}, 2.808, {0, 1, 2}},
        {"ml/kg/min, best 31.5", CompareTestType::Astrand, {28.23, 31.5}, 37.8, {0, 10, 20, 30}},
        {"up to 99", CompareTestType::WHO, {82.5, 60}, 99, {0, 20, 40, 60, 80}},
        {"below 1", CompareTestType::PWC, {0.7}, 0.84, {0}},
        {"no per-kg value: an empty chart", CompareTestType::Astrand, {noValue}, 1, {0, 1}},
        {"a group's thousands", CompareTestType::YMCA, {10'000}, 12'000, {0, 5'000, 10'000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const cv::ChartData chart = cv::BuildChart(Model(c.type, c.relatives), 1);
        EXPECT_DOUBLE_EQ(chart.leftMaximum, c.maximum);
        // As the chart draws them: every multiple of the step up to the axis's end.
        std::vector<double> lines;
        for (double at = 0; at <= chart.leftMaximum; at += chart.leftStep) lines.push_back(at);
        // The sums can be compared exactly because the steps are whole numbers.
        EXPECT_EQ(lines, c.lines);
    }
    // Five lines fit the smaller step; a sixth takes the next.
    struct Step {
        double maximum, step;
    };
    // A step of 1 up to 4.99 draws 0 to 4, five lines; at 5 it would draw six, so the step becomes
    // 2. At 100, steps of 20 would also draw six, hence 50. The step never drops below 1 here,
    // even for 0.001.
    for (const Step& s :
         {Step{4, 1}, Step{4.99, 1}, Step{5, 2}, Step{40, 10}, Step{50, 20}, Step{100, 50}, Step{0.001, 1}})
        EXPECT_EQ(cv::ValueAxisStep(s.maximum), s.step) << s.maximum;
}

TEST_F(ComparisonViewTest, APointClickScrollsOnlyBeyondTheVisibleRows) {
    // The clicked row comes first, the present top row second. With row 1 on top, row 4 is still
    // visible and nothing moves, while row 5 is not and becomes the top row; a row above the top
    // does the same.
    EXPECT_EQ(cv::TopRowAfterClick(7, 1), 7);
    EXPECT_EQ(cv::TopRowAfterClick(3, 7), 3);
    EXPECT_EQ(cv::TopRowAfterClick(4, 1), 1);
    EXPECT_EQ(cv::TopRowAfterClick(5, 1), 5);
}

TEST_F(ComparisonViewTest, AstrandLegendRangesOfTheFirstRow) {
    // Men aged 40 to 44: limits 38 to 63.
    const auto ranges = cv::LegendRanges(Model(CompareTestType::Astrand, {40, 50}));
    // Six limits make seven ranges, open at both ends. Other comparison types get none, nor does a
    // first row whose age, here 11, has no limits.
    EXPECT_EQ(ranges, (std::vector<std::string>{" ( - 38)", " (38 - 43)", " (43 - 48)", " (48 - 53)", " (53 - 58)",
                                                " (58 - 63)", " (63 - )"}));
    EXPECT_TRUE(cv::LegendRanges(Model(CompareTestType::YMCA, {40})).empty());
    EXPECT_TRUE(cv::LegendRanges(Model(CompareTestType::Astrand, {40}, 11)).empty());
}

// A comparison's class from a stand-in norm row (ages below 20 and above 65)
// carries the note the analyses show beside it; a class from a published row,
// a row without a class and a PWC comparison carry none.
TEST_F(ComparisonViewTest, AClassFromAStandInNormRowCarriesTheNote) {
    const std::string note = TextCtrl::Instance().GetText("Classify", "_NoPublishedNorm");
    ASSERT_FALSE(note.empty());
    const double noValue = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        CompareTestType type;
        std::vector<std::pair<int, double>> rows;  // age, relative result
        bool noted;
    };
    // The ages 65 and 19 stand just inside and just outside the published range. The row of 75
    // without a value shows that age alone is not enough: a class must have been given.
    const Case cases[] = {
        {"published rows only", CompareTestType::WHO, {{40, 45}, {65, 30}}, false},
        {"one row of 75", CompareTestType::WHO, {{40, 45}, {75, 30}}, true},
        {"one row of 19", CompareTestType::Astrand, {{19, 45}}, true},
        {"a row of 75 without a value has no class", CompareTestType::WHO, {{40, 45}, {75, noValue}}, false},
        {"PWC has no classes", CompareTestType::PWC, {{75, 2.5}}, false},
    };
    for (const Case& c : cases) {
        ComparisonModel model(c.type, norms.Folder());
        for (const auto& [age, relative] : c.rows)
            model.AddRow({"A", 1, relative / 20, relative, "M", age, 600});
        // One such row among published ones is enough for the whole comparison to carry the note.
        EXPECT_EQ(cv::NormNote(model), c.noted ? note : "") << c.what;
    }
}
