/*
 * Runs custom protocols on a fake ergometer and checks the commands sent, the messages delivered
 * and what the run window would show. CustomRun holds the protocol, its record and the driver;
 * StartAndRun starts the test and stores each second under its number, and the checks then read
 * those seconds. The cool-down setting is put in place before the run is built, as the end of a
 * protocol depends on it. Some cases build a CustomProtocol directly, to check validation without
 * a run.
 */
#include <gtest/gtest.h>

#include "exercise/protocols/CustomProtocolDriver.h"

using TestParams::Message;
using Steps = CustomRun::Steps;

namespace {

constexpr int kPower = CustomProtocol::Power;

std::vector<Message> MessagesOf(const CustomRun& run) {
    std::vector<Message> out;
    for (const auto& d : run.driver.delivered) out.push_back(d.msg);
    return out;
}

}  // namespace

TEST(CustomProtocol, TwoStepsWithCooldownCommandLookAheadAndEnd) {
    ScopedCooldownSetting cooldown(true);
    CustomRun run(kPower, {{60, 100}, {60, 150}});
    // 200 lies past the end on purpose: the loop stops by itself once the driver reports that the
    // test is over.
    run.StartAndRun(200);

    EXPECT_EQ(run.seconds[0].commands, (std::vector<std::string>{"SetRpmRef 60", "SetPower 100"}));
    EXPECT_EQ(run.SecondsOf("SetPower 150"), std::vector<int>{60});
    EXPECT_EQ(run.driver.CodesAt(60), (std::vector<int>{TestMessageCode::PowerLevelSet,
                                                        TestMessageCode::MinuteHeartRate}));
    EXPECT_EQ(run.driver.ValuesOf(TestMessageCode::PowerLevelSet), (std::vector<int>{100, 150}));
    // The look-ahead shows the next level ten seconds before its change, here 60 - 10 = 50; the
    // ergometer still gets 100 until second 60.
    EXPECT_EQ(run.FirstLookAheadOf(150), 50);
    EXPECT_EQ(run.seconds[49].lookAheadLevel, 100);
    // The finished flag comes one second later than a look-ahead would: the steps last 120 s, and
    // 120 - 10 is still false while 111 is true.
    EXPECT_EQ(run.FirstFinished(), 111);
    EXPECT_EQ(run.seconds[110].finished, false);

    EXPECT_EQ(run.seconds[120].commands, std::vector<std::string>{"SetPowerKpm 0"});
    EXPECT_EQ(run.driver.CodesAt(120), (std::vector<int>{TestMessageCode::MinuteHeartRate,
                                                         TestMessageCode::CooldownStarted}));
    EXPECT_TRUE(run.Test().IsInCooldown());
    // The load is set once when the cool-down starts and not sent again.
    for (int t = 121; t < 180; ++t) EXPECT_TRUE(run.seconds[t].commands.empty()) << t;
    EXPECT_EQ(run.driver.CodesAt(180), std::vector<int>{TestMessageCode::CooldownFinished});
    EXPECT_TRUE(run.driver.over);
    EXPECT_EQ(run.driver.current, 180);
    EXPECT_EQ(run.driver.SecondsOf(TestMessageCode::MinuteHeartRate), (std::vector<int>{60, 120}))
        << "no minute message in the cool-down";
    EXPECT_EQ(run.Test().Tick().Msg, (Message{TestMessageCode::TestPassed, 120}));
}

TEST(CustomProtocol, WithoutCooldownTheLastStepEndsTheTestSilently) {
    ScopedCooldownSetting cooldown(false);
    CustomRun run(kPower, {{60, 100}, {60, 150}});
    run.StartAndRun(200);
    EXPECT_TRUE(run.driver.over);
    EXPECT_EQ(run.driver.current, 120);
    // Second 120 is a full minute, yet it brings no minute message when the test ends there; with
    // a cool-down it does.
    EXPECT_TRUE(run.driver.CodesAt(120).empty());
    EXPECT_TRUE(run.seconds[120].commands.empty());
    EXPECT_FALSE(run.Test().IsInCooldown());
    EXPECT_EQ(run.Test().Tick().Msg, (Message{TestMessageCode::TestPassed, 120}));
}

