/*
 * Checks the model that holds the rows of a comparison: how it sorts, removes and thins them,
 * which figures it draws from them, and which class the norm limits give a result. A test fills a
 * model through AddRow, runs a command and reads back whole rows or the parallel vectors, in which
 * one index stands for one row. Classes depend on limits read from a folder, so models that are
 * asked for a class are given the folder of the fixture's NormFiles. Indexes are zero-based
 * positions in the current order, so sorting and removing change them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "compare/ComparisonModel.h"
#include "compare/NormFiles.h"

namespace {

// The parameters put age before sex, the row takes sex before age, so the braces swap them.
// personId and classified are not set here; a test that depends on them assigns them before
// AddRow.
ComparisonRow Row(const std::string& name, double date, double result, double relative, int age = 40,
                  const std::string& sex = "M", int workload = 600) {
    return {name, date, result, relative, sex, age, workload};
}

class ComparisonModelTest : public ::testing::Test {
protected:
    // Rows are added in list order, so a row's place in the list is its index until a command
    // moves or removes rows.
    ComparisonModel Model(CompareTestType type, std::initializer_list<ComparisonRow> rows) {
        ComparisonModel model(type, norms.Folder());
        for (const ComparisonRow& row : rows) model.AddRow(row);
        return model;
    }
    // GoogleTest builds a new fixture for each test, so a test that rewrites the limits does so
    // through its own NormFiles object.
    NormFiles norms;
};

}  // namespace

// Rows of equal dates keep the order they were loaded in. With the dates 2, 2
// and 1, exchanging the first row with the third would pass it over the second.
TEST_F(ComparisonModelTest, SortByDateMovesWholeRowsAndKeepsEqualDatesInLoadedOrder) {
    struct Case {
        std::vector<double> dates;
        // In the second case the date 1 stands at 1 and 4, the date 2 at 3 and the date 3 at 0, 2
        // and 5, which gives 1, 4, 3, 0, 2, 5.
        std::vector<int> loadedIndexes;  // of the rows in their sorted order
    } cases[] = {
        {{2, 2, 1}, {2, 0, 1}},
        {{3, 1, 3, 2, 1, 3}, {1, 4, 3, 0, 2, 5}},
        {{5, 4, 3, 2, 1}, {4, 3, 2, 1, 0}},
        {{1, 2, 3}, {0, 1, 2}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        ComparisonModel m(CompareTestType::Astrand, norms.Folder());
        for (size_t i = 0; i < c.dates.size(); ++i) {
            const int n = static_cast<int>(i);
            // Every field is computed from the loaded index n, so a field left behind by the sort
            // shows up as a mismatch. Row 3, for example, has result 3.5, relative result 30, age
            // 23, sex F and workload 300.
            ComparisonRow row = Row("R" + std::to_string(n), c.dates[i], n + 0.5, 10.0 * n, 20 + n, n % 2 ? "F" : "M",
                                    100 * n);
            row.personId = 1000 + n;
            row.classified = n % 3 != 0;
            m.AddRow(row);
        }
        m.SortByDate();
        // An assertion rather than an expectation, because the loop below uses the row number as
        // an index into loadedIndexes.
        ASSERT_EQ(m.RowCount(), static_cast<int>(c.loadedIndexes.size()));
        for (int k = 0; k < m.RowCount(); ++k) {
            const int from = c.loadedIndexes[static_cast<size_t>(k)];
            const ComparisonRow row = m.Row(k);
            EXPECT_EQ(row.name, "R" + std::to_string(from)) << k;
            EXPECT_EQ(row.date, c.dates[static_cast<size_t>(from)]);
            EXPECT_EQ(row.result, from + 0.5);
            EXPECT_EQ(row.relativeResult, 10.0 * from);
            EXPECT_EQ(row.age, 20 + from);
            EXPECT_EQ(row.sex, from % 2 ? "F" : "M");
            EXPECT_EQ(row.workload, 100 * from);
            EXPECT_EQ(row.personId, 1000 + from);
            EXPECT_EQ(row.classified, from % 3 != 0);
        }
    }
}

// A window reads the norm files once as it refreshes: every class and limit
// after that comes from what was read, however many rows ask, until the next reading.
TEST_F(ComparisonModelTest, ClassesComeFromTheLastReadingOfTheNormFiles) {
    int reads = 0;
    ComparisonModel m(CompareTestType::Astrand, norms.Folder());
    // The replacement reader counts its calls and still loads the tables, so the classes stay real
    // while the readings can be counted.
    m.SetNormReader([&reads](const std::string& folder) {
        ++reads;
        TTestClassification::LoadNormTables(folder);
    });
    // Men aged 40 to 44: limits 38 .. 63; aged 75: a stand-in row, 45 .. 70.
    for (int i = 0; i < 50; ++i) m.AddRow(Row("A", i, 1, 40, i % 2 ? 40 : 75));
    EXPECT_EQ(m.GetResultClass(0), 1);  // read at the first class
    EXPECT_EQ(reads, 1);
    for (int i = 0; i < m.RowCount(); ++i) m.ChartClass(i);
    EXPECT_TRUE(m.AnyClassFromStandInRow());
    // Row 1 has an odd number and is therefore the man of 40; row 0 is the one aged 75, whose
    // lowest limit of 45 puts his 40 in class 1.
    EXPECT_EQ(m.GetClassLimit(1, 0), 38);
    EXPECT_EQ(reads, 1);

    norms.WriteLimits(60, 50);  // a man of 40: limit 0 now 68
    // The files have changed but the tables in memory have not: 40 still lies between the old
    // limits 38 and 43, which is class 2. After the next reading it lies below 68, which is class
    // 1.
    EXPECT_EQ(m.GetResultClass(1), 2);
    m.ReadNormTables();
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(m.GetResultClass(1), 1);
    EXPECT_EQ(m.GetClassLimit(1, 0), 68);
    EXPECT_EQ(reads, 2);
}

TEST_F(ComparisonModelTest, WorkloadsAreKeptForAstrandComparisonsOnly) {
    // The row does carry a workload of 600, yet the vector stays empty for WHO. Code that indexes
    // Workloads by row must therefore know the comparison's type first.
    EXPECT_TRUE(Model(CompareTestType::WHO, {Row("A", 1, 2, 20)}).Workloads.empty());
    EXPECT_EQ(Model(CompareTestType::Astrand, {Row("A", 1, 2, 20)}).Workloads.size(), 1u);
}

TEST_F(ComparisonModelTest, StatisticsTakeTheFirstOfEqualBestAndWorst) {
    // The absolute results are all 1, so only the relative ones can decide: 40 stands at 0 and 2,
    // 30 at 1 and 3, and the average is 140 / 4 = 35. Best and worst are row indexes, while
    // earliest and latest are dates.
    ComparisonModel m = Model(CompareTestType::YMCA,
                              {Row("A", 5, 1, 40), Row("A", 3, 1, 30), Row("A", 4, 1, 40), Row("A", 6, 1, 30)});
    const ComparisonStatistics s = m.Statistics();
    EXPECT_EQ(s.count, 4);
    EXPECT_EQ(s.best, 0);
    EXPECT_EQ(s.worst, 1);
    EXPECT_DOUBLE_EQ(*s.average, 35);
    EXPECT_EQ(s.earliest, 3);
    EXPECT_EQ(s.latest, 6);
}

TEST_F(ComparisonModelTest, OneRowIsBestWorstAndAverageAndCannotBeRemoved) {
    ComparisonModel m = Model(CompareTestType::YMCA, {Row("A", 7, 3.2, 40)});
    const ComparisonStatistics s = m.Statistics();
    EXPECT_EQ(s.best, 0);
    EXPECT_EQ(s.worst, 0);
    EXPECT_DOUBLE_EQ(*s.average, 40);
    EXPECT_EQ(s.earliest, s.latest);
    // The last remaining row is refused and stays; an empty model gives a different answer, so a
    // caller can tell the two apart.
    EXPECT_EQ(m.Remove(0), RemoveAnswer::CantRemoveAll);
    EXPECT_EQ(m.RowCount(), 1);

    ComparisonModel empty(CompareTestType::YMCA);
    EXPECT_EQ(empty.Remove(0), RemoveAnswer::NothingToRemove);
}

TEST_F(ComparisonModelTest, RemovingARowKeepsEveryOtherRowTogether) {
    // Astrand is chosen because Workloads is filled for it, which lets the test see that this
    // vector shrinks with the others.
    ComparisonModel m = Model(CompareTestType::Astrand, {Row("A", 1, 1, 10, 21, "M", 100), Row("B", 2, 2, 20, 22, "F", 200),
                                                         Row("C", 3, 3, 30, 23, "M", 300), Row("D", 4, 4, 40, 24, "F", 400),
                                                         Row("E", 5, 5, 50, 25, "M", 500)});
    EXPECT_EQ(m.Remove(2), RemoveAnswer::Removed);
    EXPECT_EQ(m.Names, (std::vector<std::string>{"A", "B", "D", "E"}));
    EXPECT_EQ(m.Ages, (std::vector<int>{21, 22, 24, 25}));
    EXPECT_EQ(m.Workloads, (std::vector<int>{100, 200, 400, 500}));
    EXPECT_EQ(m.Sexes, (std::vector<std::string>{"M", "F", "F", "M"}));
    // E with its 50 stood at index 4 and moves up to 3 once C is gone, so an index taken before
    // Remove must not be used after it.
    EXPECT_EQ(m.Statistics().best, 3);
}

TEST_F(ComparisonModelTest, ClassesFollowTheNormRowOfAgeAndSex) {
    // Men aged 40 to 44 (band 8): limits 38, 43, 48, 53, 58, 63.
    struct Case {
        double relative;
        int age;
        const char* sex;
        // A value below limit 0 is class 1 and limit 0 itself is already class 2. Each higher
        // limit still belongs to the class beneath it: 43 gives 2 and 43.1 gives 3, 63 gives 6 and
        // 63.1 gives 7. Class 0 means no class, as for a result of 0 or an age of 11.
        int expected;
    } cases[] = {
        {0, 40, "M", 0},   {37.9, 40, "M", 1}, {38, 40, "M", 2},  {43, 40, "M", 2},  {43.1, 40, "M", 3},
        {63, 40, "M", 6},  {63.1, 40, "M", 7}, {50, 11, "M", 0},  {28, 40, "F", 2},  // women: 28 = limit 0
    };
    for (const Case& c : cases) {
        ComparisonModel m = Model(CompareTestType::WHO, {Row("A", 1, 1, c.relative, c.age, c.sex)});
        EXPECT_EQ(m.GetResultClass(0), c.expected) << c.relative << " at " << c.age << " " << c.sex;
    }
    // Ages 77 and 85 get the same limits. Limits are numbered 0 to 5, and asking for number 6
    // yields 0, whereas a row index past the end throws.
    ComparisonModel old = Model(CompareTestType::WHO, {Row("A", 1, 1, 50, 85), Row("B", 1, 1, 50, 77)});
    EXPECT_EQ(old.GetClassLimit(0, 0), 45);
    EXPECT_EQ(old.GetClassLimit(0, 5), old.GetClassLimit(1, 5));
    EXPECT_EQ(old.GetClassLimit(0, 6), 0);
    EXPECT_THROW(old.GetResultClass(2), std::out_of_range);
}

TEST_F(ComparisonModelTest, AstrandOverloadBeginsAboveTheNomogram) {
    struct Case {
        const char* sex;
        int workload;
        bool overload;
    } cases[] = {{"M", 1500, false}, {"M", 1501, true}, {"F", 900, false}, {"F", 901, true}};
    for (const Case& c : cases) {
        ComparisonModel astrand = Model(CompareTestType::Astrand, {Row("A", 1, 1, 40, 40, c.sex, c.workload)});
        const int plain = astrand.GetResultClass(0);
        // A class of 0 here would make the comparisons below pass for a row that was never
        // classified.
        EXPECT_NE(plain, 0);
        // Overload appears in ChartClass alone and replaces the norm class there; GetResultClass
        // is read without it. WHO rows with the same workloads keep their norm class.
        EXPECT_EQ(astrand.ChartClass(0), c.overload ? ComparisonModel::kOverloadClass : plain)
            << c.sex << " " << c.workload;
        ComparisonModel who = Model(CompareTestType::WHO, {Row("A", 1, 1, 40, 40, c.sex, c.workload)});
        EXPECT_EQ(who.ChartClass(0), plain);
    }
}

TEST_F(ComparisonModelTest, AResultThatIsNotANumberHasNoClassAndNoStatistic) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Infinity would win as the best and NaN would spoil the average, so both rows must be
    // skipped. That leaves row 1 as best, worst and average at once.
    ComparisonModel m = Model(CompareTestType::Astrand, {Row("A", 1, 2, inf), Row("B", 2, 3, 30), Row("C", 3, 0, nan)});
    EXPECT_EQ(m.GetResultClass(0), 0);
    EXPECT_EQ(m.GetResultClass(2), 0);
    const ComparisonStatistics s = m.Statistics();
    EXPECT_EQ(s.best, 1);
    EXPECT_EQ(s.worst, 1);
    EXPECT_DOUBLE_EQ(*s.average, 30);

    ComparisonModel none = Model(CompareTestType::Astrand, {Row("A", 1, 2, inf)});
    // With no finite relative result the optional figures stay empty, so they must be tested
    // before they are dereferenced.
    EXPECT_FALSE(none.Statistics().best);
    EXPECT_FALSE(none.Statistics().average);
}

TEST_F(ComparisonModelTest, KeepingOneRowPerPersonFindsTheirRowsWhereverTheyStand) {
    struct Case {
        std::vector<std::string> names;
        std::vector<int> ids;
        std::vector<double> results;
        bool best;
        // Kept rows stay in loaded order, not grouped by person: from A 1, B 4, A 3, B 2 the best
        // are B's 4 and then A's 3.
        std::vector<double> kept;  // results of the rows kept
    } cases[] = {
        {{"A", "A", "A"}, {1, 1, 1}, {2.1, 2.5, 2.5}, true, {2.5}},
        {{"A", "A", "A"}, {1, 1, 1}, {2.1, 2.5, 2.5}, false, {2.1}},
        {{"A", "B", "A"}, {1, 2, 1}, {1, 2, 3}, true, {2, 3}},
        {{"A", "B", "A", "B"}, {1, 2, 1, 2}, {1, 4, 3, 2}, true, {4, 3}},
        {{"A", "B", "A", "B"}, {1, 2, 1, 2}, {1, 4, 3, 2}, false, {1, 2}},
        {{"A", "A", "B", "B", "A"}, {1, 1, 2, 2, 1}, {1, 2, 3, 4, 5}, true, {4, 5}},
        {{"A", "A", "B", "B", "A"}, {1, 1, 2, 2, 1}, {1, 2, 3, 4, 5}, false, {1, 3}},
        {{"anna X", "Anna X"}, {1, 2}, {1, 2}, true, {1, 2}},
        {{"A", "A"}, {1, 7}, {1, 2}, true, {1, 2}},  // two persons of one name
        {{"A", "A"}, {-1, -1}, {3, 3}, false, {3}},
    };
    for (const Case& c : cases) {
        ComparisonModel m(CompareTestType::Astrand, norms.Folder());
        for (size_t i = 0; i < c.names.size(); ++i) {
            // The age encodes the loaded index as 30 + i, which lets the checks below find the
            // source of a kept row. Of two equal results either row passes, since the case lists
            // only the value.
            ComparisonRow row = Row(c.names[i], static_cast<double>(i), c.results[i], 10 * c.results[i],
                                    30 + static_cast<int>(i), "M", 100 * static_cast<int>(i));
            row.personId = c.ids[i];
            m.AddRow(row);
        }
        // The commands answer true even where each person has one row and nothing is removed; only
        // the empty model below gets false.
        ASSERT_TRUE(c.best ? m.KeepBestPerPerson() : m.KeepWorstPerPerson());
        EXPECT_EQ(m.Results, c.kept);
        for (int i = 0; i < m.RowCount(); ++i) {
            // Every vector of a kept row comes from that row.
            const int from = m.Ages[i] - 30;
            EXPECT_EQ(m.Dates[i], from);
            EXPECT_EQ(m.Workloads[i], 100 * from);
            EXPECT_EQ(m.RelativeResults[i], 10 * c.results[from]);
            EXPECT_EQ(m.PersonIds[i], c.ids[from]);
            EXPECT_EQ(m.Names[i], c.names[from]);
        }
        // A second command finds one row per person and keeps them all.
        const auto before = m.Results;
        m.KeepWorstPerPerson();
        EXPECT_EQ(m.Results, before);
    }
    ComparisonModel empty(CompareTestType::Astrand);
    EXPECT_FALSE(empty.KeepBestPerPerson());
}

TEST_F(ComparisonModelTest, BestPerPersonComparesAbsoluteResults) {
    // The two measures disagree on purpose: 3.0 is the larger absolute result and 40 the larger
    // relative one. Statistics ranks by the relative result, this command by the absolute one.
    ComparisonModel m = Model(CompareTestType::YMCA, {Row("A", 1, 3.0, 35), Row("A", 2, 2.8, 40)});
    m.KeepBestPerPerson();
    EXPECT_EQ(m.Results, std::vector<double>{3.0});
}
