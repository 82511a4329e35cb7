/*
 * Tests how two number files become the static norm tables, and how age, sex and a value lead to a
 * class. The files hold counting numbers, so each table cell tells its own place in the file and a
 * mixed-up index shows as a wrong number. The fixture clears the shared tables before each test
 * and restores their earlier content afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/TempDir.h"
#include "exercise/frame/TestClassification.h"

namespace {

// Lines break after every seventh number, which fits neither 16 age bands nor 6 limits. A loader
// that took line ends for row ends would therefore fail.
std::string Numbers(int first, int count, const char* separator = " ") {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(first + i) + (i % 7 == 6 ? "\n" : separator);
    return text;
}

class TTestClassificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedMale = TTestClassification::MaleNormTable;
        savedFemale = TTestClassification::FemaleNormTable;
        // The copies are taken before this. Starting from zeros lets a test tell a cell that was
        // never written from one that was loaded.
        TTestClassification::MaleNormTable = {};
        TTestClassification::FemaleNormTable = {};
    }
    void TearDown() override {
        TTestClassification::MaleNormTable = savedMale;
        TTestClassification::FemaleNormTable = savedFemale;
    }
    // Men 1..96, women 101..196, in file order.
    void WriteCountingFiles() {
        WriteFileBytes(dir.File("Male_class.num"), Numbers(1, 96));
        WriteFileBytes(dir.File("Female_class.num"), Numbers(101, 96, "\t"));
    }
    double Limit(int age, const char* sex, int index) {
        TTestClassification c;
        c.SetPerson(age, sex);
        return c.GetLimit(index);
    }

    TempDir dir;
    TTestClassification::NormTable savedMale{}, savedFemale{};
};

}  // namespace

TEST_F(TTestClassificationTest, FilesAreReadLimitMajor) {
    WriteCountingFiles();
    ASSERT_TRUE(TTestClassification::LoadNormTables(dir.path()));
    for (int band = 0; band < 16; ++band) {
        for (int limit = 0; limit < 6; ++limit) {
            // The file lists one limit for all 16 bands before the next limit begins. Band 2 at
            // limit 1 is thus number 16 + 2 + 1 = 19.
            EXPECT_EQ(TTestClassification::MaleNormTable[band][limit], 16 * limit + band + 1);
            EXPECT_EQ(TTestClassification::FemaleNormTable[band][limit], 100 + 16 * limit + band + 1);
        }
    }
}

TEST_F(TTestClassificationTest, AgeAndSexPickTheRow) {
    WriteCountingFiles();
    ASSERT_TRUE(TTestClassification::LoadNormTables(dir.path()));
    struct Case { int age; const char* sex; double firstLimit; };
    // The first limit is the band's index plus 1. From 20 on a band spans five years: 20 and 24
    // give 5, 25 gives 6. Below 12 there is no row and the limit is 0; above 79 the last row goes
    // on. Only an exact "M" selects the men's table, so "m" and an empty text get the women's.
    const Case cases[] = {
        {11, "M", 0},  {12, "M", 1},   {13, "M", 1},   {19, "M", 4},   {20, "M", 5},
        {24, "M", 5},  {25, "M", 6},   {64, "M", 13},  {65, "M", 14},  {79, "M", 16},
        {80, "M", 16}, {95, "M", 16},  {-3, "M", 0},
        {12, "F", 101}, {12, "m", 101}, {12, "", 101},
    };
    for (const auto& c : cases) EXPECT_EQ(Limit(c.age, c.sex, 0), c.firstLimit) << c.age << " " << c.sex;
    // Age 40 is band 8, and its last limit comes after five full groups of 16: 80 + 8 + 1 = 89.
    EXPECT_EQ(Limit(40, "M", 5), 80 + 8 + 1);
    EXPECT_EQ(Limit(11, "M", 5), 0);
}

TEST_F(TTestClassificationTest, SixLimitsMakeSevenClasses) {
    // Row 4 covers the ages 20 to 24, so the person of 22 below is judged by these limits.
    TTestClassification::FemaleNormTable[4] = {25, 30, 35, 40, 45, 50};
    TTestClassification c;
    c.SetPerson(22, "F");
    struct Case { double value; int cls; };
    // A value equal to the first limit already belongs to the class above it (25 gives 2), while
    // one equal to a later limit stays in the class below (30 gives 2, 35 gives 3). Zero and NaN
    // give 0, no class, but a negative value gives 1.
    const Case cases[] = {
        {24.9, 1}, {25, 2}, {30, 2}, {30.1, 3}, {35, 3}, {40, 4}, {45, 5}, {50, 6}, {50.5, 7},
        {0, 0}, {-1, 1}, {std::numeric_limits<double>::quiet_NaN(), 0}, {INFINITY, 7},
    };
    for (const auto& k : cases) EXPECT_EQ(c.Classify(k.value), k.cls) << k.value;

    TTestClassification young;
    young.SetPerson(11, "F");
    EXPECT_EQ(young.Classify(40), 0);
}

TEST_F(TTestClassificationTest, MissingFileKeepsTheTables) {
    TTestClassification::MaleNormTable[0][0] = 33;
    // The men's file is complete and only the women's is absent. Had the men's been taken over,
    // the cell would hold 1 instead of 33, so neither table may change unless both files are
    // there.
    WriteFileBytes(dir.File("Male_class.num"), Numbers(1, 96));
    EXPECT_FALSE(TTestClassification::LoadNormTables(dir.path()));
    EXPECT_EQ(TTestClassification::MaleNormTable[0][0], 33);
    EXPECT_EQ(TTestClassification::MaleNormTable[1][0], 0);
}

TEST_F(TTestClassificationTest, UnreadableValueLeavesTheRestOfThatFile) {
    // The unreadable fourth token belongs to band 3 of limit 0, and the first cell of limit 1
    // would be the seventeenth number. Both marks must survive, while the three numbers before the
    // bad one are taken.
    TTestClassification::MaleNormTable[3][0] = -7;
    TTestClassification::MaleNormTable[0][1] = -8;
    WriteFileBytes(dir.File("Male_class.num"), "1 2 3 x 5 6");
    WriteFileBytes(dir.File("Female_class.num"), Numbers(101, 96));
    // A bad value does not count as a failed load, and the women's file is still read to its last
    // number, 101 + 95 = 196.
    EXPECT_TRUE(TTestClassification::LoadNormTables(dir.path()));
    EXPECT_EQ(TTestClassification::MaleNormTable[2][0], 3);
    EXPECT_EQ(TTestClassification::MaleNormTable[3][0], -7);
    EXPECT_EQ(TTestClassification::MaleNormTable[0][1], -8);
    EXPECT_EQ(TTestClassification::FemaleNormTable[15][5], 196);
}
