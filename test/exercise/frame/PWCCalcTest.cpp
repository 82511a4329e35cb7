#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "exercise/frame/PWCCalc.h"

namespace {

using Samples = std::vector<TestParams::TestData>;

TestParams::TestData At(int second, int heartRate) { return {second, heartRate, 0, 0, 0}; }

// One sample per second from 0 to `last`, newest first, as a run stores them.
Samples Recorded(int last, const std::function<int(int)>& heartRate) {
    Samples samples;
    for (int s = last; s >= 0; --s) samples.push_back(At(s, heartRate(s)));
    return samples;
}

// Start 50 W, 25 W more every 120 s, target 170 bpm.
std::optional<double> Pwc(const Samples& samples, int stageDuration = 120) {
    PWCCalc calc;
    calc.SetInputs(stageDuration, 170, 50, 25, 45000, samples);
    return calc.Calculate();
}

// Steady 110, 120, 130, ... bpm in stages 1, 2, 3, ...: the line reaches
// 170 bpm at the seventh stage's workload, 200 W.
int Steady(int second) { return 100 + 10 * ((second + 119) / 120); }

}  // namespace

TEST(PWCCalc, TakesTheLastTwoCompletedStagesWhereverTheTestStopped) {
    struct Case {
        const char* what;
        int last;
    };
    for (const Case& c : {Case{"ended at a stage end", 480}, Case{"stopped at 660 s", 660},
                          Case{"stopped at 420 s", 420}, Case{"stopped a second before a stage end", 599}}) {
        const auto pwc = Pwc(Recorded(c.last, Steady));
        ASSERT_TRUE(pwc) << c.what;
        EXPECT_DOUBLE_EQ(*pwc, 200) << c.what;
    }
    // A stop within a stage leaves that stage out, whatever its heart rate reached.
    const auto rising = Pwc(Recorded(660, [](int s) { return s > 600 ? 190 : Steady(s); }));
    ASSERT_TRUE(rising);
    EXPECT_DOUBLE_EQ(*rising, 200);
}

TEST(PWCCalc, StageHeartRatesAreTheMeansOfTheirLast15Seconds) {
    // 100 bpm in stage 1; stage 2 ends with 14 s at 130 bpm and one beat of 160.
    const auto heartRate = [](int s) { return s <= 120 ? 100 : s == 240 ? 160 : 130; };
    const auto pwc = Pwc(Recorded(240, heartRate));
    ASSERT_TRUE(pwc);
    // The mean is 132 bpm (integer division, as the run takes it), not the single 160.
    EXPECT_DOUBLE_EQ(*pwc, 50 + 25.0 * (170 - 100) / (132 - 100));
    // Samples stored sparsely count by those there are: ten of the window's seconds are enough.
    Samples sparse;
    for (int s = 240; s > 230; --s) sparse.push_back(At(s, 150));
    for (int s = 120; s > 110; --s) sparse.push_back(At(s, 130));
    const auto fromSparse = Pwc(sparse);
    ASSERT_TRUE(fromSparse);
    EXPECT_DOUBLE_EQ(*fromSparse, 50 + 25.0 * 40 / 20);
}

// A chest belt that drops out reads 0: those seconds are no heart rate of the stage.
TEST(PWCCalc, SecondsWithoutHeartRateAreLeftOutOfTheStageHeartRate) {
    // 100 bpm at 50 W, then 130 bpm at 75 W with the last `lost` seconds of
    // that stage at 0; from 241 s on 130 bpm again, at the same 75 W when the
    // stage held it.
    const auto test = [](int last, int lost) {
        return Recorded(last, [lost](int s) {
            if (s <= 120) return 100;
            return s > 240 - lost && s <= 240 ? 0 : 130;
        });
    };
    // Both cases lie on the line through 100 bpm at 50 W and 130 bpm at 75 W.
    const double expected = 50 + 25.0 * (170 - 100) / (130 - 100);
    // 3 of 15 at 0: the mean of the other 12 is 130 bpm, not the 104 that
    // averaging the zeros in gives (which would put the PWC at 487.5 W).
    const auto three = Pwc(test(240, 3));
    ASSERT_TRUE(three);
    EXPECT_DOUBLE_EQ(*three, expected);
    // 10 of 15 at 0: the stage is no point and held 75 W; the next stage is.
    const auto ten = Pwc(test(360, 10));
    ASSERT_TRUE(ten);
    EXPECT_DOUBLE_EQ(*ten, expected);
}

TEST(PWCCalc, NoResultCases) {
    struct Case {
        const char* what;
        Samples samples;
        int stageDuration;
    };
    const Case cases[] = {
        {"no samples", {}, 120},
        {"one sample", {At(480, 160)}, 120},
        {"one completed stage", Recorded(200, Steady), 120},
        {"zero stage duration", Recorded(480, Steady), 0},
        {"equal heart rates", Recorded(360, [](int) { return 150; }), 120},
        {"no heart rate at all", Recorded(480, [](int) { return 0; }), 120},
        {"one sample a stage, its heart rate 0", {At(240, 150), At(120, 0)}, 120},
    };
    for (const auto& c : cases) EXPECT_FALSE(Pwc(c.samples, c.stageDuration)) << c.what;
}

