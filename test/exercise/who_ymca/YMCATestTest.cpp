/*
 * Drives the YMCATest engine second by second against a fake ergometer, with heart rates given as
 * a function of the second. Stages end at 180, 360 and 540 s; the heart rate at each of the first
 * two ends chooses the next workload, and a high one in a man's first stage ends the test after
 * the second. The cases check the workloads, the commands sent, the queued messages and the
 * seconds at which they leave, stops and the 60 s cool-down. Later cases take heart rates away at
 * the stage ends and follow the values into CalculateYmcaResult.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>

#include "data/IxoTests.h"
#include "exercise/frame/YmcaResult.h"
#include "exercise/who_ymca/EngineDriver.h"
#include "exercise/who_ymca/YMCATest.h"
#include "support/BeltDropouts.h"

using TestParams::Message;

namespace {

constexpr int kMan = 0, kWoman = 1;

// Steady heart rates hr1, hr2 and hr3 through the ends of stages 1 to 3.
std::function<int(int)> StageHeartRates(int hr1, int hr2, int hr3 = 150) {
    return [=](int second) { return second <= 180 ? hr1 : second <= 360 ? hr2 : hr3; };
}

// Makes the engine before starting it, sets the heart rates in between, and returns the caller's
// own driver so that a call can be chained. The engine read through it lives no longer than that
// driver.
EngineDriver<YMCATest>& RunYmca(EngineDriver<YMCATest>& driver, int women, std::function<int(int)> heartRate,
                            int until) {
    driver.Make(women);
    driver.heartRate = std::move(heartRate);
    driver.Start();
    driver.RunTo(until);
    return driver;
}

// Keeps only the commands that begin with SetPowerKpm, in the order sent, so other traffic to the
// ergometer does not disturb the comparison.
std::vector<std::string> Workloads(const FakeErgometer& ergometer) {
    std::vector<std::string> out;
    for (const auto& c : ergometer.Commands())
        if (c.rfind("SetPowerKpm", 0) == 0) out.push_back(c);
    return out;
}

}  // namespace

TEST(YMCATest, StageWorkloadsFollowTheHeartRateAtTheEndOfTheStageBefore) {
    struct Case {
        const char* who;
        int women, hr1, hr2;
        std::uint32_t stage2, stage3;  // stage 3 0: the test ends after stage 2
    };
    // Each pair of neighbouring heart rates stands on the two sides of a limit. A man's stage 1
    // leads to 900 below 90 bpm, to 750 from 90 to 105 and to 600 above. His stage 2 then adds 450
    // below 120 bpm, 300 from 120 to 135 and 150 above. A woman's second limit depends on the
    // workload she is at: 300 is added up to 122 bpm at 300 but up to 137 at 450, and 150 beyond.
    const Case cases[] = {
        {"man, 110 keeps stage 3", kMan, 110, 130, 600, 900},
        {"man, 111 ends after stage 2", kMan, 111, 130, 600, 0},
        {"man, 89", kMan, 89, 130, 900, 1200},
        {"man, 90", kMan, 90, 130, 750, 1050},
        {"man, 105", kMan, 105, 130, 750, 1050},
        {"man, 106", kMan, 106, 130, 600, 900},
        {"woman, 102", kWoman, 102, 130, 450, 750},
        {"woman, 103", kWoman, 103, 130, 300, 450},
        {"man at 750, 119", kMan, 100, 119, 750, 1200},
        {"man at 750, 120", kMan, 100, 120, 750, 1050},
        {"man at 750, 135", kMan, 100, 135, 750, 1050},
        {"man at 750, 136", kMan, 100, 136, 750, 900},
        {"man at 600, 119", kMan, 106, 119, 600, 1050},
        {"man at 600, 136", kMan, 106, 136, 600, 750},
        {"man at 900, below 120", kMan, 80, 100, 900, 1350},
        {"man at 900, 136", kMan, 80, 136, 900, 1050},
        {"woman at 300, 122", kWoman, 105, 122, 300, 600},
        {"woman at 300, 123", kWoman, 105, 123, 300, 450},
        {"woman at 450, 137", kWoman, 100, 137, 450, 750},
        {"woman at 450, 138", kWoman, 100, 138, 450, 600},
    };
    for (const auto& c : cases) {
        ScopedCooldownSetting cooldown(false);
        EngineDriver<YMCATest> driver;
        // Second 600 lies behind the longest test without a cool-down, so the run stops at the
        // engine's own end, which is checked below.
        auto& test = *RunYmca(driver, c.women, StageHeartRates(c.hr1, c.hr2), 600).test;
        const std::uint32_t stage1 = c.women ? 150 : 300;
        EXPECT_EQ(test.GetStageWorkload(1), stage1) << c.who;
        EXPECT_EQ(test.GetStageWorkload(2), c.stage2) << c.who;
        EXPECT_EQ(test.GetStageWorkload(3), c.stage3) << c.who;
        EXPECT_EQ(test.GetStageHeartRate(1), c.hr1) << c.who;
        EXPECT_EQ(test.GetStageHeartRate(2), c.hr2) << c.who;
        std::vector<std::string> sent{"SetPowerKpm " + std::to_string(stage1),
                                      "SetPowerKpm " + std::to_string(c.stage2)};
        if (c.stage3) sent.push_back("SetPowerKpm " + std::to_string(c.stage3));
        EXPECT_EQ(Workloads(*driver.ergometer), sent) << c.who;
        EXPECT_EQ(driver.current, c.stage3 ? 540 : 360) << c.who;
        // The default third heart rate of 150 is reported only if stage 3 was run; otherwise the
        // stage reads 0.
        EXPECT_EQ(test.GetStageHeartRate(3), c.stage3 ? 150 : 0) << c.who;
        // A finished test answers a further tick with the result and the heart rate of the last
        // stage it completed.
        EXPECT_EQ(test.Tick().Msg, (Message{TestMessageCode::TestPassed, c.stage3 ? 150 : c.hr2})) << c.who;
    }
}

TEST(YMCATest, WorkloadCommandTakesUpTo1350AtAnyTime) {
    EngineDriver<YMCATest> driver;
    auto& test = RunYmca(driver, kMan, StageHeartRates(100, 120), 100).test;
    // Removes the command sent at the start, so the list below holds only what SetWorkload sends.
    driver.ergometer->Clear();
    EXPECT_TRUE(test->SetWorkload(1350));
    EXPECT_TRUE(test->SetWorkload(0));
    EXPECT_FALSE(test->SetWorkload(1351));
    // As an unsigned number -150 becomes 4294967146, so the upper limit turns it away too. Refused
    // values must not reach the ergometer.
    EXPECT_FALSE(test->SetWorkload(static_cast<std::uint32_t>(-150)));
    EXPECT_EQ(driver.ergometer->Commands(), (std::vector<std::string>{"SetPowerKpm 1350", "SetPowerKpm 0"}));
    // Stages count from 1 to 3; a number outside that range gives 0 instead of reading past the
    // stored values.
    for (std::int16_t stage : {0, 4}) {
        EXPECT_EQ(test->GetStageWorkload(stage), 0u);
        EXPECT_EQ(test->GetStageHeartRate(stage), 0);
    }
    EXPECT_EQ(test->GetStageWorkload(2), 0u) << "not begun";
    EXPECT_EQ(test->GetStageHeartRate(1), 0) << "not ended";
}

TEST(YMCATest, EarlyFinishIsAnnouncedAtTheEndOfStage1) {
    ScopedCooldownSetting cooldown(false);
    EngineDriver<YMCATest> driver;
    // A man above 110 bpm at the end of stage 1 finishes after stage 2, and here he has 115.
    RunYmca(driver, kMan, StageHeartRates(115, 130), 600);
    // Queued at 180 as 12, 2, 4: the front leaves on the step, the back on the
    // minute's other half tick, the middle one a second later.
    EXPECT_EQ(driver.CodesAt(180), (std::vector<int>{12, 4}));
    EXPECT_EQ(driver.CodesAt(181), (std::vector<int>{2}));
    EXPECT_EQ(driver.SecondsOf(TestMessageCode::MinuteHeartRate), (std::vector<int>{60, 120, 180, 240, 300}))
        << "no minute record when the test ends at 360 s";
    EXPECT_EQ(driver.current, 360);
    EXPECT_TRUE(driver.CodesAt(360).empty());
    EXPECT_EQ(driver.test->Tick().Msg, (Message{TestMessageCode::TestPassed, 130}));
}

TEST(YMCATest, MinuteRecordsAndStageMessagesOfAFullTest) {
    ScopedCooldownSetting cooldown(false);
    EngineDriver<YMCATest> driver;
    RunYmca(driver, kWoman, StageHeartRates(100, 130, 140), 600);
    EXPECT_EQ(driver.SecondsOf(TestMessageCode::MinuteHeartRate),
              (std::vector<int>{60, 120, 180, 240, 300, 360, 420, 480}));
    // Only changes are announced: the first workload of 150 is missing, and 100 and 130 bpm lead
    // to 450 and then to 750.
    EXPECT_EQ(driver.ValuesOf(TestMessageCode::NewWorkload), (std::vector<int>{450, 750}));
    EXPECT_TRUE(driver.SecondsOf(TestMessageCode::FinishAfterStage2).empty());
    EXPECT_EQ(driver.current, 540);
}

TEST(YMCATest, CooldownAfterTheLastStageByInterfaceVersion) {
    struct Case {
        int version;
        bool early;
        int end;
        std::vector<int> atEnd, afterEnd;
        const char* load;
    };
    // Queued at the end: (24,) 4, 13; the back one leaves on the minute's other half tick.
    const Case cases[] = {
        {3, false, 540, {24, 13}, {4}, "SetPowerKpm 90"},
        {11, false, 540, {4, 13}, {}, "SetPowerKpm 0"},
        {0, false, 540, {4, 13}, {}, "SetPowerKpm 0"},
        {3, true, 360, {24, 13}, {4}, "SetPowerKpm 90"},
    };
    for (const auto& c : cases) {
        ScopedCooldownSetting cooldown(true);
        EngineDriver<YMCATest> driver(c.version);
        // The run halts one second before the end and the commands are cleared, so the list then
        // holds only the cool-down load. In the early case 120 bpm is above the limit of 110 and
        // moves the end to 360.
        auto& test = *RunYmca(driver, kMan, StageHeartRates(c.early ? 120 : 100, 130, 145), c.end - 1).test;
        driver.ergometer->Clear();
        driver.RunTo(c.end);
        EXPECT_TRUE(test.IsInCooldown()) << c.version;
        EXPECT_EQ(Workloads(*driver.ergometer), std::vector<std::string>{c.load}) << c.version;
        // The target lies 40 s behind the end of the cool-down, which shows that the engine stops
        // by itself after 60 s.
        driver.RunTo(c.end + 100);
        EXPECT_EQ(driver.CodesAt(c.end), c.atEnd) << c.version;
        EXPECT_EQ(driver.CodesAt(c.end + 1), c.afterEnd) << c.version;
        EXPECT_EQ(driver.SecondsOf(TestMessageCode::CooldownFinished), std::vector<int>{c.end + 60}) << c.version;
        EXPECT_EQ(driver.current, c.end + 60);
        EXPECT_EQ(Workloads(*driver.ergometer), std::vector<std::string>{c.load}) << "nothing more in the cool-down";
        // The result keeps the heart rate of the last working stage, not one measured in the
        // cool-down.
        const int last = c.early ? 130 : 145;
        EXPECT_EQ(driver.ValuesOf(TestMessageCode::CooldownStarted), std::vector<int>{last}) << c.version;
        EXPECT_EQ(test.Tick().Msg, (Message{TestMessageCode::TestPassed, last}));
    }
}

TEST(YMCATest, StopsFailBeforeStage3AndPassFromIt) {
    struct Case {
        int second;
        Message status;
    };
    // At 359 stage 2 is one second short and the test fails with no heart rate. From 360 on it
    // passes with the 130 bpm of stage 2, also at 500, because stage 3 has not ended and has no
    // heart rate yet.
    const Case cases[] = {
        {100, {TestMessageCode::TestFailed, 0}},
        {359, {TestMessageCode::TestFailed, 0}},
        {360, {TestMessageCode::TestPassed, 130}},
        {500, {TestMessageCode::TestPassed, 130}},
    };
    for (const auto& c : cases) {
        EngineDriver<YMCATest> driver;
        auto& test = *RunYmca(driver, kMan, StageHeartRates(100, 130), c.second).test;
        test.StopByUser();
        EXPECT_EQ(test.Tick().Msg, c.status) << c.second;
    }

    // In the cool-down the first answer passes, and clears the cool-down.
    ScopedCooldownSetting cooldown(true);
    EngineDriver<YMCATest> driver;
    // Second 570 is halfway through the cool-down that began at 540.
    auto& test = *RunYmca(driver, kMan, StageHeartRates(100, 130, 145), 570).test;
    test.StopByUser();
    EXPECT_EQ(test.Tick().Msg, (Message{TestMessageCode::TestPassed, 145}));
    EXPECT_FALSE(test.IsInCooldown());
    EXPECT_EQ(test.Tick().Msg, (Message{TestMessageCode::TestPassed, 145}));
}

// A belt that loses contact for a few seconds at every stage's end reads 0
// there. Up to five of fifteen seconds change no stage heart rate, workload
// or result; nine leave too few, and a stage without a heart rate must not
// choose a heavier stage, as averaging the zeros in did (900 and 1350).
TEST(YMCATest, SecondsWithoutHeartRateAtTheStageEndsAreLeftOut) {
    // Man, 40 y: 100 bpm chooses 750, then 128 bpm 750 + 300. The line through
    // (750, 128) and (1050, 147) reaches 180 bpm at 1050 + 33 x 300 / 19 = 1571.05.
    struct Case {
        int lost;
        std::array<int, 3> heartRates;
        std::array<std::uint32_t, 3> workloads;
        std::optional<int> wmax;
    };
    // Five lost seconds leave ten of the fifteen, which is enough for the same averages. Nine
    // leave six, and the stage then counts as having no heart rate.
    const Case cases[] = {
        {0, {100, 128, 147}, {300, 750, 1050}, 1571},
        {3, {100, 128, 147}, {300, 750, 1050}, 1571},
        {5, {100, 128, 147}, {300, 750, 1050}, 1571},
        // Without heart rates the table's lightest column: 600, then 600 + 150.
        {9, {0, 0, 0}, {300, 600, 750}, std::nullopt},
    };
    for (const Case& c : cases) {
        ScopedCooldownSetting cooldown(false);
        EngineDriver<YMCATest> driver;
        const YMCATest& test =
            *RunYmca(driver, kMan, LosingContactAtStageEnds(StageHeartRates(100, 128, 147), 180, c.lost), 600)
                 .test;
        EXPECT_EQ(driver.current, 540)
            << c.lost << ": a missing first stage does not end the test after stage 2";
        // Carries the engine's stage values into a record, as the result calculation needs them,
        // so an error in either part would change the final workload. Passed3 makes the line run
        // through stages 2 and 3.
        CIxoYMCA record;
        record.SetMaxHeartRate(180);
        record.SetPassed3(true);
        record.SetWorkload2(static_cast<float>(test.GetStageWorkload(2)));
        record.SetWorkload3(static_cast<float>(test.GetStageWorkload(3)));
        record.SetRate1(test.GetStageHeartRate(1));
        record.SetRate2(test.GetStageHeartRate(2));
        record.SetRate3(test.GetStageHeartRate(3));
        EXPECT_EQ((std::array<int, 3>{record.Rate1, record.Rate2, record.Rate3}), c.heartRates) << c.lost;
        EXPECT_EQ((std::array<std::uint32_t, 3>{test.GetStageWorkload(1), test.GetStageWorkload(2),
                                                test.GetStageWorkload(3)}),
                  c.workloads)
            << c.lost;
        const YmcaResult result = CalculateYmcaResult(record, 40, "M");
        EXPECT_EQ(result.maxWorkload, c.wmax) << c.lost;
        // The checks that follow hold only for the case without a result, where every stage end
        // has to report the missing heart rate.
        if (c.wmax) continue;
        EXPECT_EQ(result.gap, ResultGap::StageWithoutHeartRate);
        EXPECT_EQ(driver.SecondsOf(TestMessageCode::HeartRateMissing), (std::vector<int>{180, 360, 540}));
        EXPECT_TRUE(driver.SecondsOf(TestMessageCode::FinishAfterStage2).empty());
    }
}

// The next stage never comes out heavier because a heart rate is missing: it
// takes the column of the highest heart rate, the lightest of the table.
TEST(YMCATest, AStageWithoutHeartRateChoosesTheLightestNextWorkload) {
    struct Case {
        const char* who;
        int women;
        int missingStage;  // 1 or 2: its last ten seconds read 0
        int hr1, hr2;
        std::uint32_t stage2, stage3;
    };
    // The heart rate given for a missing stage would have chosen more: 80 bpm in a man's stage 1
    // leads to 900, but he gets 600. A missing stage 2 adds only 150, so 900 becomes 1050 where
    // 110 bpm would have added 450. The stage that is not missing still chooses by its own heart
    // rate.
    const Case cases[] = {
        {"man, stage 1 missing", kMan, 1, 80, 110, 600, 1050},
        {"man, stage 2 missing at 900", kMan, 2, 80, 110, 900, 1050},
        {"man, stage 2 missing at 750", kMan, 2, 95, 110, 750, 900},
        {"woman, stage 1 missing", kWoman, 1, 90, 110, 300, 600},
        {"woman, stage 2 missing at 450", kWoman, 2, 90, 110, 450, 600},
        {"woman, stage 2 missing at 300", kWoman, 2, 105, 110, 300, 450},
    };
    for (const Case& c : cases) {
        ScopedCooldownSetting cooldown(false);
        EngineDriver<YMCATest> driver;
        // The function below refers to this one, so the whole run has to take place inside the
        // loop body.
        const auto steady = StageHeartRates(c.hr1, c.hr2);
        const int end = 180 * c.missingStage;
        auto& test = *RunYmca(
                          driver, c.women,
                          [&steady, end](int second) {
                              // Ten zeros, from end - 9 to end, leave five of the fifteen seconds,
                              // too few for a heart rate.
                              return second > end - 10 && second <= end ? 0 : steady(second);
                          },
                          600)
                          .test;
        EXPECT_EQ(test.GetStageHeartRate(static_cast<std::int16_t>(c.missingStage)), 0) << c.who;
        EXPECT_EQ(test.GetStageWorkload(2), c.stage2) << c.who;
        EXPECT_EQ(test.GetStageWorkload(3), c.stage3) << c.who;
        // The message comes once, at the end of the affected stage, and not for the stages that
        // have their heart rate.
        EXPECT_EQ(driver.SecondsOf(TestMessageCode::HeartRateMissing), (std::vector<int>{end})) << c.who;
    }
}
