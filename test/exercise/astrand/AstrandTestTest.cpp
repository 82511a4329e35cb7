/*
 * Drives simulated Astrand tests second by second and checks what they send, report and decide.
 * AstrandRun feeds one heart rate for each second and keeps the messages it sees as second, code
 * and value, together with the final status and the second it came in. ScopedAstrandSettings takes
 * automatic control first and the cool-down second, and it is set up before the run. The
 * steady-state checks compare the mean of the 15 seconds up to a check with the mean of the 15
 * seconds that end a minute earlier.
 */
#include <gtest/gtest.h>

#include "AstrandTestFixture.h"
#include "support/BeltDropouts.h"
#include "support/SimulatedPort.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;

namespace {

// The heart rate is captured by value, so the returned function stays valid after this call; the
// second it is asked for is ignored.
std::function<int(int)> Constant(int hr) {
    return [=](int) { return hr; };
}

// 130 bpm, then 136 from second 346, so the check at 360 sees 130 against 136.
int RisesBeforeTheCheck(int s) { return s <= 345 ? 130 : 136; }

}  // namespace

// Men are refused 375 and women get it, so the step between workloads depends on the sex. So does
// the upper end: 1500 passes for men, while 975 is refused for women although 900 is accepted.
TEST(AstrandTestWorkload, AcceptedOnTheGridOfTheSexOnly) {
    struct Case {
        int women, kpm;
        bool accepted;
    } cases[] = {{0, 300, true},  {0, 1500, true}, {0, 310, false}, {0, 299, false}, {0, 1650, false},
                 {0, 375, false}, {1, 375, true},  {1, 900, true},  {1, 975, false}, {1, 450, true}};
    for (const auto& c : cases) {
        AstrandRun run({c.women, 40, 600});
        EXPECT_EQ(run.test->SetWorkload(c.kpm), c.accepted) << c.women << " " << c.kpm;
        // A refused value leaves the 600 the run was built with.
        EXPECT_EQ(run.test->GetWorkload(), c.accepted ? c.kpm : 600);
    }
}

// Second 180 itself still takes a new workload and sends it at once. The next second refuses one,
// and neither the stored value nor the last command moves from 900.
TEST(AstrandTestWorkload, StoredBeforeTheStartSentAtItAndLockedAfterSecond180) {
    ScopedAstrandSettings settings(false, false);
    AstrandRun run({0, 40, 750});
    EXPECT_TRUE(run.ergometer->Commands().empty());
    run.Start();
    EXPECT_EQ(run.ergometer->Commands(), (std::vector<std::string>{"SetRpmRef 60", "SetPowerKpm 750"}));
    run.RunTo(180, Constant(120));
    EXPECT_TRUE(run.test->SetWorkload(900));
    EXPECT_EQ(run.ergometer->Commands().back(), "SetPowerKpm 900");
    run.Second(120);
    EXPECT_FALSE(run.test->SetWorkload(1050));
    EXPECT_EQ(run.test->GetWorkload(), 900);
    EXPECT_EQ(run.ergometer->Commands().back(), "SetPowerKpm 900");
    const auto locks = run.Codes({5});
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].second, 180);
}

TEST(AstrandTestSteadyState, ADifferenceOfFourAtTheCheckIsSteady) {
    ScopedAstrandSettings settings(false, false);
    AstrandRun run;
    run.Start();
    // At 360 the window 346 to 360 averages 134 and the reference window 286 to 300 averages 130;
    // a difference of exactly 4 still counts as steady.
    run.RunTo(400, [](int s) { return s <= 345 ? 130 : 134; });
    EXPECT_EQ(run.finalSecond, 360);
    EXPECT_EQ(run.finalStatus.Code, TestMessageCode::TestPassed);
    EXPECT_EQ(run.finalStatus.Value, 134);
    EXPECT_TRUE(run.Codes({11}).empty());
    // The five minute records are those of 60, 120, 180, 240 and 300.
    EXPECT_EQ(run.Codes({4}).size(), 5u) << "no minute record in the second that ends the test";
}

