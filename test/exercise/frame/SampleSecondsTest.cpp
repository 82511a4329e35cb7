#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "exercise/frame/SampleSeconds.h"

namespace {

// Samples newest first at `seconds`, given oldest first.
SampleSeconds SamplesAt(const std::vector<int>& seconds) {
    std::vector<TestParams::TestData> newestFirst;
    for (auto second = seconds.rbegin(); second != seconds.rend(); ++second)
        newestFirst.push_back({*second, 120, 100, 0, 60});
    return SampleSeconds(newestFirst);
}

// A test that began at second 5 and skipped 8 and 11 to 14.
const std::vector<int> kSkipping = {5, 6, 7, 9, 10, 15};

}  // namespace

TEST(SampleSeconds, ARowAndItsSecondAreLookedUpNotComputed) {
    const SampleSeconds seconds = SamplesAt(kSkipping);
    EXPECT_EQ(seconds.Smallest(), 5);
    EXPECT_EQ(seconds.Largest(), 15);
    for (int row = 0; row < static_cast<int>(kSkipping.size()); ++row) {
        EXPECT_EQ(seconds.SecondOf(row), kSkipping[static_cast<size_t>(row)]) << row;
        EXPECT_EQ(seconds.RowOf(kSkipping[static_cast<size_t>(row)]), row) << row;
    }
    for (int free : {0, 4, 8, 11, 16}) EXPECT_EQ(seconds.RowOf(free), std::nullopt) << free;
    for (int outside : {-1, 6}) EXPECT_EQ(seconds.SecondOf(outside), std::nullopt) << outside;
}

TEST(SampleSeconds, AnySecondGoesToTheNearestSampleTheEarlierOfTwoAsNear) {
    const SampleSeconds seconds = SamplesAt(kSkipping);
    const std::pair<int, int> cases[] = {{-3, 5}, {5, 5}, {8, 7}, {9, 9}, {12, 10}, {13, 15}, {14, 15}, {99, 15}};
    for (auto [second, nearest] : cases) EXPECT_EQ(seconds.Nearest(second), nearest) << second;
}

// A step is a row: across a skip it names the next sample's second, and it
// stops at the oldest and the newest sample.
TEST(SampleSeconds, AStepMovesOneRowAndStopsAtTheFirstAndLastSample) {
    const SampleSeconds seconds = SamplesAt(kSkipping);
    struct Case {
        int from, steps, to;
    };
    const Case cases[] = {{7, 1, 9},   {9, -1, 7},  {10, 1, 15}, {15, -1, 10}, {5, 3, 9},  {15, 1, 15},
                          {5, -1, 5},  {6, -10, 5}, {7, 10, 15}, {8, 1, 9},    {12, -1, 9}, {99, 0, 15}};
    for (const Case& c : cases) EXPECT_EQ(seconds.Step(c.from, c.steps), c.to) << c.from << " " << c.steps;
}

TEST(SampleSeconds, WithoutSamplesThereIsNoSecond) {
    const SampleSeconds none;
    EXPECT_TRUE(none.Empty());
    EXPECT_EQ(none.Smallest(), 0);
    EXPECT_EQ(none.Largest(), 0);
    EXPECT_EQ(none.RowOf(0), std::nullopt);
    EXPECT_EQ(none.SecondOf(0), std::nullopt);
    EXPECT_EQ(none.Nearest(0), std::nullopt);
    EXPECT_EQ(none.Step(0, 1), std::nullopt);
    EXPECT_FALSE(SamplesAt({0}).Empty());
}
