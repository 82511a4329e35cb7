#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercise/pwc/PWCTest.h"
#include "exercise/who_ymca/EngineDriver.h"

using Commands = std::vector<std::string>;
using Tones = std::vector<RecordingBeeper::Sound>;

namespace {

// Built, configured and started as the run window does it.
PWCTest& StartPwc(EngineDriver<PWCTest>& driver, int startWatt, int increase, int target) {
    auto& test = driver.Make();
    test.SetHRLimit(target);
    test.SetIncreaseWatt(increase);
    test.SetStartWatt(startWatt);
    driver.Start();
    test.SetWorkload(startWatt);
    return test;
}

}  // namespace

TEST(PWCTest, WorkloadRisesEveryStageWithoutCapWhileTheTargetIsNotReached) {
    EngineDriver<PWCTest> driver;
    driver.heartRate = [](int) { return 100; };
    auto& test = StartPwc(driver, 50, 25, 150);
    driver.RunTo(360);
    EXPECT_FALSE(driver.over);
    EXPECT_EQ(driver.ergometer->Commands(),
              (Commands{"SetRpmRef 60", "SetPower 50", "SetPower 75", "SetPower 100", "SetPower 125"}));
    EXPECT_EQ(driver.SecondsOf(TestMessageCode::MinuteHeartRate), (std::vector<int>{60, 120, 180, 240, 300, 360}));
    EXPECT_EQ(driver.ValuesOf(TestMessageCode::MinuteHeartRate), (std::vector<int>(6, 100)));
    EXPECT_EQ(test.GetWorkload(), 125);
    EXPECT_EQ(test.PrevStageWorkload(), 100);
    EXPECT_FALSE(test.IsInCooldown());
}

// A lost chest belt reads 0 bpm: the load must not keep rising blind.
TEST(PWCTest, AStageWithoutHeartRateHoldsTheWorkloadUntilOneComesBack) {
    EngineDriver<PWCTest> driver;
    // Stage 1 at 100 bpm, stages 2 and 3 without a heart rate, then 130 and 160 bpm.
    driver.heartRate = [](int second) {
        if (second <= 120) return 100;
        if (second <= 360) return 0;
        return second <= 480 ? 130 : 160;
    };
    auto& test = StartPwc(driver, 50, 25, 150);
    driver.RunTo(700);
    EXPECT_EQ(driver.ergometer->Commands(),
              (Commands{"SetRpmRef 60", "SetPower 50", "SetPower 75", "SetPower 100"}));
    EXPECT_EQ(driver.SecondsOf(TestMessageCode::WorkloadHeldWithoutHeartRate), (std::vector<int>{240, 360}));
    EXPECT_EQ(driver.ValuesOf(TestMessageCode::WorkloadHeldWithoutHeartRate), (std::vector<int>{75, 75}));
    // The held stages are no points: the test ends at 600 s between 130 bpm at 75 W and 160 bpm at 100 W.
    EXPECT_TRUE(driver.over);
    EXPECT_EQ(driver.current, 600);
    EXPECT_EQ(driver.CodesAt(600), (std::vector<int>{TestMessageCode::CooldownFinished}));
    EXPECT_EQ(test.PrevStageHR(), 130);
    EXPECT_EQ(test.LastStageHR(), 160);
    EXPECT_EQ(test.PrevStageWorkload(), 75);

    // Without a heart rate before it, the first stage that has one cannot end the test as passed.
    EngineDriver<PWCTest> late;
    late.heartRate = [](int second) { return second <= 120 ? 0 : 155; };
    StartPwc(late, 50, 25, 150);
    late.RunTo(400);
    EXPECT_EQ(late.current, 240);
    EXPECT_EQ(late.CodesAt(240), (std::vector<int>{TestMessageCode::TestFailed}));
}

// A belt that reads 0 for some of a stage's last 15 s: those seconds are left
// out of the stage heart rate, and too few left hold the workload.
TEST(PWCTest, SecondsWithoutHeartRateAreLeftOutOfTheStageHeartRate) {
    // 100 bpm in stage 1, 160 bpm (above the target of 150) from then on,
    // except for the last `lost` seconds of stage 2.
    const auto heartRate = [](int lost) {
        return [lost](int second) {
            if (second <= 120) return 100;
            return second > 240 - lost && second <= 240 ? 0 : 160;
        };
    };
    // 3 of 15 at 0: the stage heart rate is the 160 bpm of the other 12 (not
    // 128 with the zeros in, which would raise the load), and the test ends.
    EngineDriver<PWCTest> three;
    three.heartRate = heartRate(3);
    PWCTest& passed = StartPwc(three, 50, 25, 150);
    three.RunTo(400);
    EXPECT_EQ(three.current, 240);
    EXPECT_EQ(three.CodesAt(240), (std::vector<int>{TestMessageCode::CooldownFinished}));
    EXPECT_EQ(passed.PrevStageHR(), 100);
    EXPECT_EQ(passed.LastStageHR(), 160);
    EXPECT_EQ(passed.PrevStageWorkload(), 50);

    // 10 of 15 at 0: the stage has no heart rate; 75 W stays, and the next stage ends the test.
    EngineDriver<PWCTest> ten;
    ten.heartRate = heartRate(10);
    PWCTest& held = StartPwc(ten, 50, 25, 150);
    ten.RunTo(400);
    EXPECT_EQ(ten.SecondsOf(TestMessageCode::WorkloadHeldWithoutHeartRate), (std::vector<int>{240}));
    EXPECT_EQ(ten.ValuesOf(TestMessageCode::WorkloadHeldWithoutHeartRate), (std::vector<int>{75}));
    EXPECT_EQ(ten.ergometer->Commands(), (Commands{"SetRpmRef 60", "SetPower 50", "SetPower 75"}));
    EXPECT_EQ(ten.current, 360);
    EXPECT_EQ(ten.CodesAt(360), (std::vector<int>{TestMessageCode::CooldownFinished}));
    EXPECT_EQ(held.PrevStageHR(), 100);
    EXPECT_EQ(held.LastStageHR(), 160);
    EXPECT_EQ(held.PrevStageWorkload(), 50);
}