TEST(AstrandTestSteadyState, AnUnsteadyCheckLengthensAndFiveSecondChecksFollow) {
    ScopedAstrandSettings settings(false, false);
    AstrandRun run;
    run.Start();
    run.RunTo(360, RisesBeforeTheCheck);
    // 136 is the mean at the check, 6 above the reference, so the duration grows by a minute from
    // 360 to 420.
    EXPECT_EQ(run.Codes({11}), (std::vector<SeenMessage>{{360, 11, 136}}));
    EXPECT_EQ(run.test->GetDuration(), 420u);
    // Held at 136: the means 60 s earlier were 130 (from 305) and reach 132 at
    // 350, so the five-second check at 410 is the first within 4 bpm.
    run.RunTo(500, RisesBeforeTheCheck);
    // At 405 the reference window 331 to 345 is still all 130, a difference of 6. At 410 it is 336
    // to 350, with ten seconds at 130 and five at 136: 1980 / 15 = 132.
    EXPECT_EQ(run.finalSecond, 410);
    EXPECT_EQ(run.finalStatus.Code, TestMessageCode::TestPassed);
    EXPECT_EQ(run.finalStatus.Value, 136);
}

TEST(AstrandTestSteadyState, StillUnsteadyAtTheNewDurationLengthensAgain) {
    ScopedAstrandSettings settings(false, false);
    AstrandRun run;
    run.Start();
    // Climbing 1 bpm every 5 s never settles within 4 bpm per minute.
    run.RunTo(500, [](int s) { return s <= 300 ? 120 : 120 + (s - 300) / 5; });
    // Code 11 comes at 360, 420 and 480, and each adds a minute, which leads to 540. The
    // five-second checks in between fail without this message.
    EXPECT_EQ(run.Codes({11}).size(), 3u);
    EXPECT_EQ(run.test->GetDuration(), 540u);
    EXPECT_FALSE(run.finalStatusSeen());
}

// A belt that loses contact for the last seconds of every minute reads 0
// there. Averaged in, one such second accepted 149 instead of 160 bpm at
// 900 kpm/min, and the uptake read 12.8 % high. Those seconds are no heart
// rate; with too few left there is none to judge the steady state by, so
// nothing is accepted and the window says why, until a check has one.
TEST(AstrandTestSteadyState, SecondsWithoutHeartRateAreNoHeartRateOfTheSteadyState) {
    struct Case {
        int lost;
        int acceptedAt;
    };
    // Nine leave six seconds at 300, 360 and 365; the check at 370 compares
    // with 310, whose windows keep ten.
    const Case cases[] = {{0, 360}, {1, 360}, {3, 360}, {5, 360}, {9, 370}};
    for (const Case& c : cases) {
        ScopedAstrandSettings settings(false, false);
        AstrandRun run({0, 40, 900});
        run.Start();
        // With nine lost, 352 to 360 read 0, so the window 346 to 360 keeps six seconds, which is
        // too few. With five lost it keeps ten, which is enough.
        run.RunTo(600, LosingContactAtStageEnds([](int) { return 160; }, 60, c.lost));
        EXPECT_EQ(run.finalSecond, c.acceptedAt) << c.lost;
        EXPECT_EQ(run.finalStatus.Code, TestMessageCode::TestPassed) << c.lost;
        EXPECT_EQ(run.finalStatus.Value, 160) << c.lost;
        const std::vector<SeenMessage> missing = run.Codes({TestMessageCode::HeartRateMissing});
        if (c.lost < 9) {
            EXPECT_TRUE(missing.empty()) << c.lost;
            continue;
        }
        ASSERT_EQ(missing.size(), 1u);
        EXPECT_EQ(missing[0].second, 360);
        // The value is 0 because there is no mean to report. The check at 365 fails as well but
        // adds no further message.
        EXPECT_EQ(run.Codes({TestMessageCode::HeartRateNotSteady}), (std::vector<SeenMessage>{{360, 11, 0}}));
    }
}

