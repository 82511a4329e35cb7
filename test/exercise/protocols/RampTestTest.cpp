/*
 * Drives RampTest second by second with a scripted heart rate and a recording ergometer, and
 * checks the workload commands, the messages and the final status. RampDriver holds the protocol
 * and the engine; a test sets the heart rate, calls Start, moves on with RunTo and then reads what
 * was recorded. Warm-up, steps and cool-down follow each other in the engine, and a stop gives its
 * status on the next Tick. Two tests also pass the stages through FillStages and
 * CalculateIncrementalResult, to show that the stored watts and heart rates lead to the right
 * Wmax.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/IxoProtocols.h"
#include "data/IxoTests.h"
#include "exercise/frame/IncrementalResult.h"
#include "exercise/protocols/RampStages.h"
#include "exercise/protocols/RampTest.h"
#include "exercise/who_ymca/EngineDriver.h"
#include "support/BeltDropouts.h"

using TestParams::Message;
using Codes = std::vector<int>;
using Strings = std::vector<std::string>;

namespace {

// Start 35 W, steps of 60 s and 10 W, neither warm-up nor cool-down.
CIxoRampProtocol PlainRamp() {
    CIxoRampProtocol p;
    p.StartWorkload = 35;
    p.StepDuration = 60;
    p.StepWorkload = 10;
    return p;
}

// Takes the protocol by value and returns the changed copy, so calls can be nested with
// WithCooldown and the caller's protocol stays as it was.
CIxoRampProtocol WithWarmup(CIxoRampProtocol p, int seconds, int workload) {
    p.Warmup = true;
    p.WarmupDuration = seconds;
    p.WarmupWorkload = workload;
    return p;
}

CIxoRampProtocol WithCooldown(CIxoRampProtocol p, int seconds, int workload) {
    p.Cooldown = true;
    p.CooldownDuration = seconds;
    p.CooldownWorkload = workload;
    return p;
}

// Keeps its own copy of the protocol because the engine is given a pointer to it; a temporary such
// as PlainRamp() can therefore be passed in. Unless a test sets heartRate, the tests here expect a
// steady 120 bpm.
struct RampDriver : EngineDriver<RampTest> {
    RampDriver(const CIxoRampProtocol& p, int maxHeartRate = 200, int interfaceVersion = 0)
        : EngineDriver<RampTest>(interfaceVersion), protocol(p) {
        MakeWith(maxHeartRate, &protocol);
    }
    // The workload commands only.
    Strings Loads() const {
        // Commands starting with SetRpmRef are dropped, so tests can compare the whole list of
        // loads without regard to them.
        Strings out;
        for (const auto& c : ergometer->Commands())
            if (c.rfind("SetRpmRef", 0) != 0) out.push_back(c);
        return out;
    }
    // The final status the tick after a stop returns.
    Message StopAndFinish() {
        // StopByUser returns no result here; the status comes from the next Tick, so the two calls
        // belong together.
        test->StopByUser();
        return test->Tick().Msg;
    }
    CIxoRampProtocol protocol;
};

int Count(const Codes& codes, int code) { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }

}  // namespace

TEST(RampTest, StepsRaiseTheWorkloadAndKeepTheLastThreeCompletedSteps) {
    RampDriver d(PlainRamp());
    // The rate goes up exactly on the minute, so the mean at second 60 holds fourteen readings of
    // 100 and one of 101. That is 100.07, which is stored as 100.
    d.heartRate = [](int second) { return 100 + second / 60; };
    d.Start();
    EXPECT_EQ(d.Loads(), Strings{"SetPower 35"});
    // The seconds lie on both sides of the step changes: 59 is still at 35 W, 60 is at 45 W, and
    // 180 has reached 65 W.
    for (int second : {59, 60, 119, 120, 180}) {
        d.RunTo(second);
        const unsigned expected = 35 + 10 * (second / 60);
        EXPECT_EQ(d.test->GetCurrentWorkload(), expected) << second;
        EXPECT_EQ(d.Loads().back(), "SetPower " + std::to_string(expected)) << second;
    }
    EXPECT_EQ(d.ValuesOf(TestMessageCode::NewWorkload), (Codes{45, 55, 65}));
    // One second short of the fourth step's end. The 65 W step is not complete, so the stages stay
    // at 35, 45 and 55 W.
    d.RunTo(239);
    EXPECT_EQ(d.StopAndFinish().Code, TestMessageCode::TestFailed);
    // Valid stage numbers are 1 to 3, with 3 the newest. Numbers 0 and 4 lie outside and must give
    // 0.
    const std::uint32_t powers[] = {0, 35, 45, 55, 0};
    // The 15-second means at the ends of seconds 60, 120 and 180.
    const std::uint32_t rates[] = {0, 100, 101, 102, 0};
    for (std::int16_t i = 0; i <= 4; ++i) {
        EXPECT_EQ(d.test->GetStagePower(i), powers[i]) << i;
        EXPECT_EQ(d.test->GetStageHeartRate(i), rates[i]) << i;
    }
}

TEST(RampTest, FewerThanThreeStepsLeaveTheEarlierStagesEmpty) {
    CIxoRampProtocol p = PlainRamp();
    p.StepDuration = 10;
    RampDriver d(p);
    d.Start();
    // The first completed step goes into stage 3, not stage 1; stages fill from the newest end.
    d.RunTo(10);
    EXPECT_EQ(d.test->GetStagePower(3), 35u);
    EXPECT_EQ(d.test->GetStageHeartRate(3), 0u) << "a step ending before second 15 has no mean";
    EXPECT_EQ(d.test->GetStagePower(2), 0u);
    EXPECT_EQ(d.test->GetStageHeartRate(2), 0u);
    // At second 20 the 45 W step is complete and has a mean, since 15 seconds have now passed. The
    // 35 W step moves down to stage 2.
    d.RunTo(20);
    EXPECT_EQ(d.test->GetStageHeartRate(3), 120u);
    EXPECT_EQ(d.test->GetStagePower(2), 35u);
}

TEST(RampTest, WarmupEndsWithCode20AndTheStartWorkload) {
    RampDriver d(WithWarmup(PlainRamp(), 120, 25));
    d.Start();
    EXPECT_EQ(d.Loads(), Strings{"SetPower 25"});
    d.RunTo(119);
    EXPECT_EQ(d.Loads(), Strings{"SetPower 25"});
    d.RunTo(120);
    EXPECT_EQ(d.Loads(), (Strings{"SetPower 25", "SetPower 35"}));
    // The end of the warm-up falls on a full minute, so second 120 also has a minute message.
    // WarmupDone has to come first.
    EXPECT_EQ(d.CodesAt(120).front(), TestMessageCode::WarmupDone);
    d.RunTo(179);
    // The start workload is itself announced as a new workload. The first step then gets its full
    // 60 seconds, counted from 120, and ends at 180.
    EXPECT_EQ(d.ValuesOf(TestMessageCode::NewWorkload), Codes{35}) << "no step ends at the warm-up's end";
    d.RunTo(180);
    EXPECT_EQ(d.Loads().back(), "SetPower 45");
    EXPECT_EQ(d.SecondsOf(TestMessageCode::WarmupDone), Codes{120});
    // Minute messages come in the warm-up and in the steps.
    EXPECT_EQ(d.SecondsOf(TestMessageCode::MinuteHeartRate), (Codes{60, 120, 180}));
}

TEST(RampTest, HeartRateAlarmFromEightyFivePercentInTheStepsOnly) {
    struct Case {
        const char* what;
        int maxHeartRate;
        int heartRate;
        int alarms;  // in seconds 1 to 30 of a ramp with a 10-s warm-up, the cool-down from 30
    };
    // The limit is inclusive: 85 % of 180 is exactly 153. Seconds 11 to 30 are steps, which makes
    // 20 alarms. With a maximum of 0 the limit is 0 too, so even a rate of 0 reaches it.
    for (const Case& c : {Case{"exactly 85 % of 180", 180, 153, 20}, Case{"just below", 180, 152, 0},
                          Case{"max HR 0", 0, 0, 20}, Case{"max HR 0, any rate", 0, 90, 20}}) {
        RampDriver d(WithCooldown(WithWarmup(PlainRamp(), 10, 25), 60, 25), c.maxHeartRate);
        d.heartRate = [&](int) { return c.heartRate; };
        d.Start();
        d.RunTo(30);
        d.test->StartCooldown();
        // Lets the queue run empty; the cool-down adds no alarm.
        d.RunTo(50);
        EXPECT_EQ(static_cast<int>(d.SecondsOf(TestMessageCode::HeartRateAlarm).size()), c.alarms) << c.what;
        // The count alone could hide an alarm in the warm-up, so the seconds are checked as well.
        for (int second : d.SecondsOf(TestMessageCode::HeartRateAlarm)) EXPECT_GT(second, 10) << c.what;
    }
}

TEST(RampTest, AStopBeforeSecond360FailsUnlessInTheCooldown) {
    struct Case {
        int stopSecond;
        Message status;
    };
    // Second 360 is the first at which a stop passes. A failed test carries the value 0, a passed
    // one the heart rate of 120.
    for (const Case& c : {Case{359, {TestMessageCode::TestFailed, 0}}, Case{360, {TestMessageCode::TestPassed, 120}}}) {
        RampDriver d(PlainRamp());
        d.Start();
        d.RunTo(c.stopSecond);
        EXPECT_EQ(d.StopAndFinish(), c.status) << c.stopSecond;
        // By second 360 the ramp has reached 95 W, so the 50 is a command of its own and not a
        // step's load.
        EXPECT_EQ(d.Loads().back(), "SetPower 50") << "the ergometer is released at the end";
    }
}

TEST(RampTest, CooldownRunsItsTimeWithoutMinuteMessagesThenPasses) {
    RampDriver d(WithCooldown(PlainRamp(), 60, 25));
    d.Start();
    d.RunTo(400);
    // Clears the messages of the first 400 seconds, so the checks below see those of the cool-down
    // alone.
    d.delivered.clear();
    d.test->StartCooldown();
    EXPECT_TRUE(d.test->IsInCooldown());
    // The load goes out within StartCooldown, before the next tick.
    EXPECT_EQ(d.Loads().back(), "SetPower 25");
    // 35 + 10 x 6 completed steps. The 25 W of the cool-down must not overwrite it.
    EXPECT_EQ(d.test->GetCurrentWorkload(), 95u) << "the cool-down leaves the step workload";
    d.RunTo(459);
    EXPECT_FALSE(d.over);
    // 60 seconds from the start at 400. The full minute at 420 lies within them and must bring no
    // minute message.
    d.RunTo(460);
    EXPECT_TRUE(d.over);
    EXPECT_EQ(d.ValuesOf(TestMessageCode::CooldownStarted), Codes{120});
    EXPECT_EQ(d.SecondsOf(TestMessageCode::CooldownFinished), Codes{460});
    EXPECT_TRUE(d.SecondsOf(TestMessageCode::MinuteHeartRate).empty());
    // The status can still be read with a further Tick after the run is over.
    EXPECT_EQ(d.test->Tick().Msg, (Message{TestMessageCode::TestPassed, 120}));
}

TEST(RampTest, StopInTheCooldownPassesAtAnySecond) {
    RampDriver d(WithCooldown(PlainRamp(), 60, 25));
    d.Start();
    d.RunTo(100);
    d.test->StartCooldown();
    // The first cool-down would end at 160. Starting it again at 110 moves the end to 170, so the
    // run must still be going at 169.
    d.RunTo(110);
    d.test->StartCooldown();
    d.RunTo(169);
    EXPECT_FALSE(d.over) << "the second start restarted the cool-down";
    EXPECT_EQ(d.ValuesOf(TestMessageCode::CooldownStarted).size(), 2u);
    // Second 169 is well below the 360 that a stop in the steps would need.
    EXPECT_EQ(d.StopAndFinish(), (Message{TestMessageCode::TestPassed, 120}));
    EXPECT_FALSE(d.test->IsInCooldown());
}

TEST(RampTest, Version3RaisesSmallRequestsAndTellsOncePerFall) {
    RecordingBeeper beeper;
    RampDriver d(PlainRamp(), 200, 3);
    d.Start();
    // Removes the commands sent by Start, so that Loads holds just the four requests.
    d.ergometer->Clear();
    const std::int32_t requests[] = {10, 10, 20, 10};
    // The ramp starts at 35 W, so the first 10 is a fall below the minimum and is told. The second
    // 10 is still below it and stays silent. The 20 ends that state, which is why the last 10 is
    // told again.
    const bool told[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) {
        const size_t before = beeper.Tones().size();
        EXPECT_TRUE(d.test->SetWorkload(requests[i]));
        EXPECT_EQ(beeper.Tones().size() - before, told[i] ? 1u : 0u) << i;
        // The tone comes during SetWorkload, but the message is delivered with a later second, so
        // the run has to move on before it can be counted.
        d.RunTo(d.current + 1);
        EXPECT_EQ(Count(d.CodesAt(d.current), TestMessageCode::PowerRaisedToMinimum), told[i] ? 1 : 0) << i;
    }
    EXPECT_EQ(d.Loads(), (Strings{"SetPower 15", "SetPower 15", "SetPower 20", "SetPower 15"}));
    EXPECT_EQ(beeper.Tones().front(), (RecordingBeeper::Sound{1000, 200}));
}

TEST(RampTest, OtherVersionsSendWhatIsAskedUpToTheLargestWorkload) {
    RampDriver d(PlainRamp(), 200, 11);
    d.Start();
    d.ergometer->Clear();
    EXPECT_TRUE(d.test->SetWorkload(0));
    EXPECT_TRUE(d.test->SetWorkload(1350));
    // A request above the limit is refused whole: it is not lowered to 1350, and the list below
    // shows that no command goes out.
    EXPECT_FALSE(d.test->SetWorkload(1351));
    EXPECT_EQ(d.Loads(), (Strings{"SetPower 0", "SetPower 1350"}));
}

TEST(RampTest, WorkloadsGoOutInTheProtocolsUnit) {
    struct Case {
        int mode;
        int version;
        std::int32_t largest;
        Strings sent;  // start 60, then 10, then the largest and one above it
    };
    // On version 3 the 15 W minimum is 90 kpm/min, at 6 to the watt, so the start of 60 is raised
    // as well. 8100 is 1350 W in the same unit. Mode 7 has no unit of its own and is handled as
    // watts.
    const Case cases[] = {
        {1, 11, 8100, {"SetPowerKpm 60", "SetPowerKpm 10", "SetPowerKpm 8100"}},
        {1, 3, 8100, {"SetPowerKpm 90", "SetPowerKpm 90", "SetPowerKpm 8100"}},
        {2, 11, 70, {"SetForce 60", "SetForce 10", "SetForce 70"}},
        {7, 11, 1350, {"SetPower 60", "SetPower 10", "SetPower 1350"}},
    };
    for (const Case& c : cases) {
        RecordingBeeper beeper;
        CIxoRampProtocol p = PlainRamp();
        p.Mode = c.mode;
        p.StartWorkload = 60;
        RampDriver d(p, 200, c.version);
        ASSERT_TRUE(d.test->Start()) << c.mode;
        EXPECT_TRUE(d.test->SetWorkload(10));
        EXPECT_TRUE(d.test->SetWorkload(c.largest));
        EXPECT_FALSE(d.test->SetWorkload(c.largest + 1));
        EXPECT_EQ(d.Loads(), c.sent) << c.mode << " on version " << c.version;
        // On version 3 the start workload has already sounded the tone, and the request for 10
        // comes while the load is still below the minimum. That makes one tone and not two.
        EXPECT_EQ(beeper.Tones().size(), c.version == 3 ? 1u : 0u);
    }
}

// A stored test's stage powers are watts: a kpm/min or force protocol stored
// unconverted would be analysed about six times too high.
TEST(RampTest, StoredStagesAreWattsWhateverTheProtocolsUnit) {
    struct Case {
        int mode;
        int start, step;    // in the protocol's unit
        int measuredWatts;  // what the ergometer reports
        float watts[3];
        std::optional<int> wmax;
    };
    // Wmax goes on from the third stage along the line from the mean of the first two. For
    // 50/75/100 W at 100/110/120 bpm and a maximum of 180, the mean power 62.5 is cut to 62: 100 +
    // (180 - 120) x (100 - 62) / (120 - 105) = 252. In the third case 310, 460 and 610 kpm/min
    // give 51, 76 and 101 W, and so 253.
    const Case cases[] = {
        {0, 50, 25, 0, {50, 75, 100}, 252},
        {1, 300, 150, 0, {50, 75, 100}, 252},  // kpm/min as the ergometer got them
        {1, 310, 150, 0, {51, 76, 101}, 253},  // truncated to whole watts
        // Constant force: the measured power, the same at every step: the
        // three-level formula adds nothing along it, and Wmax is that power.
        {2, 40, 5, 80, {80, 80, 80}, 80},
    };
    for (const Case& c : cases) {
        CIxoRampProtocol p = PlainRamp();
        p.Mode = c.mode;
        p.StartWorkload = c.start;
        p.StepWorkload = c.step;
        RampDriver d(p, 180);
        // Matters for the force protocol, whose loads are not a power; the watts then have to come
        // from what the ergometer reports.
        d.ergometer->power = c.measuredWatts;
        // Taking 1 off the second keeps second 60 in the first step, so each step has one steady
        // rate: 100, 110, then 120.
        d.heartRate = [](int second) { return 100 + 10 * ((second - 1) / 60); };
        d.Start();
        // Past second 180, where the third step is complete, and before the fourth ends, so the
        // three stages are the first three steps.
        d.RunTo(200);

        CIxoRamp record;
        record.MaxHeartRate = 180;
        record.PersonWeight = 80;
        FillStages(record, *d.test);
        EXPECT_EQ(record.Power1, c.watts[0]) << c.mode << "/" << c.start;
        EXPECT_EQ(record.Power2, c.watts[1]) << c.mode << "/" << c.start;
        EXPECT_EQ(record.Power3, c.watts[2]) << c.mode << "/" << c.start;
        EXPECT_EQ(record.Rate1, 100);
        EXPECT_EQ(record.Rate3, 120);
        EXPECT_EQ(CalculateIncrementalResult(record, 40).wmax, c.wmax) << c.mode << "/" << c.start;
    }
}

TEST(RampTest, ForceProtocolDoesNotStartOnVersion3) {
    CIxoRampProtocol p = PlainRamp();
    p.Mode = 2;
    RampDriver d(p, 200, 3);
    // The refusal comes from Start itself, with no load sent beforehand.
    EXPECT_FALSE(d.test->Start());
    EXPECT_EQ(d.Loads(), Strings{});
}

TEST(RampTest, ZeroSecondPhasesLastOneSecond) {
    // Three zero durations at once. Each counts as one second; a phase of no length would
    // otherwise have no second in which to end.
    CIxoRampProtocol p = WithCooldown(WithWarmup(PlainRamp(), 0, 25), 0, 20);
    p.StepDuration = 0;
    RampDriver d(p);
    d.Start();
    d.RunTo(1);
    EXPECT_EQ(d.SecondsOf(TestMessageCode::WarmupDone), Codes{1});
    d.RunTo(3);
    // 25 W at the start, 35 W when the warm-up ends at second 1, then a step at second 2 and
    // another at second 3.
    EXPECT_EQ(d.Loads(), (Strings{"SetPower 25", "SetPower 35", "SetPower 45", "SetPower 55"}))
        << "a step every second";
    d.test->StartCooldown();
    // The cool-down started at second 3 is over one second later.
    d.RunTo(4);
    EXPECT_TRUE(d.over);
}

TEST(RampTest, NegativeIncreaseFallsToZeroAndStays) {
    CIxoRampProtocol p = PlainRamp();
    p.StepWorkload = -10;
    p.StepDuration = 1;
    RampDriver d(p);
    d.Start();
    d.RunTo(5);
    // 35 falls to 25, 15 and 5; the next step would be -5 and is held at 0. A step that leaves the
    // workload at 0 is still announced.
    EXPECT_EQ(d.ValuesOf(TestMessageCode::NewWorkload), (Codes{25, 15, 5, 0, 0}));
    EXPECT_EQ(d.Loads().back(), "SetPower 0");
}

TEST(RampTest, WithoutAProtocolItDoesNotStart) {
    EngineDriver<RampTest> d;
    // A missing protocol is allowed when the engine is made and makes Start return false. The same
    // engine can start once SetProtocol has supplied one.
    d.MakeWith(200, nullptr);
    EXPECT_FALSE(d.test->Start());
    CIxoRampProtocol p = PlainRamp();
    d.test->SetProtocol(&p);
    EXPECT_TRUE(d.test->Start());
}

// A belt that loses contact for a few seconds at every step's end reads 0
// there. Up to five of fifteen seconds change no stage heart rate or Wmax;
// nine leave too few: the steps have none, the window is told, and the test
// has no Wmax.
TEST(RampTest, SecondsWithoutHeartRateAtTheStepEndsAreLeftOut) {
    // 100 W and 25 W more each minute; 110 bpm and 6 more each step.
    CIxoRampProtocol protocol = PlainRamp();
    protocol.StartWorkload = 100;
    protocol.StepWorkload = 25;
    // As the first second of a step is 60n + 1, the second in which a step ends still has that
    // step's rate.
    const auto rising = [](int second) { return 110 + 6 * ((second - 1) / 60); };
    // The last three steps, 175/200/225 W at 128/134/140 bpm, reach 190 bpm at
    // 225 + (190 - 140) x (225 - 187) / (140 - 131) = 436.1 W.
    struct Case {
        int lost;
        std::array<int, 3> rates;
        std::optional<int> wmax;
    };
    // Averaging the zeros in would show at once: five of them would turn 128 into 128 x 10 / 15 =
    // 85. Nine lost seconds leave six readings, which is not enough for a mean.
    const Case cases[] = {
        {0, {128, 134, 140}, 436},
        {3, {128, 134, 140}, 436},
        {5, {128, 134, 140}, 436},
        {9, {0, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        RampDriver d(protocol, 190);
        d.heartRate = LosingContactAtStageEnds(rising, 60, c.lost);
        d.Start();
        // Six steps are complete at second 360. The loads run from 100 to 225 W, and the last
        // three become the stages.
        d.RunTo(365);
        CIxoRamp record;
        record.SetMaxHeartRate(190);
        record.SetPersonWeight(75);
        FillStages(record, *d.test);
        // The powers are stored even when the heart rates are missing, so a stage can have a
        // workload and a rate of 0.
        EXPECT_EQ((std::array<float, 3>{record.Power1, record.Power2, record.Power3}),
                  (std::array<float, 3>{175, 200, 225}))
            << c.lost;
        EXPECT_EQ((std::array<int, 3>{record.Rate1, record.Rate2, record.Rate3}), c.rates) << c.lost;
        const IncrementalResult result = CalculateIncrementalResult(record, 40);
        EXPECT_EQ(result.wmax, c.wmax) << c.lost;
        // The missing heart rate is reported at each step's end and not just for the three steps
        // that are kept.
        EXPECT_EQ(d.SecondsOf(TestMessageCode::HeartRateMissing),
                  c.wmax ? std::vector<int>{} : (std::vector<int>{60, 120, 180, 240, 300, 360}))
            << c.lost;
        if (!c.wmax) {
            EXPECT_EQ(result.gap, IncrementalGap::TooFewStages);
        }
    }
}
