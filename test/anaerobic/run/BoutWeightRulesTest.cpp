/*
 * Checks the arithmetic on kilogram and gram fields, the reading of a percentage in tenths and the
 * condition for saving.
 */
#include <gtest/gtest.h>

#include "anaerobic/run/BoutWeightRules.h"

using bout_weight::KgAndGrams;

TEST(BoutWeightRules, TheGramsCarryIntoTheKilograms) {
    // A step below zero grams borrows a kilogram, 7 kg -100 g becoming 6 kg 900 g, but at 0 kg
    // there is none to borrow and the weight stays zero.
    const std::pair<KgAndGrams, KgAndGrams> cases[] = {
        {{7, -100}, {6, 900}}, {{0, -100}, {0, 0}},  {{7, 1000}, {8, 0}},
        {{0, 1000}, {1, 0}},   {{7, 500}, {7, 500}}, {{999, 900}, {999, 900}},
    };
    for (const auto& [arrowed, carried] : cases)
        EXPECT_EQ(bout_weight::Carry(arrowed), carried) << arrowed.kg << " kg " << arrowed.grams << " g";
    EXPECT_DOUBLE_EQ(bout_weight::Kilograms({7, 500}), 7.5);
    EXPECT_DOUBLE_EQ(bout_weight::Percent(125), 12.5);
}

TEST(BoutWeightRules, APercentageThatIsNoNumberCountsAsSevenAndAHalf) {
    const std::pair<const char*, int> cases[] = {
        {"12,5", 125}, {"7,5", 75}, {"3", 30}, {"abc", 75}, {"", 75}, {"-999", 75}, {"12.5", 75},
    };
    for (const auto& [text, tenths] : cases) EXPECT_EQ(bout_weight::TenthsOf(text), tenths) << text;
    // -999 is the one number read as no value; its neighbour -998 is still accepted.
    EXPECT_FALSE(bout_weight::ReadPercent("-999").has_value());
    EXPECT_TRUE(bout_weight::ReadPercent("-998").has_value());
}

TEST(BoutWeightRules, SaveNeedsANameAndABout) {
    EXPECT_FALSE(bout_weight::CanSave(true, 1));
    EXPECT_FALSE(bout_weight::CanSave(false, 0));
    EXPECT_TRUE(bout_weight::CanSave(false, 1));
}