// A record stored a stage at a time holds one sample at each stage end, and
// no other second of its window: that sample is the stage's heart rate.
TEST(PWCCalc, ASingleSampleAtAStageEndIsTheStageHeartRate) {
    const auto pwc = Pwc({At(240, 150), At(120, 130)});
    ASSERT_TRUE(pwc);
    EXPECT_DOUBLE_EQ(*pwc, 50 + 25.0 * (170 - 130) / (150 - 130));
    // One sample in a window, but not at its end, is no stage heart rate.
    EXPECT_FALSE(Pwc({At(240, 150), At(118, 130)}));
}

namespace {

// One sample per second from 0 to `last`, newest first, each with the
// workload `power` gives for its second as the ergometer measured it.
Samples RecordedWithPower(int last, const std::function<int(int)>& heartRate,
                          const std::function<int(int)>& power) {
    Samples samples;
    for (int s = last; s >= 0; --s) samples.push_back({s, heartRate(s), power(s), 0, 0});
    return samples;
}

// The ergometer brakes the stage's workload from the second after its start.
std::function<int(int)> Braking(std::vector<int> stageWatts) {
    return [stageWatts = std::move(stageWatts)](int s) {
        const size_t stage = s == 0 ? 0 : static_cast<size_t>((s - 1) / 120);
        return stageWatts[std::min(stage, stageWatts.size() - 1)];
    };
}

PWCCalc Calculated(const Samples& samples) {
    PWCCalc calc;
    calc.SetInputs(120, 170, 50, 25, 45000, samples);
    return calc;
}

}  // namespace

// Stored under an earlier rule, a test raised its load after a stage whose
// heart rate today's run would not take: the stored power says what ran.
TEST(PWCCalc, WhetherAStageHeldTheLoadIsReadFromTheRecordedPower) {
    // 110 bpm at 50 W; stage 2 at 75 W reads 8 of its last 15 s as 0; then
    // 140 bpm and 160 bpm. 175 bpm at the end of stage 5.
    const auto heartRate = [](int s) {
        if (s <= 120) return 110;
        if (s <= 240) return s > 232 ? 0 : 125;
        return s <= 360 ? 140 : s <= 480 ? 160 : 175;
    };
    struct Case {
        const char* what;
        std::function<int(int)> power;
        std::array<long long, 5> stageWorkloads;
        double pwc;
    };
    const Case cases[] = {
        // The earlier rule raised after stage 2: stages 4 and 5 ran 125 W and 150 W.
        {"raised after the stage without heart rate",
         Braking({50, 75, 100, 125, 150}),
         {50, 75, 100, 125, 150},
         125 + 25.0 * (170 - 160) / (175 - 160)},
        // Today's rule held 75 W after it, one increase less from there on.
        {"held after it",
         Braking({50, 75, 75, 100, 125}),
         {50, 75, 75, 100, 125},
         100 + 25.0 * (170 - 160) / (175 - 160)},
        // Without a recorded power today's rule is replayed: held.
        {"no power recorded",
         [](int) { return 0; },
         {50, 75, 75, 100, 125},
         100 + 25.0 * (170 - 160) / (175 - 160)},
    };
    for (const Case& c : cases) {
        const PWCCalc calc = Calculated(RecordedWithPower(600, heartRate, c.power));
        ASSERT_TRUE(calc.Calculate()) << c.what;
        EXPECT_NEAR(*calc.Calculate(), c.pwc, 1e-9) << c.what;
        for (int stage = 0; stage < 5; ++stage) {
            // The stairs hold the stage's workload over its seconds, the increase coming at its end.
            EXPECT_EQ(calc.WorkloadAt(120 * stage), c.stageWorkloads[static_cast<size_t>(stage)])
                << c.what << " stage " << stage + 1;
            EXPECT_EQ(calc.WorkloadAt(120 * stage + 119), c.stageWorkloads[static_cast<size_t>(stage)])
                << c.what << " stage " << stage + 1;
        }
    }
}

// Where a raise stays within the 15 W a version-3 ergometer brakes at the
// least, the power cannot tell it: today's rule decides.
TEST(PWCCalc, ARaiseTheLeastLoadHidesIsDecidedByTodaysRule) {
    PWCCalc calc;
    // 0 W then 15 W, both braked at 15 W, then 30 W; every stage reads a heart rate.
    calc.SetInputs(120, 170, 0, 15, 45000, RecordedWithPower(360, Steady, Braking({15, 15, 30})));
    ASSERT_TRUE(calc.Calculate());
    EXPECT_EQ(calc.WorkloadAt(130), 15);
    EXPECT_EQ(calc.WorkloadAt(250), 30);
}

TEST(PWCCalc, SaysWhyThereIsNoValue) {
    EXPECT_EQ(Calculated(Recorded(200, Steady)).Gap(), ResultGap::TooFewPwcStages);
    EXPECT_EQ(Calculated(Recorded(360, [](int) { return 150; })).Gap(), ResultGap::EqualPwcHeartRates);
    EXPECT_EQ(Calculated(Recorded(480, Steady)).Gap(), ResultGap::None);
}
