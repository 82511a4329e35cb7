// The bout comparison over tests analysed from their logs: the row of each
// test, its weight divisor and durations, filters and sort, the range rows
// of every metric, and a test whose first bout gives no results.
#include "anaerobic/compare/BoutComparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqStoredTestSupport.h"
#include "config/TextCtrl.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

using namespace zorq_test;

namespace {

// Tests are built in memory and handed to the comparison by pointer; Compare() then analyses them,
// drops the rows a filter refuses, sorts what is left and returns the number of rows. The expected
// figures come from a separate analysis of the same test. Small filter and sort classes count
// their calls through pointers to the test's own counters, because the objects themselves are
// moved into the comparison.
class BoutComparisonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    }

    // A test of `name` with bouts of the given brake weights, `seconds` each;
    // the first bout's log replaced by `firstLog` when given.
    CIxoTesvalZorqTest* AddTest(const std::string& name, double grams, std::vector<double> brakeWeights,
                                int32_t seconds = 10, std::vector<int32_t> firstLog = {}) {
        CIxoPerson& person = persons.emplace_back();
        person.FirstName = name;
        person.LastName = "Lund";
        CIxoTesvalZorqTest& test = tests.emplace_back(&person);
        test.PersonWeight = grams;
        // The size already includes this test, so the first gets 41'001 and the second 41'002:
        // each test has its own date.
        test.Created = 41'000 + static_cast<double>(tests.size());
        // Unlike any bout duration used here, so a row that took the test's own duration would
        // show 99 and fail.
        test.TestDuration = 99;
        for (size_t b = 0; b < brakeWeights.size(); ++b) {
            // Bouts alternate, starting with a constant log: three brake weights give constant,
            // slowing, constant. A given `firstLog` replaces only bout 0.
            auto log = b == 0 && !firstLog.empty() ? firstLog
                       : b % 2                     ? SlowingLog(kSteadyInterval, seconds)
                                                   : ConstantLog(kSteadyInterval, seconds);
            test.AddBout(MakeBout(brakeWeights[b], log, seconds));
        }
        comparison.AddTest(&test);
        return &test;
    }

    // Deques, because tests point to persons and the comparison points to tests: adding at the end
    // of a deque leaves existing elements where they are, while a vector could move them. The
    // comparison is declared after both and so is destroyed before them.
    std::deque<CIxoPerson> persons;
    std::deque<CIxoTesvalZorqTest> tests;
    BoutComparison comparison;
    RecordingPrompts prompts;
};

// Refuses the row with one given full name, or every row when the name is "*". It counts each
// question before answering, so refused rows are counted too.
class RefusingFilter : public CompDataFilter {
public:
    explicit RefusingFilter(std::string refused, int* asked) : refused_(std::move(refused)), asked_(asked) {}
    bool Passes(const BoutComparisonData& row) const override {
        ++*asked_;
        return refused_ != "*" && row.Name != refused_;
    }

private:
    std::string refused_;
    int* asked_;
};

// Reversing does not depend on any figure, so the order of the rows alone shows that the sort ran,
// and on which rows.
class ReversingSort : public CompDataSortMechanism {
public:
    explicit ReversingSort(int* calls) : calls_(calls) {}
    void Sort(std::vector<BoutComparisonData>& rows) override {
        ++*calls_;
        std::reverse(rows.begin(), rows.end());
    }

private:
    int* calls_;
};

// Sets only the figure under test and leaves the others at their defaults. A metric without its
// own case is written to PeakPowerPerKg, so another metric needs a case before it can be used
// here.
BoutComparisonData RowWith(BoutComparison::Metric metric, double value,
                           BoutRowFill filled = BoutRowFill::FirstBout) {
    BoutComparisonData row;
    row.Filled = filled;
    switch (metric) {
        case BoutComparison::WorkDecrement: row.WorkDecrement = value; break;
        case BoutComparison::PeakPowerFatigueIndex: row.PeakPowerFatigueIndex = value; break;
        case BoutComparison::PowerDropPerKg: row.PowerDropPerKg = static_cast<float>(value); break;
        case BoutComparison::TimeToPeak: row.TimeToPeak = static_cast<float>(value); break;
        default: row.PeakPowerPerKg = static_cast<float>(value); break;
    }
    return row;
}

}  // namespace

