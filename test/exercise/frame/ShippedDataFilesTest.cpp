/*
 * Checks the data files in the program folder: the two binary nomograms and the two norm tables.
 * The nomograms are read here as raw little-endian floats, apart from the calculator, and tested
 * for their order between neighbouring cells and for chosen cells. The norms go through
 * TTestClassification's own loader, and one test joins both halves by classifying the calculator's
 * result. The norm tables are static, so a test that loads them copies them first and puts the
 * copies back at its end.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "base/Paths.h"
#include "exercise/frame/AstrandCalc.h"
#include "exercise/frame/Float32LittleEndian.h"
#include "exercise/frame/NomogramLayout.h"
#include "exercise/frame/TestClassification.h"
#include "support/TempDir.h"

using namespace NomogramLayout;

namespace {

// A wrong size is only noted with EXPECT, since gtest's ASSERT cannot be used in a function that
// returns a value. Callers therefore have to assert the number of values before they index the
// result.
std::vector<float> ReadNomogram(const std::string& name) {
    const std::string bytes = ReadFileBytes(Paths::Join(Paths::ProgramFolder(), name));
    EXPECT_EQ(bytes.size(), kFileBytes) << name;
    std::vector<float> values;
    // A tail of fewer than four bytes is dropped, so a cut file gives fewer values and no read
    // past the end.
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        values.push_back(ReadFloat32LE(reinterpret_cast<const unsigned char*>(bytes.data() + i)));
    }
    return values;
}

}  // namespace

TEST(ShippedDataFiles, NomogramsFallWithHeartRateAndRiseWithWorkload) {
    for (const char* name : {kMenFile, kWomenFile}) {
        const auto v = ReadNomogram(name);
        ASSERT_EQ(v.size(), std::size_t(kValueCount)) << name;
        for (int hr = kFirstHeartRate; hr <= kLastHeartRate; ++hr) {
            for (int c = 0; c < kColumns; ++c) {
                const float value = v[Index(hr, c)];
                // The first row has no row before it and the first column none to its left, so
                // these comparisons are skipped there. Both comparisons are strict: two equal
                // neighbours fail as well.
                if (hr > kFirstHeartRate) {
                    EXPECT_LT(value, v[Index(hr - 1, c)]) << name << " " << hr << "/" << c;
                }
                if (c > 0) {
                    EXPECT_GT(value, v[Index(hr, c - 1)]) << name << " " << hr << "/" << c;
                }
            }
        }
    }
}

// Cells of the published nomogram (in its algebraic form) across the workload
// range; the lowest workloads are where a wrong oxygen scale shows most.
TEST(ShippedDataFiles, NomogramsHoldThePublishedCells) {
    struct Cell {
        bool men;
        int workload;  // kpm/min
        int heartRate;
        float vo2max;  // l/min
    };
    const Cell cells[] = {
        {true, 300, 130, 1.82f},  {true, 300, 150, 1.40f},  {true, 300, 166, 1.18f},
        {true, 450, 130, 2.43f},  {true, 450, 150, 1.87f},  {true, 450, 166, 1.58f},
        {true, 600, 130, 3.05f},  {true, 600, 150, 2.35f},  {true, 600, 166, 1.98f},
        {true, 900, 130, 4.29f},  {true, 900, 150, 3.30f},  {true, 900, 166, 2.79f},
        {true, 1200, 130, 5.52f}, {true, 1200, 150, 4.25f}, {true, 1200, 166, 3.59f},
        {true, 1500, 130, 6.76f}, {true, 1500, 150, 5.20f}, {true, 1500, 166, 4.40f},
        {false, 300, 120, 2.50f}, {false, 300, 140, 1.76f}, {false, 300, 170, 1.21f},
        {false, 450, 120, 3.30f}, {false, 450, 140, 2.32f}, {false, 450, 170, 1.60f},
        {false, 600, 120, 4.10f}, {false, 600, 140, 2.88f}, {false, 600, 170, 1.99f},
        {false, 900, 120, 5.70f}, {false, 900, 140, 4.00f}, {false, 900, 170, 2.76f},
    };
    const auto men = ReadNomogram(kMenFile);
    const auto women = ReadNomogram(kWomenFile);
    ASSERT_EQ(men.size(), std::size_t(kValueCount));
    ASSERT_EQ(women.size(), std::size_t(kValueCount));
    for (const Cell& c : cells) {
        // The column is searched by workload because ColumnWorkload depends on the sex too.
        // Without a match the loop ends at kColumns, and the assert below stops the test before
        // Index gets a column outside the table.
        int column = 0;
        while (column < kColumns && ColumnWorkload(c.men, column) != c.workload) ++column;
        ASSERT_LT(column, kColumns) << c.workload;
        const float value = (c.men ? men : women)[Index(c.heartRate, column)];
        // The tolerance is 2 percent of the expected cell, so 1.18 may be off by about 0.024 and
        // 6.76 by about 0.135.
        EXPECT_NEAR(value, c.vo2max, c.vo2max * 0.02f)
            << (c.men ? "men " : "women ") << c.workload << " kpm/min at " << c.heartRate << " bpm";
    }
}

// A woman of 35 (maximal heart rate 185, factor 0.88) weighing 65 kg at
// 300 kpm/min and 130 bpm: about 27.9 ml/kg/min, "Fair" for her age.
TEST(ShippedDataFiles, NomogramAndNormsClassifyAWomanAtTheLowestWorkloadAsPublished) {
    // The calculator gets its age factor through this callback: the maximal heart rate goes in,
    // age and factor come back through the references. It answers for 185 alone and returns false
    // for other rates, so a wrong rate passed on would not find the factor.
    AstrandCalc calc([](int& maxHeartRate, int& age, double& factor) {
        if (maxHeartRate != 185) return false;
        age = 35;
        factor = 0.88;
        return true;
    });
    calc.SetPerson(35, "F", 185);
    calc.SetTestValues(300, 130);
    // The result is in l/min; times 1000 and divided by 65 kg it becomes ml/kg/min, so 27.9 stands
    // for about 1.81 l/min. A missing result makes value() throw, which fails the test.
    const double perKg = calc.CalculateVO2max().value() * 1000 / 65;
    EXPECT_NEAR(perKg, 27.9, 0.2);

    const auto savedMale = TTestClassification::MaleNormTable;
    const auto savedFemale = TTestClassification::FemaleNormTable;
    ASSERT_TRUE(TTestClassification::LoadNormTables());
    TTestClassification classification;
    classification.SetPerson(35, "F");
    // For a woman of 35 the second limit is 27 and the third 31. 27.9 lies between them, which is
    // class 3.
    EXPECT_EQ(classification.Classify(perKg), 3);
    TTestClassification::MaleNormTable = savedMale;
    TTestClassification::FemaleNormTable = savedFemale;
}

TEST(ShippedDataFiles, NormsHoldNinetySixLimitsAndClassifyAsPublished) {
    for (const char* name : {TTestClassification::kMaleFile, TTestClassification::kFemaleFile}) {
        std::istringstream in(ReadFileBytes(Paths::Join(Paths::ProgramFolder(), name)));
        int count = 0;
        // The loop ends at the first token that is not an integer as well as at the end of the
        // file. Only the end sets eof, which is how the check below tells the two apart. 96 is 16
        // age rows of 6 limits.
        for (int value; in >> value;) ++count;
        EXPECT_TRUE(in.eof()) << name << " holds something that is not an integer";
        EXPECT_EQ(count, 96) << name;
    }

    const auto savedMale = TTestClassification::MaleNormTable;
    const auto savedFemale = TTestClassification::FemaleNormTable;
    ASSERT_TRUE(TTestClassification::LoadNormTables());
    struct Case { int age; const char* sex; double vo2; int cls; };
    // At 22 a man's first limit is 32 and his last 62, so 31.9 stays in class 1 and 62.5 reaches
    // class 7.
    const Case cases[] = {
        {22, "M", 44.0, 4}, {22, "M", 31.9, 1}, {22, "M", 62.5, 7},
        {62, "F", 31.0, 7}, {62, "F", 16.0, 2}, {45, "F", 27.0, 3},
    };
    for (const auto& c : cases) {
        TTestClassification classification;
        classification.SetPerson(c.age, c.sex);
        EXPECT_EQ(classification.Classify(c.vo2), c.cls) << c.age << c.sex << " " << c.vo2;
    }
    // Published limits; below 20 and above 64 the nearest published row stands in.
    struct Limit {
        int age;
        const char* sex;
        int index;
        int value;
    };
    // The index runs from 0 to 5 over the six limits. Ages 12 and 20 both give 32 as a man's first
    // limit, which shows the youngest rows repeating the one for 20.
    const Limit limits[] = {
        {20, "M", 0, 32}, {24, "M", 5, 62}, {37, "M", 2, 38}, {62, "M", 0, 21}, {62, "M", 5, 40},
        {20, "F", 0, 27}, {35, "F", 1, 27}, {35, "F", 2, 31}, {57, "F", 3, 27}, {64, "F", 5, 30},
        {12, "M", 0, 32}, {19, "F", 5, 51}, {65, "M", 3, 32}, {79, "F", 0, 16},
    };
    for (const auto& l : limits) {
        TTestClassification classification;
        classification.SetPerson(l.age, l.sex);
        EXPECT_EQ(classification.GetLimit(l.index), l.value) << l.age << l.sex << " limit " << l.index;
    }
    TTestClassification::MaleNormTable = savedMale;
    TTestClassification::FemaleNormTable = savedFemale;
}
