#include "anaerobic/analysis/ZorqRunningAverage.h"

#include <gtest/gtest.h>

using namespace zorq_analysis;

TEST(ZorqRunningAverage, EachPointAveragesTheSecondAfterIt) {
    const std::vector<SeriesPoint> points = {
        {0, 5, 50}, {0.6, 10, 100}, {1.0, 20, 200}, {1.6, 30, 300}, {2.2, 40, 400}};
    std::vector<SeriesPoint> averaged = {{-1, -1, -1}};  // appended to, not replaced
    AppendRunningAverage(points, averaged);
    // The point at 0 is skipped; the one at 1.6 would need 2.6, past the last.
    ASSERT_EQ(averaged.size(), 3u);
    EXPECT_FLOAT_EQ(averaged[1].Time, 1.1f);
    EXPECT_FLOAT_EQ(averaged[1].Cadence, 20);  // 0.6, 1.0 and 1.6
    EXPECT_FLOAT_EQ(averaged[1].Power, 200);
    EXPECT_FLOAT_EQ(averaged[2].Time, 1.5f);
    EXPECT_FLOAT_EQ(averaged[2].Cadence, 25);  // 1.0 and 1.6
    EXPECT_FLOAT_EQ(averaged[2].Power, 250);

    averaged.clear();
    AppendRunningAverage({}, averaged);
    AppendRunningAverage({{0.5, 10, 100}}, averaged);
    EXPECT_TRUE(averaged.empty());
}

TEST(ZorqRunningAverage, SumsInSinglePrecision) {
    // 1e8 + 1 is 1e8 in single precision: the mean of 1e8 and 1 is 5e7.
    const std::vector<SeriesPoint> points = {{0.5, 0, 1e8}, {0.6, 0, 1}, {1.6, 0, 0}};
    std::vector<SeriesPoint> averaged;
    AppendRunningAverage(points, averaged);
    ASSERT_EQ(averaged.size(), 2u);
    EXPECT_EQ(averaged[0].Power, 5e7);
}
