/*
 * Stores tags and signals through their controls and checks how they are found again. Both kinds
 * of row belong to a test by its created time together with its table name, so the cases put two
 * tables at one created time and see which calls tell them apart. Signal values are also read as
 * raw bytes, which fixes the stored format.
 */
#include <gtest/gtest.h>

#include "data/IxoSignalsDataCtrl.h"
#include "data/IxoTagDataCtrl.h"
#include "support/TestDatabase.h"

namespace {

constexpr double kCreated = 45000.5;  // two tests in two tables made at the same moment

class TagSignalTablesTest : public ::testing::Test {
protected:
    TestTag Tag(const char* table, int seconds, const char* info) {
        TestTag tag;
        tag.TestCreated = kCreated;
        tag.TableName = table;
        tag.Seconds = seconds;
        tag.Info = info;
        return tag;
    }
    TestSignal Signal(const char* table, const char* name, std::vector<double> values) {
        TestSignal s;
        s.TestCreated = kCreated;
        s.TableName = table;
        s.SignalName = name;
        s.Data = std::move(values);
        return s;
    }

    TestDatabase t;
    CIxoTagDataCtrl tags{&t.db};
    CIxoSignalsDataCtrl signals{&t.db};
};

TEST_F(TagSignalTablesTest, TagsOfOneCreatedTimeComeFromEveryTableOrderedByTableName) {
    TestTag ymca = Tag("TesvalR60YMCATests", 60, "Start");
    TestTag who = Tag("TesvalR60WHOTests", 60, "Start");
    TestTag other = Tag("TesvalR60WHOTests", 30, "x");
    // Another created time keeps this tag out of the load for kCreated.
    other.TestCreated = kCreated + 1;
    for (TestTag* tag : {&ymca, &who, &other}) ASSERT_TRUE(tags.Insert(*tag));
    EXPECT_EQ(ymca.ID, 1);
    EXPECT_EQ(other.ID, 3);

    // The entry already in the vector shows that loading appends and does not clear.
    std::vector<TestTag> loaded{Tag("kept", 0, "")};
    ASSERT_TRUE(tags.LoadTagsOfTest(loaded, kCreated));
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0].TableName, "kept");
    // Inserted second, but WHO sorts before YMCA.
    EXPECT_EQ(loaded[1].TableName, "TesvalR60WHOTests");
    EXPECT_EQ(loaded[1].ID, who.ID);
    EXPECT_EQ(loaded[2].TableName, "TesvalR60YMCATests");
    EXPECT_EQ(loaded[2].Seconds, 60);
    EXPECT_EQ(loaded[2].Info, "Start");

    EXPECT_TRUE(tags.TagExists(Tag("TesvalR60WHOTests", 60, "Start")));
    EXPECT_FALSE(tags.TagExists(Tag("TesvalR60AstrandTests", 60, "Start")));
    // The info text is compared with its case.
    EXPECT_FALSE(tags.TagExists(Tag("TesvalR60WHOTests", 60, "start")));

    ASSERT_TRUE(tags.Delete(who));
    std::vector<TestTag> all;
    ASSERT_TRUE(tags.LoadAllTags(all));
    ASSERT_EQ(all.size(), 2u);
    // ID 3 comes ahead of ID 1, so this list is not in ID order.
    EXPECT_EQ(all[0].ID, other.ID);
}

TEST_F(TagSignalTablesTest, SignalValuesAreLittleEndianDoubles) {
    TestSignal who = Signal("TesvalR60WHOTests", "Lactate", {1.5, -2.25, 3.0});
    TestSignal ymca = Signal("TesvalR60YMCATests", "Lactate", {});
    ASSERT_TRUE(signals.Insert(who));
    ASSERT_TRUE(signals.Insert(ymca));
    // Low byte first: 1.5 is 3FF8000000000000, stored as 000000000000F83F; -2.25 ends in 02C0 and
    // 3.0 in 0840.
    EXPECT_EQ(t.Text("SELECT hex(Data) FROM TesvalR60TestSignals WHERE ID = 1"),
              "000000000000F83F00000000000002C00000000000000840");
    // An empty list becomes a blob of length 0, not NULL.
    EXPECT_EQ(t.Text("SELECT typeof(Data) || length(Data) FROM TesvalR60TestSignals WHERE ID = 2"), "blob0");
    // 20 bytes from another program: two whole values.
    t.Exec("INSERT INTO TesvalR60TestSignals VALUES (3, 1, 'T', 'Odd', X'000000000000F03F000000000000004001020304')");

    std::vector<TestSignal> loaded;
    ASSERT_TRUE(signals.LoadSignalsOfTest(loaded, kCreated));
    // The row named Odd stays out, as it was not given kCreated.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].Data, who.Data);
    EXPECT_EQ(loaded[0].SignalName, "Lactate");
    EXPECT_TRUE(loaded[1].Data.empty());
    std::vector<TestSignal> all;
    ASSERT_TRUE(signals.LoadAllSignals(all));
    ASSERT_EQ(all.size(), 3u);
    // The first 16 bytes give 1.0 and 2.0; the last four, 01020304, are dropped.
    EXPECT_EQ(all[0].Data, (std::vector<double>{1.0, 2.0}));

    EXPECT_TRUE(signals.SignalExists(Signal("TesvalR60YMCATests", "Lactate", {9})));  // values are not compared
    EXPECT_FALSE(signals.SignalExists(Signal("TesvalR60AstrandTests", "Lactate", {})));
    ASSERT_TRUE(signals.Delete(who));
    EXPECT_FALSE(signals.SignalExists(who));
}

}  // namespace