TEST(CustomProtocol, AOneSecondFirstStepDelaysEveryChangeButNotTheLookAhead) {
    ScopedCooldownSetting cooldown(false);
    CustomRun run(kPower, {{1, 50}, {20, 100}, {20, 150}});
    run.StartAndRun(100);
    EXPECT_EQ(run.Test().GetStepDuration(), 1u);
    // The durations add up to changes at 1 and 21 and an end at 41, but the commands come at 2 and
    // 22 and the end at 42. The look-ahead keeps to the plain sums: 21 - 10 = 11 for the last
    // level, and 32 for the finish, one second after 41 - 10.
    EXPECT_EQ(run.SecondsOf("SetPower 100"), std::vector<int>{2});
    EXPECT_EQ(run.SecondsOf("SetPower 150"), std::vector<int>{22});
    EXPECT_EQ(run.driver.current, 42);
    EXPECT_EQ(run.FirstLookAheadOf(150), 11);
    EXPECT_EQ(run.FirstFinished(), 32);
}

TEST(CustomProtocol, AProtocolOfTenSecondsIsFinishedAtTheFirstStep) {
    ScopedCooldownSetting cooldown(false);
    CustomRun run(kPower, {{4, 80}, {6, 90}});
    run.StartAndRun(1);
    EXPECT_FALSE(run.seconds[0].finished);
    // Counted as in the longer protocols, 10 - 10 + 1 = 1, so the flag is already set in the first
    // second after the start.
    EXPECT_TRUE(run.seconds[1].finished);
}

TEST(CustomProtocol, TheWalkGivesEachStepThenFinishesAndTheWalkedObjectStarts) {
    CustomRun run(kPower, {{60, 100}, {45, 150}});
    CustomProtocol& test = run.Test();
    std::vector<std::pair<int, unsigned>> walked;
    test.ResetToFirstStep();
    EXPECT_EQ(test.GetStepDuration(), 60u);
    // The guard ends the walk after ten steps, so a NextStep that never reaches the end fails the
    // comparison below instead of hanging the test.
    for (int guard = 0; !test.IsProtocolFinished() && guard < 10; ++guard) {
        // During the walk GetStepStart gives the step's duration, 60 and then 45; after a start
        // the same method gives 1.
        walked.emplace_back(test.GetCurrentLevel(), test.GetStepStart());
        test.NextStep();
    }
    EXPECT_EQ(walked, (std::vector<std::pair<int, unsigned>>{{100, 60}, {150, 45}}));
    EXPECT_EQ(test.GetCurrentLevel(), 150) << "past the end the last values stay";

    // The walk has left the object past its last step, so the start has to go back to the first
    // one by itself.
    run.StartAndRun(0);
    EXPECT_EQ(run.seconds[0].commands, (std::vector<std::string>{"SetRpmRef 60", "SetPower 100"}));
    EXPECT_EQ(test.GetLookAhead(), 100);
    EXPECT_EQ(test.GetStepStart(), 1u);
}

TEST(CustomProtocol, Version3RaisesLowPowerToItsMinimumAndAnnouncesEachRun) {
    ScopedCooldownSetting cooldown(false);
    RecordingBeeper beeper;
    CustomRun run(kPower, {{5, 10}, {5, 5}, {5, 100}, {5, 12}}, 3);
    run.StartAndRun(100);
    EXPECT_EQ(run.seconds[0].commands, (std::vector<std::string>{"SetRpmRef 60", "SetPower 15"}));
    EXPECT_EQ(run.seconds[5].commands, std::vector<std::string>{"SetPower 15"});
    EXPECT_EQ(run.seconds[10].commands, std::vector<std::string>{"SetPower 100"});
    EXPECT_EQ(run.seconds[15].commands, std::vector<std::string>{"SetPower 15"});
    // The messages carry the stored levels, not the 15 W sent. Going from 10 to 5 stays below the
    // minimum, so the second step is reported as an ordinary level; 100 ends that run, and 12 is
    // announced again. That makes two announcements and two tones.
    EXPECT_EQ(MessagesOf(run), (std::vector<Message>{{TestMessageCode::PowerRaisedToMinimum, 10},
                                                    {TestMessageCode::PowerLevelSet, 5},
                                                    {TestMessageCode::PowerLevelSet, 100},
                                                    {TestMessageCode::PowerRaisedToMinimum, 12}}));
    EXPECT_EQ(beeper.Tones(), (std::vector<RecordingBeeper::Sound>{{1000, 200}, {1000, 200}}));
}

