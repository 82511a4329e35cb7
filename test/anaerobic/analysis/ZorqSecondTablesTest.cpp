/*
 * Checks how timed points become a table of one-second values and then a table of five-second
 * blocks, using small hand-made series. BuildSecondTable files the points under the numbers that
 * SecondOf gives, each entry a pair of cadence and power, and BuildFiveSecondTable averages those
 * entries in fives. The second step can add an entry to the table it is handed, so a test that
 * looks at that table afterwards sees the change.
 */
#include "anaerobic/analysis/ZorqSecondTables.h"

#include <gtest/gtest.h>

#include "anaerobic/analysis/ZorqTestSupport.h"

using namespace zorq_analysis;
using zorq_test::Seconds;

// Times 0.6 and 0.9 both fall in second 1, so its power is (100 + 200) / 2 = 150; 1.2 and 1.7 give
// second 2 its 350.
TEST(ZorqSecondTables, SecondKHoldsTheMeansOfTheSecondBeforeIt) {
    const std::vector<SeriesPoint> points = {
        {0.6, 100, 100}, {0.9, 100, 200}, {1.2, 100, 300}, {1.7, 100, 400}, {2.3, 100, 500}};
    SecondTable seconds = BuildSecondTable(points, 30);
    EXPECT_EQ(Seconds(seconds), (std::vector<int>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(seconds[1].second, 150);
    EXPECT_DOUBLE_EQ(seconds[2].second, 350);
    EXPECT_DOUBLE_EQ(seconds[3].second, 500);
    EXPECT_DOUBLE_EQ(seconds[2].first, 100);
    const FiveSecondResult five = BuildFiveSecondTable(seconds);
    // Three seconds fill no block, yet the last second is still reported.
    EXPECT_EQ(five.LastSecond, 3);
    EXPECT_TRUE(five.Table.empty());
}

TEST(ZorqSecondTables, EmptySecondsAndSecondsWithoutCadenceReadZero) {
    const std::vector<SeriesPoint> points = {
        {0.6, 90, 100}, {1.5, 0, 250}, {1.8, 0, 260}, {3.2, 80, 400}, {4.5, 70, 300}};
    const SecondTable seconds = BuildSecondTable(points, 30);
    EXPECT_EQ(Seconds(seconds), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(seconds.at(2), (std::pair<double, double>(0, 0)));  // cadence 0: its power goes too
    EXPECT_EQ(seconds.at(3), (std::pair<double, double>(0, 0)));  // no point at all
    EXPECT_EQ(seconds.at(4), (std::pair<double, double>(80, 400)));
}

TEST(ZorqSecondTables, SecondZeroAndSecondsBeyondTheBoutAreLeftOut) {
    struct Case {
        const char* what;
        std::vector<SeriesPoint> points;
        int32_t duration;
        std::vector<int> seconds;
    };
    const Case cases[] = {
        {"nothing", {}, 30, {}},
        {"one point before time 0", {{-0.5, 60, 100}}, 30, {}},
        {"one point", {{0.7, 60, 100}}, 30, {1}},
        {"a point before time 0 fills second 0",
         {{-0.2, 50, 80}, {0.7, 60, 100}, {1.5, 60, 100}},
         30,
         {1, 2}},
        {"the last second past the bout", {{0.7, 60, 100}, {1.5, 60, 100}, {2.5, 60, 100}}, 2, {1, 2}},
        {"only the last one goes",
         {{0.7, 60, 100}, {1.5, 60, 100}, {2.5, 60, 100}, {3.5, 60, 100}},
         2,
         {1, 2, 3}},
    };
    // With points up to 3.5 and a duration of 2, second 4 is dropped but second 3 stays, although
    // it too lies past the bout.
    for (const Case& c : cases)
        EXPECT_EQ(Seconds(BuildSecondTable(c.points, c.duration)), c.seconds) << c.what;

    // Second 0 holds the last point before time 0 alone; it stays when a
    // second before it is the one removed.
    SecondTable kept = BuildSecondTable({{-1.5, 30, 60}, {-0.2, 50, 80}, {-0.1, 40, 70}, {0.7, 60, 100}}, 30);
    // The times fall in seconds -1, 0, 0 and 1. Second -1 is removed, and second 0 reads (40, 70),
    // not the mean (45, 75).
    ASSERT_EQ(Seconds(kept), (std::vector<int>{0, 1}));
    EXPECT_EQ(kept[0], (std::pair<double, double>(40, 70)));
}

TEST(ZorqSecondTables, FiveSecondBlocksAverageFiveSecondsEach) {
    SecondTable seconds;
    for (int16_t k = 1; k <= 12; ++k) seconds[k] = {10.0 * k, 100.0 * k};
    FiveSecondResult five = BuildFiveSecondTable(seconds);
    EXPECT_EQ(five.LastSecond, 12);
    EXPECT_EQ(Seconds(five.Table), (std::vector<int>{5, 10}));  // 11 and 12 make no block
    EXPECT_DOUBLE_EQ(five.Table[5].first, 30);
    EXPECT_DOUBLE_EQ(five.Table[10].second, 800);

    // A block summing to less than 1 reads 0.
    SecondTable small;
    // The powers sum to 5 * 0.16 = 0.8 and so read 0, while the cadences sum to 250 and keep their
    // mean of 50.
    for (int16_t k = 1; k <= 5; ++k) small[k] = {50, 0.16};
    EXPECT_EQ(BuildFiveSecondTable(small).Table.at(5).second, 0);
    EXPECT_DOUBLE_EQ(BuildFiveSecondTable(small).Table.at(5).first, 50);

    // From second 7: the first block is 6 to 10, and second 6 joins the table.
    SecondTable late;
    for (int16_t k = 7; k <= 30; ++k) late[k] = {100, 500};
    five = BuildFiveSecondTable(late);
    EXPECT_EQ(Seconds(five.Table), (std::vector<int>{10, 15, 20, 25, 30}));
    // The added second 6 counts as zero: (0 + 4 * 500) / 5 = 400.
    EXPECT_DOUBLE_EQ(five.Table[10].second, 400);
    EXPECT_EQ(late.at(6), (std::pair<double, double>(0, 0)));

    SecondTable none;
    EXPECT_EQ(BuildFiveSecondTable(none).LastSecond, 0);
}

TEST(ZorqSecondTables, SecondNumbersWrapAtSixteenBits) {
    EXPECT_EQ(SecondOf(0.5), 1);
    EXPECT_EQ(SecondOf(-0.5), 0);
    EXPECT_EQ(SecondOf(-1.5), -1);
    EXPECT_EQ(SecondOf(32766.5), 32767);
    // Second 32768 does not fit a signed 16-bit number and comes out as 32768 - 65536.
    EXPECT_EQ(SecondOf(32767.5), -32768);
    EXPECT_EQ(SecondOf(40000.2), 40001 - 65536);
    EXPECT_EQ(SecondOf(1e30), 0);  // a multiple of 2^16 in single precision
}
