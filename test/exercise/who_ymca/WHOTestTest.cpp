#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>

#include "data/IxoTests.h"
#include "exercise/frame/WhoResult.h"
#include "exercise/who_ymca/EngineDriver.h"
#include "exercise/who_ymca/WHOTest.h"
#include "support/BeltDropouts.h"

using TestParams::Message;

namespace {

struct Person {
    int women;
    unsigned age, weight, height;
};
constexpr Person kMan40{0, 40, 75, 180};

// Heart rates 90, 110 and 130 in levels 1 to 3, steady over each level's end.
int LevelHeartRate(int second) { return second <= 240 ? 90 : second <= 480 ? 110 : 130; }

EngineDriver<WHOTest>& Make(EngineDriver<WHOTest>& driver, const Person& p = kMan40) {
    driver.Make(p.women, p.weight, p.age, p.height);
    return driver;
}

}  // namespace

TEST(WHOTest, SuggestedWorkloadsAndTargetHeartRatesByLevel) {
    struct Case {
        const char* who;
        Person person;
        std::int32_t workload[3];
        std::int32_t target[3];
    };
    const Case cases[] = {
        {"man 40 y, 75 kg, 180 cm", {0, 40, 75, 180}, {100, 140, 175}, {125, 140, 160}},
        {"woman 35 y, 60 kg, 165 cm", {1, 35, 60, 165}, {60, 85, 110}, {125, 145, 160}},
        // Level 2: x = 117.64 truncates to 117 before rounding, so 115, not 120.
        {"man 55 y, 90 kg, 175 cm", {0, 55, 90, 175}, {85, 115, 150}, {115, 130, 145}},
        // Negative suggestions round toward zero.
        {"woman 80 y, 100 kg, 150 cm", {1, 80, 100, 150}, {-30, -35, -35}, {95, 110, 125}},
        {"age 65", {0, 65, 75, 180}, {75, 100, 130}, {105, 120, 135}},
        // 200 x 0.69 lies just below 138 and truncates to 137.
        {"age 20", {0, 20, 75, 180}, {125, 170, 210}, {135, 155, 175}},
    };
    for (const auto& c : cases) {
        EngineDriver<WHOTest> driver;
        auto& test = *Make(driver, c.person).test;
        for (int level = 0; level < 3; ++level) {
            for (int second : {level * 240, level * 240 + 239}) {
                test.AtSecond(second);
                EXPECT_EQ(test.GetSuggestedWorkload(), c.workload[level]) << c.who << " at " << second;
                EXPECT_EQ(test.GetTargetHeartRate(), c.target[level]) << c.who << " at " << second;
            }
        }
        test.AtSecond(780);
        EXPECT_EQ(test.GetSuggestedWorkload(), c.workload[2]) << c.who << ": the cool-down counts as level 3";
    }
}

TEST(WHOTest, LevelStartsCommandANegativeSuggestionAsZero) {
    EngineDriver<WHOTest> driver;
    Make(driver, {1, 80, 100, 150}).Start();
    driver.RunTo(480);
    std::vector<std::string> commands = driver.ergometer->Commands();
    EXPECT_EQ(commands, (std::vector<std::string>{"SetRpmRef 60", "SetPower 0", "SetPower 0", "SetPower 0",
                                                  "SetPower 0"}));
    for (std::int16_t level = 1; level <= 3; ++level) EXPECT_EQ(driver.test->GetLevelWorkload(level), 0u);
    EXPECT_EQ(driver.test->GetSuggestedWorkload(), -35) << "the suggestion itself stays as computed";
}

TEST(WHOTest, PersonWithoutHeightGetsNoWorkloadFromTheSuggestion) {
    EngineDriver<WHOTest> driver;
    auto& test = Make(driver, {0, 40, 75, 0}).Start();
    EXPECT_LT(test.GetSuggestedWorkload(), 0);
    driver.RunTo(2);
    EXPECT_EQ(test.GetLevelWorkload(1), 0u);
    EXPECT_EQ(driver.ergometer->Commands(), (std::vector<std::string>{"SetRpmRef 60", "SetPower 0", "SetPower 0"}));
}

