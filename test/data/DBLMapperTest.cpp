#include <gtest/gtest.h>

#include "data/DBLMapper.h"

TEST(DBLMapper, ListsTheCountriesInOrderAndMapsExactly) {
    const auto& m = DBLMapper::GetInstance();
    ASSERT_EQ(m.Count(), 237u);
    EXPECT_EQ(m.DisplayTexts().front(), "Afghanistan");
    EXPECT_EQ(m.DisplayTexts().back(), "Zimbabwe");
    EXPECT_EQ(m.GetValue("Sweden"), "Sweden");
    EXPECT_EQ(m.GetKey("Sweden"), "Sweden");
    EXPECT_EQ(m.GetValue("sweden"), "");
    EXPECT_EQ(m.GetKey("Narnia"), "");
    // Stored keys keep their historic spelling.
    EXPECT_EQ(m.GetValue("BritishIndian Ocean Territory"), "BritishIndian Ocean Territory");
    EXPECT_EQ(m.GetValue("Cote D'Ivoire"), "Cote D'Ivoire");
    EXPECT_EQ(&m, &DBLMapper::GetInstance());
}
