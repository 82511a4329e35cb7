/*
 * Checks the VO2max calculation with nomogram files in which each value is its own index, so that
 * a result tells which cell was read. The fixture writes a men's and a women's file to a temporary
 * folder, and Calculate builds a new calculator on them for each call. The factor table is passed
 * in as a function, so a test can choose between a row, no row and a failed query. Prompts are
 * recorded, which lets the tests check when the user is told something.
 */
#include <gtest/gtest.h>

#include <limits>

#include "base/Paths.h"
#include "config/TextCtrl.h"
#include "data/IxoHrFactorDataCtrl.h"
#include "exercise/frame/AstrandCalc.h"
#include "exercise/frame/Float32LittleEndian.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"

namespace {

// Little-endian float32 file whose value i is i + offset.
void WriteIndexNomogram(const std::string& path, float offset, int count = NomogramLayout::kValueCount) {
    // A smaller count gives a file that ends early, which the short file test needs.
    std::string bytes;
    for (int i = 0; i < count; ++i) AppendFloat32LE(bytes, static_cast<float>(i) + offset);
    WriteFileBytes(path, bytes);
}

// A factor table that has no row for any heart rate.
bool NoRow(int&, int& age, double& factor) {
    // Returning true with -1 in both values means that the query worked but found no row. A failed
    // query returns false instead.
    age = -1;
    factor = -1.0;
    return true;
}

// A factor table whose every row holds 1.
bool FactorOne(int&, int& age, double& factor) {
    age = 25;
    factor = 1.0;
    return true;
}

// Larger than the highest men's index expected below, 476, so a result shows which of the two
// files it came from.
constexpr float kWomenOffset = 1000;

class AstrandCalcTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
        WriteIndexNomogram(dir.File("menAstrand.bin"), 0);
        WriteIndexNomogram(dir.File("womenAstrand.bin"), kWomenOffset);
    }
    double Calculate(const std::string& sex, int maxHr, int workload, int heartRate,
                     AstrandCalc::HrFactorLookup lookup = FactorOne) {
        // The lookup comes first, then the person and the test values, and GetFactor is read after
        // CalculateVO2max.
        AstrandCalc calc(lookup, dir.path());
        calc.SetPerson(40, sex, maxHr);
        calc.SetTestValues(workload, heartRate);
        // No value reads as NaN, which equals no expected number.
        const double vo2 = calc.CalculateVO2max().value_or(kNaN);
        factor = calc.GetFactor().value_or(kNaN);
        return vo2;
    }
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    RecordingPrompts prompts;
    TempDir dir;
    double factor = 0;
};

}  // namespace