TEST(WHOTest, OperatorWorkloadIsTakenOnlyInALevelsFirstHalfMinuteAndRising) {
    struct Case {
        const char* what;
        int version;
        int second;                  // the request comes after this second's step
        std::int64_t previous;       // an earlier request in the same second; -1: none
        std::uint32_t request;
        bool accepted;
        const char* command;         // what the ergometer receives; "" for nothing
        int tones;                   // tones and messages 24, both requests together
    };
    const Case cases[] = {
        {"first request below 15 W on version 3 is raised silently", 3, 0, -1, 10, true, "SetPower 15", 0},
        {"dropping below 15 W on version 3 sounds once", 3, 0, 20, 10, true, "SetPower 15", 1},
        {"staying below 15 W on version 3 stays silent", 3, 0, 10, 5, true, "SetPower 15", 0},
        {"version 11 takes small workloads unchanged", 11, 0, -1, 14, true, "SetPower 14", 0},
        {"version 10 takes 0", 10, 5, -1, 0, true, "SetPower 0", 0},
        {"version 20 takes 1", 20, 29, -1, 1, true, "SetPower 1", 0},
        {"no interface: no minimum", 0, 0, -1, 3, true, "SetPower 3", 0},
        {"700 W is the most", 11, 0, -1, 700, true, "SetPower 700", 0},
        {"701 W is refused", 11, 0, -1, 701, false, "", 0},
        {"a negative value arrives above 700", 11, 0, -1, static_cast<std::uint32_t>(-5), false, "", 0},
        {"level 1 still open at 29 s", 11, 29, -1, 150, true, "SetPower 150", 0},
        {"locked from 30 s", 11, 30, -1, 150, false, "", 0},
        {"locked through level 1", 11, 239, -1, 150, false, "", 0},
        {"level 2 opens at 240 s above level 1", 11, 240, -1, 150, true, "SetPower 150", 0},
        {"level 2 equal to level 1 is refused", 11, 240, -1, 100, false, "", 0},
        {"level 2 still open at 269 s", 11, 269, -1, 105, true, "SetPower 105", 0},
        {"level 2 locked from 270 s", 11, 270, -1, 150, false, "", 0},
        {"level 3 opens at 480 s above level 2", 11, 480, -1, 141, true, "SetPower 141", 0},
        {"level 3 equal to level 2 is refused", 11, 480, -1, 140, false, "", 0},
        {"level 3 locked from 510 s", 11, 510, -1, 200, false, "", 0},
        {"a refused request still counts as the last one", 3, 30, 20, 10, false, "", 1},
    };
    for (const auto& c : cases) {
        RecordingBeeper beeper;
        EngineDriver<WHOTest> driver(c.version);
        Make(driver).Start();
        driver.RunTo(c.second);
        if (c.previous >= 0) driver.test->SetWorkload(static_cast<std::uint32_t>(c.previous));
        driver.ergometer->Clear();
        EXPECT_EQ(driver.test->SetWorkload(c.request), c.accepted) << c.what;
        const auto commands = driver.ergometer->Commands();
        EXPECT_EQ(commands.empty() ? "" : commands.front(), std::string(c.command)) << c.what;
        EXPECT_LE(commands.size(), 1u) << c.what;
        EXPECT_EQ(beeper.Tones().size(), static_cast<size_t>(c.tones)) << c.what;
        for (const auto& tone : beeper.Tones()) EXPECT_EQ(tone, (RecordingBeeper::Sound{1000, 200})) << c.what;
        driver.RunTo(c.second + 5);
        EXPECT_EQ(driver.SecondsOf(TestMessageCode::PowerRaisedToMinimum).size(), static_cast<size_t>(c.tones))
            << c.what;
    }
}