TEST(BoutComparisonRangeTest, TheEarliestStrictlyBetterRowBoundsEachMetric) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        BoutComparison::Metric metric;
        std::vector<double> values;
        int start;
        int end;
    };
    // `start` is the index of the best row and `end` that of the worst. For 9, 11, 11, 7, 7 the
    // largest value is first met at row 1 and the smallest at row 3. With 5, NaN, 9 the NaN loses
    // both comparisons, so 9 at row 2 is best and 5 at row 0 is worst.
    const Case cases[] = {
        // Largest first: ties go to the earliest row.
        {BoutComparison::WorkDecrement, {12.5, 8.0, 12.5}, 0, 1},
        {BoutComparison::PeakPowerPerKg, {9.0, 11.0, 11.0, 7.0, 7.0}, 1, 3},
        // Smallest first for the figures where less is better.
        {BoutComparison::PowerDropPerKg, {2.1, 1.7, 1.7}, 1, 0},
        {BoutComparison::PeakPowerFatigueIndex, {20.0, 10.0, 30.0}, 1, 2},
        {BoutComparison::TimeToPeak, {2.5, 2.5}, 0, 0},
        // A value that does not compare never replaces, and stays when first.
        {BoutComparison::WorkDecrement, {5.0, nan, 9.0}, 2, 0},
        {BoutComparison::WorkDecrement, {nan, 5.0, 9.0}, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<BoutComparisonData> rows;
        for (double v : c.values) rows.push_back(RowWith(c.metric, v));
        const auto range = BoutComparison::FindRange(rows, c.metric);
        EXPECT_EQ(range.start, c.start) << c.metric << " " << c.values.front();
        EXPECT_EQ(range.end, c.end) << c.metric << " " << c.values.front();
    }
}

TEST(BoutComparisonRangeTest, RowsWithoutTheFigureAreNeverChosen) {
    // The smallest power drop sits in a row that never reached its first bout.
    const std::vector<BoutComparisonData> rows = {
        RowWith(BoutComparison::PowerDropPerKg, 2.0),
        RowWith(BoutComparison::PowerDropPerKg, 0.0, BoutRowFill::Indices),
        RowWith(BoutComparison::PowerDropPerKg, 3.0)};
    // Row 1 is passed over although its 0.0 is the smallest, leaving 2.0 and 3.0. The results
    // still index the full list, so the worst is row 2, not 1.
    const auto drop = BoutComparison::FindRange(rows, BoutComparison::PowerDropPerKg);
    EXPECT_EQ(drop.start, 0);
    EXPECT_EQ(drop.end, 2);
    // Its indices count.
    EXPECT_EQ(BoutComparison::FindRange(rows, BoutComparison::WorkDecrement).start, 0);
    const std::vector<BoutComparisonData> none = {
        RowWith(BoutComparison::TimeToPeak, 1.0, BoutRowFill::BrakeWeight)};
    // With no row holding the figure both ends are -1, which must be checked before it is used as
    // an index.
    EXPECT_EQ(BoutComparison::FindRange(none, BoutComparison::TimeToPeak).start, -1);
    EXPECT_EQ(BoutComparison::FindRange(none, BoutComparison::TimeToPeak).end, -1);
}

