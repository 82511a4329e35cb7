/*
 * Checks the manual exercise test twice over: as a running engine and as a mapping between stored
 * modes and dialog items. StartManual builds and starts a test inside an EngineDriver. A case then
 * requests workloads or lets seconds pass with RunTo, and compares what the ergometer was sent,
 * which tones sounded and which messages were delivered. Commands are cleared after the start, so
 * the expected lists hold just what the case itself caused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercise/manual/ManualTest.h"
#include "exercise/who_ymca/EngineDriver.h"

using Commands = std::vector<std::string>;
using Tones = std::vector<RecordingBeeper::Sound>;

namespace {

// Built and started as the multi-ergometer tests do it; the mode is a ManualModeIndex.
Observed<ManualTest>& StartManual(EngineDriver<ManualTest>& driver, ManualModeIndex mode, float weightKg = 70) {
    // The driver owns the test that is returned by reference, so the driver has to outlive each
    // use of the result.
    driver.MakeWith(0, 40, false, static_cast<int>(mode), weightKg);
    driver.Start();
    // Drops what was recorded up to and including the start; without it the exact command lists
    // below would also have to name those commands.
    driver.ergometer->Clear();
    return *driver.test;
}

}  // namespace

TEST(ManualTest, Version3LinkRaisesSmallPowerAndSpeaksOnlyAfterARequestItCouldTake) {
    RecordingBeeper beeper;
    EngineDriver<ManualTest> driver(3);
    auto& test = StartManual(driver, ManualModeIndex::PowerW);
    // 10, 12 and 8 are all raised to 15, yet two tones are expected: 12 directly follows a raised
    // request and stays silent, while 8 follows 20, which was taken as it is.
    for (int watts : {10, 12, 20, 8}) EXPECT_TRUE(test.SetWorkload(watts));
    EXPECT_EQ(driver.ergometer->Commands(),
              (Commands{"SetPower 15", "SetPower 15", "SetPower 20", "SetPower 15"}));
    EXPECT_EQ(beeper.Tones(), (Tones{{1000, 200}, {1000, 200}}));
    // The messages are read after some seconds have run, and their number matches the tones: two,
    // each with value 0.
    driver.RunTo(3);
    EXPECT_EQ(driver.ValuesOf(TestMessageCode::PowerRaisedToMinimum), (std::vector<int>{0, 0}));
}

TEST(ManualTest, Version3LinkTakesKpmFrom90AndTheTargetHeartRateButRefusesForceAndUptake) {
    RecordingBeeper beeper;
    {
        EngineDriver<ManualTest> driver(3);
        EXPECT_TRUE(StartManual(driver, ManualModeIndex::PowerKpm).SetWorkload(60));
        EXPECT_EQ(driver.ergometer->Commands(), (Commands{"SetPowerKpm 90"}));
    }
    // A refusal shows in two ways: SetWorkload returns false and no command goes out. Each mode
    // gets a fresh driver, so nothing carries over.
    for (ManualModeIndex mode :
         {ManualModeIndex::ForceN, ManualModeIndex::UptakeTenthsLMin, ManualModeIndex::UptakeMlKgMin}) {
        EngineDriver<ManualTest> driver(3);
        EXPECT_FALSE(StartManual(driver, mode).SetWorkload(20)) << static_cast<int>(mode);
        EXPECT_TRUE(driver.ergometer->Commands().empty()) << static_cast<int>(mode);
    }
    EngineDriver<ManualTest> driver(3);
    EXPECT_TRUE(StartManual(driver, ManualModeIndex::TargetHeartRate).SetWorkload(130));
    EXPECT_EQ(driver.ergometer->Commands(), (Commands{"SetPulseRef 130"}));
}

TEST(ManualTest, OtherLinksSendSmallPowerAsItIsWithoutMessage) {
    for (int version : {10, 11, 20, 0}) {
        RecordingBeeper beeper;
        EngineDriver<ManualTest> driver(version);
        EXPECT_TRUE(StartManual(driver, ManualModeIndex::PowerW).SetWorkload(5));
        driver.RunTo(2);
        EXPECT_EQ(driver.ergometer->Commands(), (Commands{"SetPower 5"})) << version;
        EXPECT_TRUE(beeper.Tones().empty()) << version;
        EXPECT_TRUE(driver.delivered.empty()) << version;
    }
}

TEST(ManualTest, EveryModeSendsItsCommandWithUptakeAsWatts) {
    struct Case {
        ManualModeIndex mode;
        int value;
        std::string command;
    };
    // Both uptake cases agree with 70 W per litre a minute: 20 tenths are 2.0 l/min, hence 140 W;
    // 30 ml/kg/min at 70 kg are 2.1 l/min, hence 147 W.
    for (const Case& c : {Case{ManualModeIndex::PowerW, 100, "SetPower 100"},
                          Case{ManualModeIndex::PowerKpm, 600, "SetPowerKpm 600"},
                          Case{ManualModeIndex::ForceN, 40, "SetForce 40"},
                          Case{ManualModeIndex::UptakeTenthsLMin, 20, "SetPower 140"},
                          Case{ManualModeIndex::UptakeMlKgMin, 30, "SetPower 147"},
                          Case{ManualModeIndex::TargetHeartRate, 140, "SetPulseRef 140"}}) {
        EngineDriver<ManualTest> driver(10);
        EXPECT_TRUE(StartManual(driver, c.mode, 70).SetWorkload(c.value));
        EXPECT_EQ(driver.ergometer->Commands(), (Commands{c.command})) << static_cast<int>(c.mode);
    }
}

TEST(ManualTest, AMinuteAtSixtyRpmAndHundredWattsRidesThreeHundredSixtyMetresAndReportsEachMinute) {
    EngineDriver<ManualTest> driver;
    driver.ergometer->rpm = 60;
    driver.ergometer->power = 100;
    // The change comes after second 60, so the first minute's report must carry 110 and the one at
    // 120 must carry 130.
    driver.heartRate = [](int second) { return second <= 60 ? 110 : 130; };
    auto& test = StartManual(driver, ManualModeIndex::PowerW);
    driver.RunTo(60);
    // 60 rpm for a minute are 60 turns, so 360 m means 6 m a turn. 100 W for 60 s are 6000 J,
    // about 1.433 kcal; the expected 7.1655 is five times that.
    EXPECT_FLOAT_EQ(test.Distance, 360.0f);
    EXPECT_NEAR(test.KCal, 7.1655f, 5e-5f);
    driver.RunTo(130);
    EXPECT_FALSE(driver.over);
    EXPECT_FALSE(test.stepEndedTest);
    EXPECT_EQ(driver.SecondsOf(TestMessageCode::MinuteHeartRate), (std::vector<int>{60, 120}));
    EXPECT_EQ(driver.ValuesOf(TestMessageCode::MinuteHeartRate), (std::vector<int>{110, 130}));
    EXPECT_FALSE(test.IsInCooldown());
}

TEST(ManualTest, AStopByTheUserPassesTheTestAndUnloadsTheErgometer) {
    EngineDriver<ManualTest> driver;
    auto& test = StartManual(driver, ManualModeIndex::PowerW);
    driver.RunTo(5);
    driver.ergometer->Clear();
    // The stop is picked up by the next Tick, whose result carries the final message; the clearing
    // before it leaves the unloading command alone in the list.
    test.StopByUser();
    const auto result = test.Tick();
    EXPECT_EQ(result.Msg.Code, TestMessageCode::TestPassed);
    EXPECT_EQ(result.Msg.Value, 0);
    EXPECT_EQ(driver.ergometer->Commands(), (Commands{"SetPower 50"}));
}

TEST(ManualMode, StoredModesAndDialogItemsMapBothWays) {
    // Position is the dialog item, value the stored mode: item 1 is stored as 4, and stored 1 is
    // item 2. The list needs an entry for each of the kManualModeCount items.
    const std::vector<int> storedByItem{0, 4, 1, 2, 3, 5};
    for (int item = 0; item < kManualModeCount; ++item) {
        EXPECT_EQ(static_cast<int>(ModeOfIndex(item)), storedByItem[item]) << item;
        EXPECT_EQ(static_cast<int>(IndexOfMode(storedByItem[item])), item) << item;
    }
    // Values on either side of the range 0 to 5 fall back to power in watts, in both directions.
    for (int unknown : {-1, 6, 99}) {
        EXPECT_EQ(IndexOfMode(unknown), ManualModeIndex::PowerW) << unknown;
        EXPECT_EQ(ModeOfIndex(unknown), ManualMode::PowerW) << unknown;
    }
}