TEST(WHOTest, AcceptedWorkloadBecomesTheLevelWorkloadAndBindsTheNextLevel) {
    EngineDriver<WHOTest> driver(11);
    auto& test = Make(driver).Start();
    EXPECT_EQ(test.GetLevelWorkload(1), 100u) << "set at the start from the suggestion";
    driver.RunTo(10);
    ASSERT_TRUE(test.SetWorkload(160));
    EXPECT_EQ(test.GetLevelWorkload(1), 160u);
    driver.RunTo(240);
    EXPECT_EQ(test.GetLevelWorkload(2), 140u) << "a level starts at its suggestion";
    EXPECT_FALSE(test.SetWorkload(150)) << "not above level 1's 160 W";
    EXPECT_TRUE(test.SetWorkload(170));
    EXPECT_EQ(test.GetLevelWorkload(2), 170u);
    for (std::int16_t level : {0, 4, -1}) {
        EXPECT_EQ(test.GetLevelWorkload(level), 0u);
        EXPECT_EQ(test.GetLevelHeartRate(level), 0);
    }
}

TEST(WHOTest, TimelineWithoutCooldown) {
    ScopedCooldownSetting cooldown(false);
    EngineDriver<WHOTest> driver(11);
    driver.heartRate = LevelHeartRate;
    auto& test = Make(driver).Start();
    driver.RunTo(800);

    EXPECT_EQ(driver.current, 720);
    EXPECT_TRUE(driver.over);
    EXPECT_EQ(driver.CodesAt(1), (std::vector<int>{6}));
    EXPECT_EQ(driver.CodesAt(2), (std::vector<int>{1}));
    EXPECT_EQ(driver.SecondsOf(TestMessageCode::WorkloadLocked), (std::vector<int>{30, 270, 510}));
    // The level heart rate leaves first, the new workload on the minute's
    // other half tick, and the level's start one second later.
    for (int start : {240, 480}) {
        EXPECT_EQ(driver.CodesAt(start), (std::vector<int>{4, 1})) << start;
        EXPECT_EQ(driver.CodesAt(start + 1), (std::vector<int>{6})) << start;
    }
    EXPECT_EQ(driver.SecondsOf(TestMessageCode::MinuteHeartRate),
              (std::vector<int>{60, 120, 180, 240, 300, 360, 420, 480, 540, 600, 660}));
    EXPECT_TRUE(driver.CodesAt(720).empty());
    EXPECT_EQ((std::vector<std::int32_t>{test.GetLevelHeartRate(1), test.GetLevelHeartRate(2),
                                         test.GetLevelHeartRate(3)}),
              (std::vector<std::int32_t>{90, 110, 130}));

    EXPECT_EQ(driver.ValuesOf(TestMessageCode::PowerLevelSet), (std::vector<int>{100, 140, 175}));
    EXPECT_EQ(driver.ergometer->Commands(), (std::vector<std::string>{"SetRpmRef 60", "SetPower 100",
                                                                       "SetPower 100", "SetPower 140",
                                                                       "SetPower 175"}));

    EXPECT_EQ(test.Tick().Msg, (Message{TestMessageCode::TestPassed, 130}));
    EXPECT_EQ(test.Tick().Msg, (Message{TestMessageCode::TestPassed, 130}));
    EXPECT_FALSE(test.IsInCooldown());
}

TEST(WHOTest, CooldownLoadAndMessagesByInterfaceVersion) {
    struct Case {
        int version;
        std::vector<int> at720, at721;
        const char* load;
    };
    // Queued at 720: (24,) 4, 13; the back one leaves on the minute's other half tick.
    const Case cases[] = {
        {3, {24, 13}, {4}, "SetPower 15"},
        {11, {4, 13}, {}, "SetPowerKpm 0"},
        {0, {4, 13}, {}, "SetPowerKpm 0"},
    };
    for (const auto& c : cases) {
        ScopedCooldownSetting cooldown(true);
        EngineDriver<WHOTest> driver(c.version);
        driver.heartRate = LevelHeartRate;
        auto& test = Make(driver).Start();
        driver.RunTo(719);
        driver.ergometer->Clear();
        driver.RunTo(720);
        EXPECT_TRUE(test.IsInCooldown()) << c.version;
        EXPECT_EQ(driver.ergometer->Commands(), std::vector<std::string>{c.load}) << c.version;
        driver.RunTo(900);
        EXPECT_EQ(driver.CodesAt(720), c.at720) << c.version;
        EXPECT_EQ(driver.CodesAt(721), c.at721) << c.version;
        EXPECT_EQ(driver.SecondsOf(TestMessageCode::CooldownFinished), std::vector<int>{780}) << c.version;
        EXPECT_EQ(driver.current, 780) << c.version;
        EXPECT_EQ(driver.SecondsOf(TestMessageCode::MinuteHeartRate).size(), 12u)
            << c.version << ": the cool-down adds no minute record";
        EXPECT_EQ(driver.ValuesOf(TestMessageCode::CooldownStarted), std::vector<int>{130}) << c.version;
        EXPECT_EQ(test.Tick().Msg, (Message{TestMessageCode::TestPassed, 130})) << c.version;
    }
}