TEST(AstrandTestCooldown, AcceptanceStartsAMinuteAtMinimalLoadOnTheFakeErgometer) {
    ScopedAstrandSettings settings(false, true);
    AstrandRun run;
    run.Start();
    run.RunTo(360, Constant(130));
    EXPECT_TRUE(run.test->IsInCooldown());
    EXPECT_EQ(run.ergometer->Commands().back(), "SetPowerKpm 0") << "the fake has no version-3 interface";
    // The rate moves to 150 after the acceptance to show that cool-down readings do not replace
    // the accepted 130. The run halts one second before the minute is over.
    run.RunTo(419, Constant(150));
    EXPECT_FALSE(run.finalStatusSeen());
    std::vector<SeenMessage> fromThe360th;
    for (const auto& m : run.seen)
        if (m.second >= 360) fromThe360th.push_back(m);
    // With a cool-down, the second of acceptance does get its minute record, code 4, before code
    // 13 starts the cool-down. Nothing more is reported up to 419.
    EXPECT_EQ(fromThe360th, (std::vector<SeenMessage>{{360, 4, 130}, {360, 13, 130}}));
    run.RunOut(150);
    EXPECT_EQ(run.finalSecond, 420);
    EXPECT_EQ(run.Codes({14}).size(), 1u);
    EXPECT_EQ(run.finalStatus.Code, TestMessageCode::TestPassed) << "the heart rate accepted at 360 counts";
    EXPECT_EQ(run.finalStatus.Value, 130);
}

TEST(AstrandTestCooldown, AcceptanceAtAFiveSecondCheckEndsAMinuteAfterIt) {
    ScopedAstrandSettings settings(false, true);
    AstrandRun run;
    run.Start();
    run.RunTo(600, RisesBeforeTheCheck);
    // The cool-down minute counts from the acceptance at 410, so it ends at 470 and not on a full
    // minute of the test.
    EXPECT_EQ(run.Codes({13}), (std::vector<SeenMessage>{{410, 13, 136}}));
    EXPECT_EQ(run.finalSecond, 470);
}

TEST(AstrandTestDecisions, FixedDecisionsOutweighTheSettings) {
    ScopedAstrandSettings settings(true, true);
    AstrandRun byTheSettings;
    byTheSettings.Start();
    byTheSettings.RunTo(365, Constant(130));
    EXPECT_FALSE(byTheSettings.Codes({18}).empty()) << "automatic control from the settings";
    EXPECT_TRUE(byTheSettings.test->IsInCooldown()) << "cool-down from the settings";

    AstrandRun fixed;
    // The decisions are set before Start, so both are off from the first second although the
    // settings still have them on.
    fixed.test->SetDecisions({false, false});
    fixed.Start();
    fixed.RunOut(130);
    EXPECT_TRUE(fixed.Codes({13, 15, 16, 17, 18, 19}).empty());
    EXPECT_EQ(fixed.finalSecond, 360);
    EXPECT_EQ(fixed.finalStatus.Code, TestMessageCode::TestPassed);
}

TEST(AstrandTestCooldown, SendsFifteenWattsToAVersion3Ergometer) {
    struct Case {
        const char* profile;
        const char* load;
    } cases[] = {{"v3", "power 15\r"}, {"v11", "power 0\r"}};
    for (const auto& c : cases) {
        SimulatedPort port(*ergosim::Profile::Named(c.profile));
        ScopedFlywheel flywheel{7};
        ScopedAstrandSettings settings(false, true);
        port.sim.SetHeartRate(130);
        AstrandTest test(port.name, 60, 0, 40, false, true);
        ASSERT_TRUE(test.Start()) << c.profile;
        // Drops what the port received during the start, so that a load sent then cannot satisfy
        // the wait at the end.
        port.sim.ClearLog();
        bool cooldown = false;
        // The readings reach the ergometer object on its own thread; the test's clock starts with the first.
        ASSERT_TRUE(WaitUntil([&] { return test.ReadyForTick(); })) << c.profile;
        // The bound keeps a test that reaches no cool-down from looping for ever; the assertion
        // after the loop then fails for that profile.
        for (int tick = 0; tick < 2 * 360 && !cooldown; ++tick) {
            test.Tick();
            cooldown = test.IsInCooldown();
        }
        ASSERT_TRUE(cooldown) << c.profile;
        EXPECT_TRUE(port.sim.WaitForReceived(c.load, 10s)) << c.profile;
    }
}

