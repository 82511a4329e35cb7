#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "exercise/frame/SampleSeconds.h"

namespace {

// Samples newest first at `seconds`, given oldest first, and tags at `tags`.
SampleSeconds SamplesAt(const std::vector<int>& seconds, const std::vector<int>& tags = {}) {
    std::vector<TestParams::TestData> newestFirst;
    for (auto second = seconds.rbegin(); second != seconds.rend(); ++second)
        newestFirst.push_back({*second, 120, 100, 0, 60});
    return SampleSeconds(newestFirst, tags);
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

// A tag stamped by the tag window's clock may lie at a second without a
// sample: before the first sample, in a skip or after the newest. Its second
// is walked at its place in time but has no row; a tag at a sample's second
// adds nothing. Once its tag is removed, the second is walked no more.
TEST(SampleSeconds, ATagsSecondWithoutASampleIsWalkedButHasNoRow) {
    SampleSeconds seconds = SamplesAt(kSkipping, {12, 2, 9, 20, 12});
    EXPECT_EQ(seconds.Smallest(), 2);
    EXPECT_EQ(seconds.Largest(), 20);
    for (int tag : {2, 12, 20}) {
        EXPECT_TRUE(seconds.Reaches(tag)) << tag;
        EXPECT_EQ(seconds.RowOf(tag), std::nullopt) << tag;
    }
    EXPECT_FALSE(seconds.Reaches(11));
    EXPECT_EQ(seconds.RowOf(9), 3);
    EXPECT_EQ(seconds.SecondOf(4), 10) << "rows stay the samples'";

    const std::vector<int> walk = {2, 5, 6, 7, 9, 10, 12, 15, 20};
    for (size_t i = 0; i + 1 < walk.size(); ++i) {
        EXPECT_EQ(seconds.Step(walk[i], 1), walk[i + 1]) << walk[i];
        EXPECT_EQ(seconds.Step(walk[i + 1], -1), walk[i]) << walk[i + 1];
    }
    EXPECT_EQ(seconds.Step(20, 1), 20);
    EXPECT_EQ(seconds.Step(0, -1), 2);
    const std::pair<int, int> nearest[] = {{0, 2}, {3, 2}, {4, 5}, {11, 10}, {13, 12}, {14, 15}, {18, 20}, {99, 20}};
    for (auto [second, to] : nearest) EXPECT_EQ(seconds.Nearest(second), to) << second;

    seconds.DropTagSecond(12);
    seconds.DropTagSecond(9);
    EXPECT_FALSE(seconds.Reaches(12));
    EXPECT_TRUE(seconds.Reaches(9)) << "a sample's second stays";
    EXPECT_EQ(seconds.Step(10, 1), 15);
    seconds.DropTagSecond(20);
    seconds.DropTagSecond(2);
    EXPECT_EQ(seconds.Smallest(), 5);
    EXPECT_EQ(seconds.Largest(), 15);

    const SampleSeconds onlyTags = SamplesAt({}, {30});
    EXPECT_FALSE(onlyTags.Empty());
    EXPECT_EQ(onlyTags.Nearest(0), 30);
    EXPECT_EQ(onlyTags.RowOf(30), std::nullopt);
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
