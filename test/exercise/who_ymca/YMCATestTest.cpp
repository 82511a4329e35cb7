#include <gtest/gtest.h>

#include <cstdint>

#include "exercise/who_ymca/EngineDriver.h"
#include "exercise/who_ymca/YMCATest.h"

using TestParams::Message;

namespace {

constexpr int kMan = 0, kWoman = 1;

// Steady heart rates hr1, hr2 and hr3 through the ends of stages 1 to 3.
std::function<int(int)> StageHeartRates(int hr1, int hr2, int hr3 = 150) {
    return [=](int second) { return second <= 180 ? hr1 : second <= 360 ? hr2 : hr3; };
}

EngineDriver<YMCATest>& RunYmca(EngineDriver<YMCATest>& driver, int women, std::function<int(int)> heartRate,
                            int until) {
    driver.Make(women);
    driver.heartRate = std::move(heartRate);
    driver.Start();
    driver.RunTo(until);
    return driver;
}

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
        EXPECT_EQ(test.GetStageHeartRate(3), c.stage3 ? 150 : 0) << c.who;
        EXPECT_EQ(test.Tick().Msg, (Message{TestMessageCode::TestPassed, c.stage3 ? 150 : c.hr2})) << c.who;
    }
}

TEST(YMCATest, WorkloadCommandTakesUpTo1350AtAnyTime) {
    EngineDriver<YMCATest> driver;
    auto& test = RunYmca(driver, kMan, StageHeartRates(100, 120), 100).test;
    driver.ergometer->Clear();
    EXPECT_TRUE(test->SetWorkload(1350));
    EXPECT_TRUE(test->SetWorkload(0));
    EXPECT_FALSE(test->SetWorkload(1351));
    EXPECT_FALSE(test->SetWorkload(static_cast<std::uint32_t>(-150)));
    EXPECT_EQ(driver.ergometer->Commands(), (std::vector<std::string>{"SetPowerKpm 1350", "SetPowerKpm 0"}));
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
        auto& test = *RunYmca(driver, kMan, StageHeartRates(c.early ? 120 : 100, 130, 145), c.end - 1).test;
        driver.ergometer->Clear();
        driver.RunTo(c.end);
        EXPECT_TRUE(test.IsInCooldown()) << c.version;
        EXPECT_EQ(Workloads(*driver.ergometer), std::vector<std::string>{c.load}) << c.version;
        driver.RunTo(c.end + 100);
        EXPECT_EQ(driver.CodesAt(c.end), c.atEnd) << c.version;
        EXPECT_EQ(driver.CodesAt(c.end + 1), c.afterEnd) << c.version;
        EXPECT_EQ(driver.SecondsOf(TestMessageCode::CooldownFinished), std::vector<int>{c.end + 60}) << c.version;
        EXPECT_EQ(driver.current, c.end + 60);
        EXPECT_EQ(Workloads(*driver.ergometer), std::vector<std::string>{c.load}) << "nothing more in the cool-down";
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
    auto& test = *RunYmca(driver, kMan, StageHeartRates(100, 130, 145), 570).test;
    test.StopByUser();
    EXPECT_EQ(test.Tick().Msg, (Message{TestMessageCode::TestPassed, 145}));
    EXPECT_FALSE(test.IsInCooldown());
    EXPECT_EQ(test.Tick().Msg, (Message{TestMessageCode::TestPassed, 145}));
}