TEST(AstrandTestBands, ByWorkloadAndSexWithTheFallbacks) {
    struct Case {
        int women, workload, low, high;
    } cases[] = {{0, 1650, 130, 170}, {0, 1400, 120, 170}, {0, 200, 118, 140}, {0, 300, 118, 140},
                 {0, 450, 118, 160},  {0, 1350, 124, 170}, {0, 1500, 130, 170}, {1, 950, 128, 170},
                 {1, 450, 118, 170},  {1, 200, 118, 148},  {1, 375, 118, 158}, {1, 600, 120, 170},
                 {1, 400, 120, 170},  {1, 900, 128, 170}};
    // Workloads beyond the grid take the band at its end: for men 1650 gets that of 1500, and 200
    // that of 300. Values between the steps get 120 to 170, as 1400 does although the band of 1350
    // starts at 124 and that of 1500 at 130.
    for (const auto& c : cases) {
        int low = 0, high = 0;
        AstrandTest::GetTargetHrBand(low, high, c.women, c.workload);
        EXPECT_EQ(std::make_pair(low, high), std::make_pair(c.low, c.high)) << c.women << " " << c.workload;
    }
}

TEST(AstrandTestStatus, TheAcceptedHeartRateAgainstTheBandEdgesIncluded) {
    // Men at 300 kpm/min: 118-140.
    struct Case {
        // Code 7 is the pass, 8 stands for a rate above the band and 9 for one below it.
        int hr, code;
    } cases[] = {{118, 7}, {140, 7}, {117, 9}, {141, 8}};
    for (const auto& c : cases) {
        ScopedAstrandSettings settings(false, false);
        AstrandRun run;
        run.Start();
        run.RunTo(400, Constant(c.hr));
        EXPECT_EQ(run.finalStatus.Code, c.code) << c.hr;
        EXPECT_EQ(run.finalStatus.Value, c.hr);
    }
}

TEST(AstrandTestStatus, AStopBeforeTheCooldownFails) {
    ScopedAstrandSettings settings(false, true);
    AstrandRun run;
    run.Start();
    run.RunTo(200, Constant(130));
    run.test->StopByUser();
    run.Second(130);
    EXPECT_EQ(run.finalStatus.Code, TestMessageCode::TestFailed);
    // No heart rate had been accepted by second 200, so the status carries 0.
    EXPECT_EQ(run.finalStatus.Value, 0);
}

TEST(AstrandTestStatus, AStopInTheCooldownIsJudgedAgainstTheStoredBand) {
    struct Case {
        int hr, code;
    } cases[] = {{130, 7}, {145, 8}, {110, 9}};
    // The band in force is 118 to 140, from the default 300 kpm/min. With the band of 1500, 130 to
    // 170, the 145 would turn from code 8 into a pass.
    for (const auto& c : cases) {
        ScopedAstrandSettings settings(false, true);
        AstrandRun run;
        run.Start();
        run.RunTo(380, Constant(c.hr));
        ASSERT_TRUE(run.test->IsInCooldown());
        // A workload the window could no longer set must not move the band.
        EXPECT_FALSE(run.test->SetWorkload(1500));
        run.test->StopByUser();
        run.Second(c.hr);
        EXPECT_EQ(run.finalStatus.Code, c.code) << c.hr;
        EXPECT_EQ(run.finalStatus.Value, c.hr);
        // Cleared so that the next comparison sees the answer to the following second and not the
        // old one. Codes 8 and 9 leave the cool-down running, so the same code comes again.
        run.finalStatus = {};
        run.Second(c.hr);
        EXPECT_EQ(run.finalStatus.Code, c.code == 7 ? TestMessageCode::TestFailed : c.code)
            << "a pass ends the cooldown, so the next answer is a stop";
    }
}