TEST(WHOTest, StopsBeforeAndDuringTheCooldown) {
    ScopedCooldownSetting cooldown(true);
    {
        EngineDriver<WHOTest> driver;
        auto& test = Make(driver).Start();
        driver.RunTo(700);
        test.StopByUser();
        EXPECT_EQ(test.Tick().Msg, (Message{TestMessageCode::TestFailed, 0}));
    }
    EngineDriver<WHOTest> driver;
    driver.heartRate = LevelHeartRate;
    auto& test = Make(driver).Start();
    driver.RunTo(750);
    test.StopByUser();
    EXPECT_EQ(test.Tick().Msg, (Message{TestMessageCode::TestPassed, 130}));
    EXPECT_FALSE(test.IsInCooldown());
    EXPECT_EQ(test.Tick().Msg, (Message{TestMessageCode::TestFailed, 0}));
}

// A belt that loses contact for a few seconds at every level's end reads 0
// there: those seconds are no heart rate. Up to five of fifteen change
// nothing; nine leave too few, and the level has none (0), said in the window.
TEST(WHOTest, SecondsWithoutHeartRateAtTheLevelEndsAreLeftOut) {
    // Woman, 35 y, 60 kg, 165 cm: levels of 60, 85 and 110 W.
    const auto steady = [](int second) { return second <= 240 ? 118 : second <= 480 ? 136 : 152; };
    // The three-level line reaches the maximal heart rate 185 at
    // 110 + (185 - 152) x (110 - 72) / (152 - 127) = 160.16 W.
    constexpr int kWmax = 160;
    struct Case {
        int lost;
        std::array<int, 3> levelHeartRates;
        std::optional<int> wmax;
    };
    const Case cases[] = {
        {0, {118, 136, 152}, kWmax},
        {3, {118, 136, 152}, kWmax},
        {5, {118, 136, 152}, kWmax},
        {9, {0, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        ScopedCooldownSetting cooldown(false);
        EngineDriver<WHOTest> driver;
        Make(driver, {1, 35, 60, 165}).Start();
        driver.heartRate = LosingContactAtStageEnds(steady, 240, c.lost);
        driver.RunTo(800);
        ASSERT_TRUE(driver.over) << c.lost;
        const WHOTest& test = *driver.test;
        CIxoWHO record;
        record.SetMaxHeartRate(185);
        record.SetPersonWeight(60);
        record.SetPower1(static_cast<float>(test.GetLevelWorkload(1)));
        record.SetPower2(static_cast<float>(test.GetLevelWorkload(2)));
        record.SetPower3(static_cast<float>(test.GetLevelWorkload(3)));
        record.SetRate1(test.GetLevelHeartRate(1));
        record.SetRate2(test.GetLevelHeartRate(2));
        record.SetRate3(test.GetLevelHeartRate(3));
        EXPECT_EQ((std::array<float, 3>{record.Power1, record.Power2, record.Power3}),
                  (std::array<float, 3>{60, 85, 110}))
            << c.lost;
        EXPECT_EQ((std::array<int, 3>{record.Rate1, record.Rate2, record.Rate3}), c.levelHeartRates)
            << c.lost;
        const WhoResult result = CalculateWhoResult(record, 35);
        EXPECT_EQ(result.maxWorkload, c.wmax) << c.lost;
        if (c.wmax) continue;
        EXPECT_EQ(result.gap, ResultGap::LevelWithoutHeartRate);
        EXPECT_EQ(driver.SecondsOf(TestMessageCode::HeartRateMissing), (std::vector<int>{240, 480, 720}));
    }
}
