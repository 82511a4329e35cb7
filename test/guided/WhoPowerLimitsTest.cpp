/*
 * Checks how a person's weight and age select power limits and how the limit file is read. Weight
 * gives one of twelve classes and age one of three groups, and For turns the two into three
 * ranges, one per level. Parse works on bytes in memory, here built by rule so that a value
 * reveals its place, while Load reads the file for men or women from a directory. Both return an
 * empty result for bad input, so the tests check it before they use the limits.
 */
#include "guided/WhoPowerLimits.h"

#include <gtest/gtest.h>

#include "guided/WhoLimitBytes.h"
#include "support/TempDir.h"

// Bounds are inclusive: a man of 75 kg is still in class 4 and one of 76 kg in class 5. Weights
// above the last bound stay in class 11, and men and women have different bounds, so 72 kg is
// class 4 for one and 6 for the other.
TEST(WhoPowerLimits, WeightClassIsTheFirstBoundAtLeastTheWeight) {
    struct Case {
        bool man;
        int kg, weightClass;
    };
    const Case cases[] = {{true, 72, 4},    {true, 75, 4},    {true, 76, 5},  {true, 40, 0},
                          {true, 120, 11},  {true, 130, 11},  {false, 45, 0}, {false, 46, 1},
                          {false, 100, 11}, {false, 101, 11}, {false, 72, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(WhoPowerLimits::WeightClass(c.man, c.kg), c.weightClass) << c.man << " " << c.kg;
}

TEST(WhoPowerLimits, AgeGroupsSplitAfter35And54) {
    const std::pair<int, int> cases[] = {{20, 0}, {35, 0}, {36, 1}, {54, 1}, {55, 2}, {80, 2}};
    for (const auto& [age, group] : cases) EXPECT_EQ(WhoPowerLimits::AgeGroup(age), group) << age;
}

TEST(WhoPowerLimits, LevelsOfAClassAndGroupAreTheirThreeRows) {
    const auto limits = WhoPowerLimits::Parse(TracingLimitBytes());
    ASSERT_TRUE(limits);
    // Man of 72 kg aged 40: class 4, group 1, rows 3..5 at 72 × 4 + 8 × (3 + L − 1).
    const WhoPowerLimits::Levels levels = limits->For(4, 1);
    for (int level = 1; level <= 3; ++level) {
        // Each group owns three consecutive rows, so the row is 3 × group + level − 1. Level 1 of
        // group 1 is row 3 and reads 1043 and 2043.
        const int r = 3 + level - 1;
        EXPECT_EQ(levels[static_cast<size_t>(level - 1)], (WhoPowerLimits::Range{1040 + r, 2040 + r}))
            << level;
    }
    // The last pair of the file: class 11, row 3 × 2 + 2 = 8, hence 1000 + 110 + 8 = 1118.
    EXPECT_EQ(limits->For(11, 2)[2], (WhoPowerLimits::Range{1118, 2118}));
}

TEST(WhoPowerLimits, OnlyTheLowSixteenBitsCountAsASignedValue) {
    // 0xFFFF in the low half reads as −1, and 0x00010032 loses its upper half and leaves 0x32,
    // which is 50.
    const auto limits = WhoPowerLimits::Parse(WhoLimitBytes(
        [](int c, int r) { return std::pair<std::uint32_t, std::uint32_t>(0x0000FFFF, 0x00010032); }));
    ASSERT_TRUE(limits);
    EXPECT_EQ(limits->For(0, 0)[0], (WhoPowerLimits::Range{-1, 50}));
}

TEST(WhoPowerLimits, AFileOfAnyOtherLengthOrNoFileIsRefused) {
    const std::string good = TracingLimitBytes();
    // Twelve classes of nine rows, each with two words of four bytes: 12 × 9 × 8 = 864.
    ASSERT_EQ(good.size(), 864u);
    EXPECT_FALSE(WhoPowerLimits::Parse(good.substr(0, 863)));
    EXPECT_FALSE(WhoPowerLimits::Parse(good + '\0'));
    EXPECT_FALSE(WhoPowerLimits::Parse(""));

    TempDir dir;
    // The directory is still empty, so this is the case without a file.
    EXPECT_FALSE(WhoPowerLimits::Load(dir.path(), true));
    for (const auto& [bytes, loads] :
         {std::pair{good.substr(0, 863), false}, {good + "x", false}, {good, true}}) {
        // Each round overwrites the same file, and the good bytes come last, so a valid men's file
        // is present when the women's load is checked below.
        WriteFileBytes(dir.File("whomenpar.bin"), bytes);
        EXPECT_EQ(WhoPowerLimits::Load(dir.path(), true).has_value(), loads) << bytes.size();
    }
    EXPECT_FALSE(WhoPowerLimits::Load(dir.path(), false)) << "the women's file is another file";
}

// The shipped files are stand-ins computed by tools/datagen; these are the properties they promise.
TEST(WhoPowerLimits, ShippedFilesRiseWithLevelAndWeightAndFallWithAge) {
    for (bool man : {true, false}) {
        const auto limits = WhoPowerLimits::Load(SourceDir() + "/resources", man);
        ASSERT_TRUE(limits) << man;
        for (int c = 0; c < 12; ++c)
            for (int g = 0; g < 3; ++g) {
                const auto levels = limits->For(c, g);
                for (int l = 0; l < 3; ++l) {
                    const auto& range = levels[static_cast<size_t>(l)];
                    EXPECT_GT(range.high, range.low);
                    // Lows must rise strictly from level to level, but ranges may touch: in the
                    // men's values below, level 2 ends at 140, where level 3 begins.
                    if (l > 0) {
                        EXPECT_GT(range.low, levels[static_cast<size_t>(l - 1)].low);
                    }
                    // Neighbouring weight classes and age groups may share a value, so these two
                    // comparisons allow equality.
                    if (c > 0) {
                        EXPECT_GE(range.low, limits->For(c - 1, g)[static_cast<size_t>(l)].low);
                    }
                    if (g > 0) {
                        EXPECT_LE(range.high, limits->For(c, g - 1)[static_cast<size_t>(l)].high);
                    }
                }
            }
    }
    const auto men = WhoPowerLimits::Load(SourceDir() + "/resources", true);
    const auto women = WhoPowerLimits::Load(SourceDir() + "/resources", false);
    ASSERT_TRUE(men && women);
    EXPECT_EQ(men->For(4, 1), (WhoPowerLimits::Levels{{{85, 105}, {115, 140}, {140, 175}}}));
    EXPECT_EQ(women->For(0, 2)[0], (WhoPowerLimits::Range{25, 30}));
}
