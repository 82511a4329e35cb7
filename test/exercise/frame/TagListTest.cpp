/*
 * Drives the tag list through its public calls: rows are added and selected, a clock counts ticks,
 * and a stamp writes the clock's time into the selected row. The selection links these steps,
 * since adding, removing and stamping each move or clear it. GetTags finally turns the rows into
 * records that carry the test's key.
 */
#include <gtest/gtest.h>

#include "exercise/frame/TagList.h"

TEST(TagTime, FormatsHoursOnlyWhenThereAreAnyAndReadsItBack) {
    // 3599 is the last time without hours; 3700 is 1 hour, 1 minute and 40 seconds.
    const std::pair<unsigned, const char*> cases[] = {
        {0, "00:00"}, {65, "01:05"}, {3599, "59:59"}, {3600, "01:00:00"}, {3700, "01:01:40"}};
    for (auto [seconds, text] : cases) {
        EXPECT_EQ(FormatTagTime(seconds), text);
        EXPECT_EQ(ParseTagTime(text), seconds) << text;
    }
    // Malformed text reads as 0, the same as "00:00", so the result alone does not tell the two
    // apart.
    for (const char* bad : {"", "12", "1:2:3:4", "ab:cd", "10:", ":10"}) EXPECT_EQ(ParseTagTime(bad), 0u) << bad;
}

TEST(TagList, AddNumbersTheRowsAndStopsAt20) {
    TagList list;
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(list.Add());
    EXPECT_FALSE(list.CanAdd());
    EXPECT_FALSE(list.Add());
    EXPECT_EQ(list.Rows().size(), 20u);
    // Descriptions count from 1 and indexes from 0, so the twentieth row has index 19. The row
    // added last is the selected one.
    EXPECT_EQ(list.Rows()[19].description, "20");
    EXPECT_EQ(list.Rows()[19].time, "00:00");
    EXPECT_EQ(list.Selected(), 19);
}

TEST(TagList, RemoveSelectsTheNeighbourAndLeavesASingleRow) {
    TagList list;
    list.Add();
    EXPECT_TRUE(list.CanRemove());
    EXPECT_FALSE(list.Remove());
    EXPECT_EQ(list.Rows().size(), 1u);

    for (int i = 0; i < 3; ++i) list.Add();
    list.Select(3);
    ASSERT_TRUE(list.Remove());
    EXPECT_EQ(list.Selected(), 2) << "the last row gives way to the one before it";
    list.Select(0);
    list.Remove();
    // Rows keep their descriptions when one before them goes: the former second row is now first
    // and still called "2".
    EXPECT_EQ(list.Rows()[0].description, "2");
    EXPECT_EQ(list.Selected(), 0);
    // This removal takes the list from two rows to one, and then the selection is cleared instead
    // of moving to the neighbour.
    list.Remove();
    EXPECT_EQ(list.Rows().size(), 1u);
    EXPECT_FALSE(list.Selected().has_value());
}

TEST(TagList, StampMovesOnAndWaitsForTheNextSelection) {
    TagList list;
    list.Add();
    list.Add();
    list.StartClock();
    list.Select(0);
    // One tick is one second, so the clock stands at 59:59 for the first stamp.
    for (int i = 0; i < 3599; ++i) list.ClockTick();
    ASSERT_TRUE(list.Stamp());
    EXPECT_EQ(list.Rows()[0].time, "59:59");
    EXPECT_EQ(list.Selected(), 1);
    EXPECT_FALSE(list.CanStamp()) << "each stamp needs a fresh selection";
    list.Select(1);
    // The clock ran on through the first stamp. One more tick makes 3600, where the time text
    // gains its hours, and the tag still has to come out as 3600 seconds.
    list.ClockTick();
    ASSERT_TRUE(list.Stamp());
    EXPECT_FALSE(list.Selected().has_value()) << "the last row clears the selection";
    const auto tags = list.GetTags(46000.5, "TesvalR60AstrandTests");
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].Seconds, 3599);
    EXPECT_EQ(tags[1].Seconds, 3600);
    EXPECT_EQ(tags[1].ID, 0);
    EXPECT_EQ(tags[1].TestCreated, 46000.5);
    EXPECT_EQ(tags[1].TableName, "TesvalR60AstrandTests");
    EXPECT_EQ(tags[1].Info, "2");
}

TEST(TagList, StartingTheClockKeepsPreparedDescriptions) {
    TagList list;
    list.Add();
    list.Add();
    list.SetDescription(0, "Dizzy");
    list.StartClock();
    for (int i = 0; i < 30; ++i) list.ClockTick();
    list.Select(0);
    list.Stamp();
    // A second start sets the stamped time back to zero but leaves the description alone.
    list.StartClock();
    EXPECT_EQ(list.Rows()[0].time, "00:00");
    EXPECT_EQ(list.Rows()[0].description, "Dizzy");
    const auto tags = list.GetTags(1, "T");
    EXPECT_EQ(tags[0].Seconds, 0);
    EXPECT_EQ(tags[1].Seconds, 0) << "never stamped";
    EXPECT_TRUE(TagList().GetTags(1, "T").empty());
}