TEST(CustomProtocol, ForceIsCommandedAsForceAndRefusedOnVersion3) {
    CustomRun plain(CustomProtocol::Force, {{30, 20}});
    plain.StartAndRun(0);
    EXPECT_EQ(plain.seconds[0].commands, (std::vector<std::string>{"SetRpmRef 60", "SetForce 20"}));
    // This call starts the driver again and overwrites seconds[0], so the commands of the first
    // start have to be checked before it.
    plain.StartAndRun(1);
    EXPECT_EQ(MessagesOf(plain), (std::vector<Message>{{TestMessageCode::ForceLevelSet, 20}}));

    CustomRun v3(CustomProtocol::Force, {{30, 20}}, 3);
    EXPECT_FALSE(v3.Test().Start());
    // The pedalling speed has already been sent when Start refuses the force protocol, but no load
    // follows it.
    EXPECT_EQ(v3.driver.ergometer->Commands(), std::vector<std::string>{"SetRpmRef 60"});
}

TEST(CustomProtocol, OxygenUptakeConvertsToWattsWithinTheErgometersRange) {
    struct Case {
        const char* what;
        int mode;
        unsigned level;
        float weight;
        const char* command;
    };
    // Each litre per minute is worth about 70.18 W, cut to whole watts and held at 1400. Uptake
    // per kilogram is first multiplied by the weight: 40 * 75 = 3000 ml, or 3.0 l/min, gives the
    // same 210 W as level 30 in tenths of a litre. Without a weight the product is 0.
    const Case cases[] = {
        {"3.0 l/min: 210.53 truncated", CustomProtocol::OxygenTenthsLitre, 30, 75, "SetPower 210"},
        {"20.0 l/min would be 1403 W", CustomProtocol::OxygenTenthsLitre, 200, 75, "SetPower 1400"},
        {"40 ml/kg/min at 75 kg", CustomProtocol::OxygenPerKg, 40, 75, "SetPower 210"},
        {"no body weight", CustomProtocol::OxygenPerKg, 40, 0, "SetPower 0"},
        {"400 ml/kg/min at 100 kg would be 2807 W", CustomProtocol::OxygenPerKg, 400, 100, "SetPower 1400"},
        {"no 15 W minimum on version 3", CustomProtocol::OxygenTenthsLitre, 1, 75, "SetPower 7"},
    };
    for (const auto& c : cases) {
        CustomRun run(c.mode, {{30, c.level}}, 3, c.weight);
        run.StartAndRun(1);
        EXPECT_EQ(run.seconds[0].commands, (std::vector<std::string>{"SetRpmRef 60", c.command})) << c.what;
        // The message names the level in the protocol's own unit, so the first case reports 30 and
        // not 210.
        EXPECT_EQ(MessagesOf(run), (std::vector<Message>{{TestMessageCode::PowerLevelSet, int(c.level)}}))
            << c.what;
        EXPECT_EQ(run.Test().GetLookAhead(), int(c.level)) << c.what << ": the level as stored";
    }
}

