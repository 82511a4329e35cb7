/*
 * Checks the magnet count for a sampling variable: 449 gives 6, zero and negative values give 1,
 * and 2800 gives 0.
 */
#include <gtest/gtest.h>

#include "config/RunMagnetCount.h"

TEST(RunMagnetCount, FromTheSamplingVariable) {
    const std::pair<int, int> cases[] = {{2692, 1}, {1346, 2}, {1000, 2}, {449, 6},
                                         {0, 1},    {-5, 1},   {2800, 0}};
    for (const auto& [samplingVariable, magnets] : cases)
        EXPECT_EQ(RunMagnetCount(samplingVariable), magnets) << samplingVariable;
}