TEST_F(AstrandCalcTest, NomogramCellIsTheFirstColumnAtOrAboveTheWorkload) {
    struct Case { const char* sex; int workload; int heartRate; double expected; };
    // The index is (heart rate - 118) * 9 + column. Men's columns go from 300 to 1500 in steps of
    // 150, women's from 300 to 900 in steps of 75. So M 1200 at 166 is 48 * 9 + 6 = 438, and F 376
    // at 119 is 9 + 2 = 11. A workload above the last column or a rate outside 118 to 170 gives 0.
    // Only a capital M selects the men's file.
    const Case cases[] = {
        {"M", 300, 118, 0},      {"M", 1500, 170, 476},   {"M", 0, 118, 0},
        {"M", 301, 118, 1},      {"M", 1200, 166, 438},   {"M", 1501, 150, 0},
        {"M", 600, 117, 0},      {"M", 600, 171, 0},
        {"F", 900, 118, kWomenOffset + 8}, {"F", 901, 118, 0}, {"F", 376, 119, kWomenOffset + 11},
        {"m", 300, 118, kWomenOffset},     {"", 300, 118, kWomenOffset},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Calculate(c.sex, 195, c.workload, c.heartRate), c.expected)
            << c.sex << " " << c.workload << " kpm/min at " << c.heartRate;
    }
    EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(AstrandCalcTest, FactorBeyondTheTableFollowsTheMaximalHeartRate) {
    struct Case { int maxHr; double factor; };
    // The table covers 141 to 221 bpm. Above it the factor is 1.13, below it 0.58. The 19 is the
    // cell for 450 at 120: 2 * 9 + 1.
    for (const auto& c : {Case{222, 1.13}, Case{260, 1.13}, Case{140, 0.58}, Case{0, 0.58}}) {
        EXPECT_DOUBLE_EQ(Calculate("M", c.maxHr, 450, 120, NoRow), c.factor * 19) << c.maxHr;
        EXPECT_DOUBLE_EQ(factor, c.factor) << c.maxHr;
    }
    EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(AstrandCalcTest, MissingRowInsideTheTableGivesNoResultAndSaysWhyOncePerHeartRate) {
    // One calculator serves all four rounds, since it remembers which rates it has reported: the
    // second 160 adds no prompt, which leaves three.
    AstrandCalc calc(NoRow, dir.path());
    for (int maxHr : {160, 141, 221, 160}) {
        calc.SetPerson(60, "M", maxHr);
        calc.SetTestValues(450, 120);
        EXPECT_EQ(calc.CalculateVO2max(), 0.0) << maxHr;
        EXPECT_EQ(calc.GetFactor(), 0.0) << maxHr;
    }
    ASSERT_EQ(prompts.Count(), 3u);
    EXPECT_NE(prompts.Texts()[0].find("160 bpm"), std::string::npos) << prompts.Texts()[0];
    EXPECT_NE(prompts.Texts()[2].find("221 bpm"), std::string::npos) << prompts.Texts()[2];
}

TEST_F(AstrandCalcTest, FactorFromTheTableIsUsedAsItIs) {
    int askedFor = 0;
    auto table = [&](int& maxHr, int& age, double& f) {
        askedFor = maxHr;
        // The age in the row differs from the person's 40, and the factor is still taken
        // unchanged.
        age = 70;
        f = 0.63;
        return true;
    };
    EXPECT_DOUBLE_EQ(Calculate("M", 150, 450, 120, table), 0.63 * 19.0f);
    EXPECT_EQ(askedFor, 150);
    EXPECT_DOUBLE_EQ(factor, 0.63);
}

TEST_F(AstrandCalcTest, FactorComesFromTheBuiltInTable) {
    TestDatabase t;
    CIxoHrFactorDataCtrl table(&t.db);
    auto lookup = [&](int& maxHr, int& age, double& f) { return table.Lookup(maxHr, age, f); };
    struct Case { int maxHr; double factor; };
    // 150, 195 and 221 are inside the table, 140 and 222 just beyond its ends.
    for (const auto& c : {Case{150, 0.63}, Case{195, 1.0}, Case{221, 1.13}, Case{140, 0.58}, Case{222, 1.13}}) {
        Calculate("M", c.maxHr, 450, 120, lookup);
        EXPECT_DOUBLE_EQ(factor, c.factor) << c.maxHr;
    }
}

// A factor table that could not be read gives no value, not the 0 of a damaged
// table or of an overload; the next query that gets through gives the value again.
TEST_F(AstrandCalcTest, FailedFactorQueryGivesNoValue) {
    // The lookup captures this by reference, so the same calculator can meet a failing query and
    // then a working one.
    bool answers = false;
    AstrandCalc calc(
        [&](int&, int& age, double& f) {
            age = 25;
            f = 1.0;  // what a query would write before it fails
            return answers;
        },
        dir.path());
    struct Case { int maxHr; int workload; };
    // In the table, beyond both its ends, and an overload.
    for (const auto& c : {Case{190, 450}, Case{160, 450}, Case{230, 450}, Case{130, 450}, Case{190, 1650}}) {
        calc.SetPerson(40, "M", c.maxHr);
        calc.SetTestValues(c.workload, 120);
        answers = false;
        EXPECT_EQ(calc.CalculateVO2max(), std::nullopt) << c.maxHr << " " << c.workload;
        EXPECT_EQ(calc.GetFactor(), std::nullopt) << c.maxHr << " " << c.workload;
        answers = true;
        // Once the query works, 1650 is an overload and gives 0. The factor is 1.0 even for 230
        // and 130, because a row that is found goes before the fixed end values.
        EXPECT_EQ(calc.CalculateVO2max(), c.workload == 450 ? 19.0 : 0.0) << c.maxHr << " " << c.workload;
        EXPECT_EQ(calc.GetFactor(), 1.0) << c.maxHr;
    }
    EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(AstrandCalcTest, MissingFileIsReportedOnceAndGivesZeroForBothSexes) {
    std::remove(dir.File("womenAstrand.bin").c_str());
    // The person is a man and the men's file is there, yet the result is 0: one missing file stops
    // the calculation for both sexes.
    EXPECT_DOUBLE_EQ(Calculate("M", 195, 450, 120), 0);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Texts()[0], "'womenAstrand.bin'-file doesn't exists!\nCannot calculate VO2 values!");

    // Every new calculator tries again.
    WriteIndexNomogram(dir.File("womenAstrand.bin"), kWomenOffset);
    EXPECT_DOUBLE_EQ(Calculate("M", 195, 450, 120), 19);
    EXPECT_EQ(prompts.Count(), 1u);
}

TEST_F(AstrandCalcTest, ShortFileLeavesTheUncoveredValuesZero) {
    WriteIndexNomogram(dir.File("menAstrand.bin"), 0, 10);
    // Ten values cover the indexes 0 to 9. 1350 at 118 is column 7 and still read, 450 at 119 is 9
    // + 1 = 10, the first one not covered.
    EXPECT_DOUBLE_EQ(Calculate("M", 195, 1350, 118), 7);
    EXPECT_DOUBLE_EQ(Calculate("M", 195, 450, 119), 0);  // index 10
    EXPECT_EQ(prompts.Count(), 0u);
}
