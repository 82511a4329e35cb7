#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "exercise/pwc/PWCAnalyze.h"
#include "support/DataManagerFixture.h"
#include "support/StageWindowSamples.h"

namespace {

using Sample = TestParams::TestData;

// One sample per second from `first` to `last`, stored newest first, each
// with the power the ergometer braked: 50 W and 25 W more every 120 s.
std::vector<Sample> PerSecond(int first, int last, const std::function<int(int)>& heartRate) {
    std::vector<Sample> data;
    for (int s = last; s >= first; --s)
        data.push_back({s, heartRate(s), 50 + 25 * (std::max(s, 1) - 1) / 120, 0, 60});
    return data;
}

CIxoPWC Record(std::vector<Sample> newestFirst, int timePeriod = 120, double weightKg = 80) {
    CIxoPWC r;
    r.Data = std::move(newestFirst);
    r.TimePeriod = timePeriod;
    r.StartWatt = 50;
    r.IncreaseWatt = 25;
    r.HRLimit = 150;
    r.PersonWeight = weightKg;
    return r;
}

class PWCAnalyzeTest : public DataManagerFixture {};

TEST_F(PWCAnalyzeTest, InterpolatesBetweenTheLastTwoCompletedStages) {
    struct Case {
        const char* name;
        std::vector<Sample> data;
        float pwc;
    };
    // Stage heart rates 120, 130, 140, ... at 50, 75, 100, ... W reach 150 bpm at 125 W.
    auto steady = [](int s) { return 110 + 10 * ((s + 119) / 120); };
    const Case cases[] = {
        {"two stages", OverStageWindows({{240, 152, 75, 0, 60}, {120, 128, 50, 0, 60}}), 72.916664f},
        // Each stage keeps its own workload: a stop within a stage is not taken for a stage end.
        {"stopped at 660 s", PerSecond(0, 660, steady), 125},
        {"stopped at 420 s", PerSecond(0, 420, steady), 125},
        {"the earlier stage above the target",
         OverStageWindows({{240, 165, 75, 0, 60}, {120, 155, 50, 0, 60}}), 37.5f},
        {"falling heart rate", OverStageWindows({{240, 140, 75, 0, 60}, {120, 145, 50, 0, 60}}),
         25.0f * 5 / -5 + 50},
    };
    for (const Case& c : cases) {
        CIxoPWC record = Record(c.data);
        PWCAnalyze a(&record, *m);
        EXPECT_FLOAT_EQ(a.PWC, c.pwc) << c.name;
        EXPECT_EQ(a.PWCKg, static_cast<float>(static_cast<double>(a.PWC) / 80)) << c.name;
        EXPECT_TRUE(a.HasPWCKg);
    }
    CIxoPWC table = Record(OverStageWindows({{240, 152, 75, 0, 60}, {120, 128, 50, 0, 60}}));
    PWCAnalyze exact(&table, *m);
    EXPECT_EQ(exact.PWC, 72.916664f);
    EXPECT_EQ(exact.PWCKg, 0.91145831f);
}

TEST_F(PWCAnalyzeTest, WithoutTwoCompletedStagesBothResultsAreZero) {
    struct Case {
        const char* name;
        std::vector<Sample> data;
        int timePeriod;
    };
    const Case cases[] = {
        {"no samples", {}, 120},
        {"one sample", {{0, 90, 50, 0, 60}}, 120},
        {"shorter than a stage", {{60, 100, 50, 0, 60}, {0, 80, 0, 0, 0}}, 120},
        {"one completed stage", PerSecond(0, 200, [](int s) { return 80 + s / 4; }), 120},
        {"no stage period", PerSecond(0, 240, [](int s) { return 80 + s / 4; }), 0},
        {"equal heart rates", OverStageWindows({{240, 140, 75, 0, 60}, {120, 140, 50, 0, 60}}), 120},
    };
    for (const Case& c : cases) {
        CIxoPWC record = Record(c.data, c.timePeriod);
        PWCAnalyze a(&record, *m);
        EXPECT_EQ(a.PWC, 0.0f) << c.name;
        EXPECT_EQ(a.PWCKg, 0.0f) << c.name;
    }
}

TEST_F(PWCAnalyzeTest, ATestRecordedFromSecondOneGivesTheSameValue) {
    auto heartRate = [](int s) { return 100 + s / 5; };
    CIxoPWC fromZero = Record(PerSecond(0, 240, heartRate));
    CIxoPWC fromOne = Record(PerSecond(1, 240, heartRate));
    PWCAnalyze a(&fromZero, *m), b(&fromOne, *m);
    // The stage heart rates are the 15-second means 122 and 146 bpm.
    EXPECT_FLOAT_EQ(a.PWC, 25.0f * (150 - 122) / (146 - 122) + 50);
    EXPECT_EQ(a.PWC, b.PWC);
}

TEST_F(PWCAnalyzeTest, WithoutAStoredWeightThereIsNoPerKilogramValue) {
    CIxoPWC record = Record(OverStageWindows({{240, 152, 75, 0, 60}, {120, 128, 50, 0, 60}}), 120, 0);
    PWCAnalyze a(&record, *m);
    EXPECT_EQ(a.PWC, 72.916664f);
    EXPECT_FALSE(a.HasPWCKg);
    EXPECT_EQ(a.PWCKg, 0.0f);
}

TEST_F(PWCAnalyzeTest, CopiesTheRecordAndLoadsOnlyThePwcTestsTagsAndSignals) {
    CIxoPWC test = NewTest<CIxoPWC>(eva, "pwc");
    test.Data = {{240, 152, 75, 0, 60}, {120, 128, 50, 0, 60}};
    test.BorgScale = {11, 13, 15};
    test.TimePeriod = 120;
    test.StartWatt = 50;
    test.IncreaseWatt = 25;
    test.HRLimit = 150;
    ASSERT_TRUE(m->AddPWCTest(&test, false));
    for (const char* table : {"TesvalR60PWCTests", "TesvalR60WHOTests"}) {
        TestTag tag;
        tag.TestCreated = test.Created;
        tag.TableName = table;
        tag.Seconds = 120;
        tag.Info = table;
        m->AddTag(tag);
        TestSignal signal;
        signal.TestCreated = test.Created;
        signal.TableName = table;
        signal.SignalName = table;
        signal.Data = {1, 2};
        ASSERT_TRUE(m->AddSignal(signal));
    }

    PWCAnalyze a(&test, *m);
    EXPECT_EQ(a.Data, test.Data);
    EXPECT_EQ(a.BorgScale, test.BorgScale);
    EXPECT_EQ(a.TestRecord, &test);
    EXPECT_EQ(a.StartWatt, 50);
    EXPECT_EQ(a.IncreaseWatt, 25);
    EXPECT_EQ(a.HRLimit, 150);
    EXPECT_EQ(a.TimePeriod, 120);
    ASSERT_EQ(a.Tags.size(), 1u);
    EXPECT_EQ(a.Tags[0].Info, "TesvalR60PWCTests");
    ASSERT_EQ(a.Signals.size(), 1u);
    EXPECT_EQ(a.Signals[0].SignalName, "TesvalR60PWCTests");
    ASSERT_TRUE(a.LoadSignals());
    EXPECT_EQ(a.Signals.size(), 1u) << "a reload replaces the list";
}

}  // namespace
