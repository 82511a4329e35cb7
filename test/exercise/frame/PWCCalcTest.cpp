#include <gtest/gtest.h>

#include "exercise/frame/PWCCalc.h"

namespace {

using Samples = std::vector<TestParams::TestData>;

TestParams::TestData At(int second, int heartRate) { return {second, heartRate, 0, 0, 0}; }

// One sample per second from `last` down to 0, newest first, heart rate 100
// except where `marks` says otherwise.
Samples SecondBySecond(int last, std::initializer_list<TestParams::TestData> marks) {
    Samples samples;
    for (int s = last; s >= 0; --s) {
        TestParams::TestData sample = At(s, 100);
        for (const auto& m : marks)
            if (m.Second == s) sample = m;
        samples.push_back(sample);
    }
    return samples;
}

double Pwc(int stageDuration, const Samples& samples) {
    PWCCalc calc;
    calc.SetInputs(stageDuration, 170, 50, 25, 45000, samples);
    return calc.Calculate();
}

}  // namespace

TEST(PWCCalc, InterpolatesBetweenTheLastTwoStages) {
    EXPECT_DOUBLE_EQ(Pwc(120, SecondBySecond(480, {At(480, 160), At(360, 140)})), 137.5);
    // Not a whole number of stages: the stage count truncates (470 / 120 = 3).
    EXPECT_DOUBLE_EQ(Pwc(120, SecondBySecond(470, {At(470, 160), At(350, 140)})), 112.5);
}

TEST(PWCCalc, WithoutTheEarlierStageTheOldestSampleServes) {
    const Samples samples = {At(480, 160), At(400, 150), At(300, 130)};
    EXPECT_DOUBLE_EQ(Pwc(120, samples), (170.0 - 130) / (160 - 130) * 25 + 100);
}

TEST(PWCCalc, NoResultCases) {
    struct Case { const char* what; int stageDuration; Samples samples; double result; };
    const Case cases[] = {
        {"no samples", 120, {}, 0},
        {"one sample", 120, {At(480, 160)}, 0},
        {"zero stage duration", 0, SecondBySecond(480, {At(480, 160)}), 0},
        {"equal heart rates", 120, SecondBySecond(480, {At(480, 150), At(360, 150)}), -1},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Pwc(c.stageDuration, c.samples), c.result) << c.what;
}