TEST(AstrandTestReset, BeforeTheLastThreeMinutesStartsOver) {
    ScopedAstrandSettings settings(true, false);
    AstrandRun run;
    run.Start();
    run.RunTo(100, Constant(95));
    // Reset returns the second the test goes on from. Second 100 lies before 360 - 180 = 180, so
    // the whole recording is replaced by one default sample.
    EXPECT_EQ(run.test->Reset(), 0u);
    EXPECT_EQ(run.test->GetSamples().size(), 1u);
    EXPECT_EQ(run.test->GetSamples()[0], TestParams::TestData{});
    // Without this, the messages of the first 100 seconds would be counted with those of the
    // restarted run.
    run.seen.clear();
    run.Second(95);
    EXPECT_EQ(run.second(), 1);
    EXPECT_EQ(run.test->GetSamples().size(), 2u);
    EXPECT_EQ(run.Codes({18}).size(), 1u) << "the automatic control starts over";
    run.RunTo(61, Constant(95));
    EXPECT_EQ(run.Codes({16}), (std::vector<SeenMessage>{{60, 16, 300}})) << "minute sums started from 0";
}

TEST(AstrandTestReset, InTheLastThreeMinutesGoesBackToTheirStart) {
    ScopedAstrandSettings settings(false, false);
    AstrandRun run;
    run.Start();
    run.RunTo(250, Constant(130));
    // 360 - 180 = 180, so the samples of seconds 0 to 180 stay, 181 in all, oldest first.
    EXPECT_EQ(run.test->Reset(), 180u);
    const auto samples = run.test->GetSamples();
    ASSERT_EQ(samples.size(), 181u);
    for (int s = 0; s <= 180; ++s) ASSERT_EQ(samples[s].Second, s);
    EXPECT_EQ(run.test->GetDuration(), 360u);
    run.RunTo(400, Constant(130));
    EXPECT_EQ(run.Codes({5}).size(), 1u) << "the lock was passed once before the reset";
    EXPECT_EQ(run.finalSecond, 360);
}

TEST(AstrandTestReset, ALengthenedTestKeepsItsLengthAndRunsItsLastMinutesAgain) {
    ScopedAstrandSettings settings(false, false);
    AstrandRun run;
    run.Start();
    run.RunTo(370, RisesBeforeTheCheck);
    ASSERT_EQ(run.test->GetDuration(), 420u);
    // The three minutes are counted back from the lengthened end: 420 - 180 = 240.
    EXPECT_EQ(run.test->Reset(), 240u);
    EXPECT_EQ(run.test->GetSamples().size(), 241u);
    EXPECT_EQ(run.test->GetDuration(), 420u);
    run.seen.clear();
    // Steady from here: the reference at 360 and the check at 420 accept.
    run.RunTo(500, Constant(136));
    EXPECT_TRUE(run.Codes({11}).empty());
    // The five-second checks do not carry on after the reset. If they did, one at 305 would
    // already accept, with 136 against (10 x 130 + 5 x 136) / 15 = 132.
    EXPECT_EQ(run.finalSecond, 420);
}

TEST(AstrandTestReset, AtOrAfterTheEndChangesNothing) {
    ScopedAstrandSettings settings(false, true);
    AstrandRun run;
    run.Start();
    run.RunTo(365, Constant(130));
    const auto before = run.test->GetSamples();
    // The check at 360 has accepted and the cool-down is running, so Reset returns the current
    // second and leaves the samples alone.
    EXPECT_EQ(run.test->Reset(), 365u);
    EXPECT_EQ(run.test->GetSamples(), before);
}
