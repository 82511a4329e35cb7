#include <gtest/gtest.h>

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
        {"one sample a stage", {At(240, 150), At(120, 130)}, 120},
    };
    for (const auto& c : cases) EXPECT_FALSE(Pwc(c.samples, c.stageDuration)) << c.what;
}