TEST_F(BoutComparisonTest, ARowHoldsTheTestsIndicesAndItsFirstBoutPerKilogram) {
    // The two tests differ in what matters to a row: Ann has a weight and 10-s bouts, Bea has no
    // weight and 30-s bouts.
    AddTest("Ann", 72'500, {7.5, 7.0, 6.5});
    AddTest("Bea", 0, {5.0, 5.0}, 30);
    ASSERT_EQ(comparison.Compare(), 2);
    EXPECT_TRUE(prompts.Messages().empty());

    struct Case {
        size_t test;
        float divisor;
        int16_t duration;
    };
    // 72 500 g: 72.5 kg; no weight: divisor 1; the first bout's duration wins over the test's own.
    for (const Case c : {Case{0, 72.5f, 10}, Case{1, 1.0f, 30}}) {
        // With no filter and no sort set, rows keep the order in which the tests were added, so
        // one index serves rows, tests and persons.
        const BoutComparisonData& row = comparison.Rows()[c.test];
        CIxoTesvalZorqAnalysis analysis(&tests[c.test]);
        const CIxoTesvalZorqBoutAnalysis& first = analysis.GetBoutAnalysis(0);
        EXPECT_EQ(row.Name, persons[c.test].FirstName + " Lund");
        EXPECT_EQ(row.Date, tests[c.test].Created);
        EXPECT_EQ(row.TestDuration, c.duration);
        // The row holds the divisor in kilograms, not the test's grams.
        EXPECT_EQ(row.PersonWeight, c.divisor);
        EXPECT_EQ(row.BrakeWeight, static_cast<float>(tests[c.test].Bouts().front().BrakeWeight));
        // Exact equality needs the same rounding on both sides: divide first, then narrow to
        // float.
        EXPECT_EQ(row.PeakPowerPerKg, static_cast<float>(first.GetPeakPower() / c.divisor)) << c.test;
        EXPECT_EQ(row.MinPowerPerKg, static_cast<float>(first.GetMinPower() / c.divisor)) << c.test;
        EXPECT_EQ(row.TimeToPeak, static_cast<float>(first.GetTimeAtPeakPower())) << c.test;
        EXPECT_EQ(row.WorkDecrement, analysis.GetWorkDecrement());
        EXPECT_EQ(row.PeakPowerFatigueIndex, analysis.GetPeakPowerFatigueIndex());
        EXPECT_TRUE(row.Holds(BoutRowFill::FirstBout));
        // A divisor of 1 alone could not be told from a real weight of 1 kg, so the row carries a
        // flag for it.
        EXPECT_EQ(row.HasBodyWeight, c.test == 0);
    }
    EXPECT_GT(comparison.Rows()[0].WorkDecrement, 0);  // slowing bouts do less work
    // Bea's watts per no weight bound no range: Ann's are the only per-kg figures.
    for (const BoutComparison::Metric metric :
         {BoutComparison::PeakPowerPerKg, BoutComparison::MeanPowerPerKg, BoutComparison::MinPowerPerKg,
          BoutComparison::PowerDropPerKg}) {
        EXPECT_EQ(comparison.RangeStart(metric).Name, "Ann Lund") << metric;
        EXPECT_EQ(comparison.RangeEnd(metric).Name, "Ann Lund") << metric;
    }
    // Time to peak is not divided by weight, so Bea's row still counts for it.
    EXPECT_TRUE(BoutComparison::HoldsMetric(comparison.Rows()[1], BoutComparison::TimeToPeak));
}

TEST_F(BoutComparisonTest, FiltersRefuseRowsBeforeTheSortAndNoRowLeftSkipsIt) {
    int asked = 0, sorts = 0;
    AddTest("Ann", 70'000, {7.5});
    AddTest("Bea", 70'000, {7.5});
    AddTest("Cid", 70'000, {7.5});
    // Filters see the row's full name, first and last.
    comparison.AddFilter(std::make_unique<RefusingFilter>("Bea Lund", &asked));
    comparison.SetSortMechanism(std::make_unique<ReversingSort>(&sorts));
    ASSERT_EQ(comparison.Compare(), 2);
    EXPECT_EQ(asked, 3);  // each row judged once
    EXPECT_EQ(sorts, 1);
    // Bea is gone before the sort, so Ann, Cid is what gets reversed into Cid, Ann.
    EXPECT_EQ(comparison.Rows()[0].Name, "Cid Lund");
    EXPECT_EQ(comparison.Rows()[1].Name, "Ann Lund");

    // Joins the first filter instead of replacing it, and refuses everything.
    comparison.AddFilter(std::make_unique<RefusingFilter>("*", &asked));
    EXPECT_EQ(comparison.Compare(), 0);
    // Unchanged from the first comparison, as an empty list is not sorted. The earlier rows must
    // not survive either.
    EXPECT_EQ(sorts, 1);
    EXPECT_TRUE(comparison.Rows().empty());

    BoutComparison empty;
    EXPECT_EQ(empty.Compare(), 0);
}

TEST_F(BoutComparisonTest, AFirstBoutWithoutResultsWarnsOnceAndShowsNoFiguresOfItsOwn) {
    AddTest("Ann", 70'000, {7.5, 7.0});
    // Only the first of Bea's three bouts gets the log that yields no results; the other two are
    // ordinary.
    AddTest("Bea", 60'000, {6.0, 7.0, 7.0}, 10, {1000, 2000, -1});
    // A first bout without results does not remove the test: its row stays and is counted.
    ASSERT_EQ(comparison.Compare(), 2);
    const auto messages = prompts.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().text, TextCtrl::Instance().GetText("BoutComparison", "_Error"));

    const BoutComparisonData& ann = comparison.Rows()[0];
    const BoutComparisonData& bea = comparison.Rows()[1];
    CIxoTesvalZorqAnalysis analysis(&tests[1]);
    EXPECT_EQ(bea.Name, "Bea Lund");
    // The indices belong to the whole test, so they are filled in even though the first bout
    // failed.
    EXPECT_EQ(bea.WorkFatigueIndex, analysis.GetWorkFatigueIndex());
    EXPECT_EQ(bea.BrakeWeight, 6.0f);
    // A row is filled in stages: the indices, then the brake weight, then the first bout's
    // figures. Bea's stops after the second.
    EXPECT_TRUE(bea.Holds(BoutRowFill::BrakeWeight));
    EXPECT_FALSE(bea.Holds(BoutRowFill::FirstBout));
    // Not Ann's figures carried over.
    EXPECT_EQ(bea.PeakPowerPerKg, 0);
    EXPECT_EQ(bea.TimeToPeak, 0);
    // Relies on the enum order: the first bout's metrics run from PeakPowerPerKg up to
    // kMetricCount. Ann must be both best and worst in each, since Bea's zeros would otherwise
    // take one end of the range.
    for (int m = BoutComparison::PeakPowerPerKg; m < BoutComparison::kMetricCount; ++m) {
        EXPECT_EQ(comparison.RangeStart(static_cast<BoutComparison::Metric>(m)).Name, ann.Name) << m;
        EXPECT_EQ(comparison.RangeEnd(static_cast<BoutComparison::Metric>(m)).Name, ann.Name) << m;
    }
}
