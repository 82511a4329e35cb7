/*
 * Checks the figures CustomAnalyze derives from a stored custom test, and what it loads from the
 * database for that test. The timing cases build samples in memory and hand them over with the
 * fixture's data manager; the last case first stores a test, because tags and signals are found
 * through the test's Created value and a table name. Signals can be loaded again on the same
 * object, and a reload has to replace the list already held.
 */
#include <gtest/gtest.h>

#include "exercise/protocols/CustomAnalyze.h"
#include "support/DataManagerFixture.h"

namespace {

class CustomAnalyzeTest : public DataManagerFixture {
protected:
    // A stored test keeps its samples newest first.
    static std::vector<TestParams::TestData> NewestFirst(int lastSecond) {
        // The heart rate follows from the second, 100 + s % 50, so a test can tell which sample
        // was used: second 125 reads 125, second 1199 reads 149. A lastSecond of 0 still gives one
        // sample.
        std::vector<TestParams::TestData> data;
        for (int s = lastSecond; s >= 0; --s) data.push_back({s, 100 + s % 50, 80, 0, 60});
        return data;
    }
    static std::vector<std::string> Names(const std::vector<TestSignal>& signals) {
        std::vector<std::string> out;
        for (const auto& s : signals) out.push_back(s.SignalName);
        return out;
    }
    void AddSignal(const CIxoBaseTest& test, const char* table, const char* name) {
        TestSignal signal;
        signal.TestCreated = test.Created;
        signal.TableName = table;
        signal.SignalName = name;
        signal.Data = {1.5};
        // ASSERT_TRUE leaves this helper but not the test that called it, so a failed insert is
        // reported and the caller runs on.
        ASSERT_TRUE(m->AddSignal(signal));
    }
};

TEST_F(CustomAnalyzeTest, TestTimeAndFinalHeartRateComeFromTheNewestSecond) {
    struct Case {
        int lastSecond;
        float testTime;
    };
    // TestTime holds minutes before the point and seconds in the two digits after it: 125 s is 2
    // min 5 s, hence 2.05, and 59 s is 0.59, not 0.98.
    for (const Case& c : {Case{125, 2.05f}, Case{600, 10.00f}, Case{1199, 19.59f}, Case{59, 0.59f}}) {
        CIxoCustom test;
        test.Data = NewestFirst(c.lastSecond);
        CustomAnalyze a(&test, *m);
        EXPECT_EQ(a.TestTime, c.testTime) << c.lastSecond;
        EXPECT_EQ(a.FinalHR, 100 + c.lastSecond % 50) << c.lastSecond;
        EXPECT_EQ(a.Data, test.Data);
    }
    CIxoCustom oldestFirst;
    // The highest second stands third of four, so taking either the first or the last sample would
    // give a wrong time and heart rate.
    oldestFirst.Data = {{0, 90, 0, 0, 0}, {1, 95, 0, 0, 0}, {125, 140, 0, 0, 0}, {2, 96, 0, 0, 0}};
    CustomAnalyze byOrder(&oldestFirst, *m);
    EXPECT_EQ(byOrder.TestTime, 2.05f) << "found by second, not by place";
    EXPECT_EQ(byOrder.FinalHR, 140);

    // The last 3 seconds without contact read 0: the final heart rate is the
    // one read before them; 15 such seconds leave none, and the reason.
    CIxoCustom lost;
    lost.Data = NewestFirst(300);
    // Seconds 298, 299 and 300 read 0, so second 297 supplies the 139.
    for (auto& sample : lost.Data) sample.HeartRate = sample.Second > 297 ? 0 : 139;
    CustomAnalyze afterContactLost(&lost, *m);
    EXPECT_EQ(afterContactLost.FinalHR, 139);
    EXPECT_EQ(afterContactLost.NoValueReason, ResultGap::None);
    // Now seconds 286 to 300 read 0, which is 15 samples; the 139 at second 285 is too old to
    // count.
    for (auto& sample : lost.Data) sample.HeartRate = sample.Second > 285 ? 0 : 139;
    CustomAnalyze tooLong(&lost, *m);
    EXPECT_EQ(tooLong.FinalHR, std::nullopt);
    EXPECT_EQ(tooLong.NoValueReason, ResultGap::NoFinalHeartRate);
}

TEST_F(CustomAnalyzeTest, WithoutSamplesEverythingIsZeroAndNothingIsClassified) {
    CIxoCustom test;
    test.BorgScale = {11, 13};
    CustomAnalyze a(&test, *m);
    EXPECT_EQ(a.TestTime, 0.0f);
    EXPECT_EQ(a.FinalHR, std::nullopt);
    EXPECT_EQ(a.VO2lmin, 0.0);
    EXPECT_EQ(a.VO2mlkgmin, 0.0);
    EXPECT_TRUE(a.ClassText.empty());
    EXPECT_EQ(a.BorgScale, test.BorgScale);
}

TEST_F(CustomAnalyzeTest, TagsAndSignalsAreTheCustomTestsOwnAndReloadOnce) {
    CIxoCustom test = NewTest<CIxoCustom>(eva, "custom");
    ASSERT_TRUE(m->AddCustomTest(&test, true));
    TestTag tag;
    tag.TestCreated = test.Created;
    tag.TableName = "TesvalR60CustomTests";
    tag.Seconds = 30;
    tag.Info = "mine";
    m->AddTag(tag);
    // The Created value stays the same and just the table differs, so this tag is kept out by the
    // table name alone.
    tag.TableName = "TesvalR60WHOTests";
    tag.Info = "another kind's";
    m->AddTag(tag);
    AddSignal(test, "TesvalR60CustomTests", "first");
    AddSignal(test, "TesvalR60WHOTests", "not mine");

    CustomAnalyze a(&test, *m);
    ASSERT_EQ(a.Tags.size(), 1u);
    EXPECT_EQ(a.Tags[0].Info, "mine");
    EXPECT_EQ(Names(a.Signals), std::vector<std::string>{"first"});
    AddSignal(test, "TesvalR60CustomTests", "second");
    ASSERT_TRUE(a.LoadSignals());
    // "first" appears once: had LoadSignals appended to the loaded list, it would stand there
    // twice.
    EXPECT_EQ(Names(a.Signals), (std::vector<std::string>{"first", "second"}));
}

}  // namespace