TEST(PWCTest, TargetReachedAtTheFirstStageEndFailsWithoutMinuteRecord) {
    EngineDriver<PWCTest> driver;
    // The mean of seconds 106 to 120 is exactly the target.
    driver.heartRate = [](int second) { return second >= 106 ? 150 : 100; };
    StartPwc(driver, 50, 25, 150);
    driver.RunTo(400);
    EXPECT_TRUE(driver.over);
    EXPECT_EQ(driver.current, 120);
    EXPECT_EQ(driver.CodesAt(120), (std::vector<int>{TestMessageCode::TestFailed}));
    EXPECT_EQ(driver.SecondsOf(TestMessageCode::MinuteHeartRate), (std::vector<int>{60}));
    EXPECT_EQ(driver.ergometer->Commands(), (Commands{"SetRpmRef 60", "SetPower 50"}));
}

TEST(PWCTest, TargetReachedAtALaterStageEndSucceedsWithTheStageFields) {
    EngineDriver<PWCTest> driver;
    driver.heartRate = [](int second) { return second > 225 ? 160 : 100; };
    auto& test = StartPwc(driver, 50, 25, 150);
    driver.RunTo(400);
    EXPECT_TRUE(driver.over);
    EXPECT_EQ(driver.current, 240);
    EXPECT_EQ(driver.CodesAt(240), (std::vector<int>{TestMessageCode::CooldownFinished}));
    EXPECT_EQ(driver.SecondsOf(TestMessageCode::MinuteHeartRate), (std::vector<int>{60, 120, 180}));
    EXPECT_EQ(driver.ValuesOf(TestMessageCode::MinuteHeartRate), (std::vector<int>{100, 100, 100}));
    EXPECT_EQ(test.PrevStageHR(), 100);
    EXPECT_EQ(test.LastStageHR(), 160);
    EXPECT_EQ(test.PrevStageWorkload(), 50);
    EXPECT_EQ(test.GetWorkload(), 75);
    // The ergometer keeps the last stage's workload until the engine goes.
    EXPECT_EQ(driver.ergometer->Commands().back(), "SetPower 75");
    driver.ergometer->Clear();
    driver.test.reset();
    EXPECT_EQ(driver.ergometer->Commands(), (Commands{"SetPower 50"}));
}

TEST(PWCTest, Version3LinkRaisesTheFirstStageTo15WithOneBeep) {
    RecordingBeeper beeper;
    EngineDriver<PWCTest> driver(3);
    driver.heartRate = [](int) { return 100; };
    StartPwc(driver, 0, 15, 200);
    driver.RunTo(130);
    EXPECT_EQ(driver.ergometer->Commands(), (Commands{"SetRpmRef 60", "SetPower 15", "SetPower 15"}));
    EXPECT_EQ(beeper.Tones(), (Tones{{1000, 200}}));
    EXPECT_EQ(driver.ValuesOf(TestMessageCode::PowerRaisedToMinimum), (std::vector<int>{0}));
}

TEST(PWCTest, Version3RestrictionSpeaksAgainOnlyAfterARequestTheLinkCouldTake) {
    RecordingBeeper beeper;
    EngineDriver<PWCTest> driver(3);
    auto& test = StartPwc(driver, 0, 25, 150);  // the first request, 0 W, beeps
    for (int watts : {10, 20, 5}) EXPECT_TRUE(test.SetWorkload(watts));
    EXPECT_EQ(beeper.Tones(), (Tones{{1000, 200}, {1000, 200}}));
    EXPECT_EQ(driver.ergometer->Commands(),
              (Commands{"SetRpmRef 60", "SetPower 15", "SetPower 15", "SetPower 20", "SetPower 15"}));
    driver.RunTo(3);
    EXPECT_EQ(driver.ValuesOf(TestMessageCode::PowerRaisedToMinimum), (std::vector<int>{0, 0}));
}

TEST(PWCTest, OtherLinkVersionsSendZeroWattsSilently) {
    RecordingBeeper beeper;
    EngineDriver<PWCTest> driver(10);
    StartPwc(driver, 0, 25, 150);
    driver.RunTo(3);
    EXPECT_EQ(driver.ergometer->Commands(), (Commands{"SetRpmRef 60", "SetPower 0"}));
    EXPECT_TRUE(beeper.Tones().empty());
    EXPECT_TRUE(driver.delivered.empty());
}

TEST(PWCTest, StopByUserGivesFailureAndUnloads) {
    EngineDriver<PWCTest> driver;
    auto& test = StartPwc(driver, 50, 25, 150);
    driver.RunTo(30);
    driver.ergometer->Clear();
    test.StopByUser();
    const auto result = test.Tick();
    EXPECT_EQ(result.Msg.Code, TestMessageCode::TestFailed);
    EXPECT_EQ(result.Msg.Value, 0);
    EXPECT_EQ(driver.ergometer->Commands(), (Commands{"SetPower 50"}));
}

TEST(PWCTest, PwcValueInterpolatesBetweenTheLastTwoStages) {
    const auto value = PwcValue(150, 128, 152, 25, 75);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 97.916664f);
    EXPECT_FLOAT_EQ(*value / 80750.0f * 1000, 1.2125902f);
    EXPECT_FALSE(PwcValue(150, 140, 140, 25, 75).has_value());
}