TEST(CustomProtocol, ValidationTakesEachModesHighestLevelAndRefusesOneMore) {
    struct Case {
        int mode;
        Steps steps;
        bool valid;
    };
    // The highest levels are 1400, 70, 200 and 400 for modes 0 to 3, and mode 7 has none. A level
    // of 0 is accepted, but a duration of 0 is refused in whichever step it stands, and so is an
    // empty list.
    const Case cases[] = {
        {0, {{10, 1400}}, true}, {0, {{10, 1401}}, false}, {1, {{10, 70}}, true},   {1, {{10, 71}}, false},
        {2, {{10, 200}}, true},  {2, {{10, 201}}, false},  {3, {{10, 400}}, true},  {3, {{10, 401}}, false},
        {0, {{10, 0}}, true},    {0, {}, false},           {0, {{0, 50}}, false},   {0, {{10, 50}, {0, 50}}, false},
        {1, {{10, 20}, {20, 30}, {0, 40}}, false},          {7, {{10, 5000}}, true},
    };
    for (const auto& c : cases) {
        CIxoCustomProtocol protocol;
        protocol.Mode = c.mode;
        protocol.Steps = c.steps;
        CIxoCustom record;
        record.Protocol = &protocol;
        if (c.valid) {
            EXPECT_NO_THROW(CustomProtocol("COM1", 60, &record, 75)) << c.mode << ", " << c.steps.size();
        } else {
            EXPECT_THROW(CustomProtocol("COM1", 60, &record, 75), CustomProtocol::EInvalidProtocol)
                << c.mode << ", " << c.steps.size();
        }
        // The static check has to agree with the constructor, so that steps can be tested without
        // building an object.
        EXPECT_EQ(CustomProtocol::IsValid(c.mode, c.steps), c.valid);
    }
    CIxoCustom withoutProtocol;
    // A record without a protocol and a null record throw the same exception as bad steps, so a
    // caller needs one handler for them.
    EXPECT_THROW(CustomProtocol("COM1", 60, &withoutProtocol, 75), CustomProtocol::EInvalidProtocol);
    EXPECT_THROW(CustomProtocol("COM1", 60, nullptr, 75), CustomProtocol::EInvalidProtocol);
}

TEST(CustomProtocol, TheProtocolIsCopiedWhenTheObjectIsBuilt) {
    CustomRun run(kPower, {{60, 100}, {60, 150}});
    // The original is changed and then detached from the record; a test that still read it at the
    // start would send something other than 100 W.
    run.protocol.Steps = {{5, 999}};
    run.protocol.Mode = CustomProtocol::Force;
    run.record.Protocol = nullptr;
    run.StartAndRun(0);
    EXPECT_EQ(run.seconds[0].commands, (std::vector<std::string>{"SetRpmRef 60", "SetPower 100"}));
}

TEST(CustomProtocol, EnergySumsEachSecondInSinglePrecisionOutsideTheCooldown) {
    {
        ScopedCooldownSetting cooldown(true);
        CustomRun run(kPower, {{60, 100}});
        run.driver.ergometer->power = 100;
        run.StartAndRun(60);
        // 60 seconds at 100 W make 7.1655, about 0.1194 for each second, which also gives the
        // 429.93 of a full hour below.
        EXPECT_NEAR(run.Test().GetKCal(), 7.1655, 5e-5);
        run.StartAndRun(200);
        ASSERT_EQ(run.driver.current, 120);
        EXPECT_NEAR(run.Test().GetKCal(), 7.1655, 5e-5) << "nothing in the cool-down";
    }
    ScopedCooldownSetting cooldown(false);
    CustomRun hour(kPower, {{3600, 100}});
    hour.driver.ergometer->power = 100;
    hour.StartAndRun(4000);
    // 429.93 exactly; the single-precision sum loses a hundredth.
    EXPECT_NEAR(hour.Test().GetKCal(), 429.92, 0.004);
}

TEST(CustomProtocol, AStopEndsAsFailedUnlessTheCooldownRuns) {
    ScopedCooldownSetting cooldown(true);
    CustomRun early(kPower, {{60, 100}});
    early.StartAndRun(30);
    early.Test().StopByUser();
    EXPECT_EQ(early.Test().Tick().Msg, (Message{TestMessageCode::TestFailed, 0}));

    CustomRun cooling(kPower, {{60, 100}});
    cooling.StartAndRun(90);
    ASSERT_TRUE(cooling.Test().IsInCooldown());
    cooling.Test().StopByUser();
    // Once the cool-down runs, the steps are complete and a stop still counts as passed. The value
    // is 120 although this protocol lasts 60 seconds, so it is not the protocol's length.
    EXPECT_EQ(cooling.Test().Tick().Msg, (Message{TestMessageCode::TestPassed, 120}));
    EXPECT_FALSE(cooling.Test().IsInCooldown());
}
