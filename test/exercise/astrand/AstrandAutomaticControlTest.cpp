#include <gtest/gtest.h>

#include <array>

#include "AstrandTestFixture.h"

namespace {


struct ControlCase {
    const char* name;
    AstrandRun::Subject subject;
    int hr1, hr2, hr3;  // heart rate of minutes 1, 2 and 3
    std::vector<SeenMessage> control;  // codes 15 to 19, in order
    unsigned duration;
};

// The heart rate of each of the first three minutes, the third held on after.
std::function<int(int)> Minutes(int hr1, int hr2, int hr3) {
    return [=](int s) { return s <= 60 ? hr1 : s <= 120 ? hr2 : hr3; };
}

class AstrandAutomaticControl : public ::testing::TestWithParam<ControlCase> {};

}  // namespace

TEST_P(AstrandAutomaticControl, DecidesAtTheFullMinutes) {
    const ControlCase& c = GetParam();
    ScopedAstrandSettings settings(true, false);
    AstrandRun run(c.subject);
    run.Start();
    run.RunTo(200, Minutes(c.hr1, c.hr2, c.hr3));
    std::vector<SeenMessage> expected{{0, 18, 0}};
    expected.insert(expected.end(), c.control.begin(), c.control.end());
    EXPECT_EQ(run.Codes({15, 16, 17, 18, 19}), expected);
    EXPECT_EQ(run.test->GetDuration(), c.duration);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AstrandAutomaticControl,
    ::testing::Values(
        // Second 60: H1 against T1, T2 and T5 (up to 55: 100/105/120, over 55: 90/95/110).
        ControlCase{"H1BelowT1", {0, 40, 300}, 99, 130, 130, {{0, 16, 300}, {0, 15, 0}, {0, 17, 0}}, 360},
        ControlCase{"H1AtT1", {0, 55, 300}, 100, 130, 130, {{0, 16, 150}, {0, 15, 0}, {0, 17, 0}}, 360},
        ControlCase{"H1AtT2", {0, 55, 300}, 105, 130, 130, {{0, 16, 150}, {0, 15, 0}, {0, 17, 0}}, 360},
        ControlCase{"H1AboveT2", {0, 55, 300}, 106, 130, 130, {{0, 15, 0}, {0, 15, 0}, {0, 17, 0}}, 360},
        ControlCase{"H1BelowT5", {0, 55, 300}, 119, 130, 130, {{0, 15, 0}, {0, 15, 0}, {0, 17, 0}}, 360},
        ControlCase{"H1AtT5EndsTheControl", {0, 55, 300}, 120, 90, 90, {{0, 17, 0}}, 360},
        ControlCase{"Age56AtT1", {0, 56, 300}, 90, 130, 130, {{0, 16, 150}, {0, 15, 0}, {0, 17, 0}}, 360},
        ControlCase{"Age56AtT5", {0, 56, 300}, 110, 90, 90, {{0, 17, 0}}, 360},
        ControlCase{"Age56BelowT5", {0, 56, 300}, 109, 130, 130, {{0, 15, 0}, {0, 15, 0}, {0, 17, 0}}, 360},
        // Second 120: a rise of exactly 10 is no 300; exactly 15 keeps the workload.
        ControlCase{"RiseBelow10", {0, 40, 300}, 95, 104, 130, {{0, 16, 300}, {0, 16, 300}, {0, 17, 0}}, 360},
        ControlCase{"RiseOf10", {0, 40, 300}, 95, 105, 130, {{0, 16, 300}, {0, 16, 150}, {0, 17, 0}}, 360},
        ControlCase{"RiseOf15", {0, 40, 300}, 95, 110, 130, {{0, 16, 300}, {0, 15, 0}, {0, 17, 0}}, 360},
        ControlCase{"H2AboveT4", {0, 40, 300}, 110, 116, 130, {{0, 15, 0}, {0, 15, 0}, {0, 17, 0}}, 360},
        // Second 180: a rise below 5 under T5 proposes 150 and lengthens the test.
        ControlCase{"Rise4Extends", {0, 40, 300}, 110, 105, 109, {{0, 15, 0}, {0, 16, 300}, {0, 16, 150}}, 420},
        ControlCase{"RiseOf5Ends", {0, 40, 300}, 110, 105, 110, {{0, 15, 0}, {0, 16, 300}, {0, 17, 0}}, 360},
        ControlCase{"H3AtT5Ends", {0, 40, 300}, 110, 118, 120, {{0, 15, 0}, {0, 15, 0}, {0, 17, 0}}, 360},
        // Proposals cut at the maximum of the sex.
        ControlCase{"ManAt1500", {0, 40, 1500}, 99, 130, 130, {{0, 19, 0}, {0, 15, 0}, {0, 17, 0}}, 360},
        ControlCase{"ManAt1350", {0, 40, 1350}, 99, 130, 130, {{0, 16, 150}, {0, 15, 0}, {0, 17, 0}}, 360},
        ControlCase{"WomanAt825", {1, 40, 825}, 99, 130, 130, {{0, 16, 75}, {0, 15, 0}, {0, 17, 0}}, 360},
        ControlCase{"MaximumAt180StillExtends", {0, 40, 1500}, 110, 105, 108, {{0, 15, 0}, {0, 19, 0}, {0, 19, 0}},
                    420}),
    [](const auto& info) { return std::string(info.param.name); });

// Seconds 55-59, 115-119 and 175-179 that read 0 (a belt without contact)
// are no heart rate of the minute: one such second made a kept workload an
// increase of 300 before. With fewer than three of five left the minute has
// none, and the control proposes nothing from it nor from the rise after it.
TEST(AstrandTestControl, SecondsWithoutHeartRateNeverRaiseTheProposal) {
    struct Case {
        const char* what;
        std::array<int, 3> minuteHeartRates;
        std::array<int, 3> lost;           // of the five seconds before 60, 120 and 180
        std::vector<SeenMessage> control;  // codes 15 to 19, in order
        unsigned duration;
    };
    const Case cases[] = {
        {"one of five lost: kept, not 300",
         {110, 130, 130},
         {1, 0, 0},
         {{0, 15, 0}, {0, 15, 0}, {0, 17, 0}},
         360},
        {"two of five lost, three are enough",
         {95, 104, 130},
         {2, 2, 2},
         {{0, 16, 300}, {0, 16, 300}, {0, 17, 0}},
         360},
        {"minute 1 without: kept, and no rise at 120",
         {95, 100, 102},
         {3, 0, 0},
         {{0, 15, 0}, {0, 15, 0}, {0, 16, 150}},
         420},
        {"minute 2 without: kept, and no rise at 180",
         {95, 104, 106},
         {0, 3, 0},
         {{0, 16, 300}, {0, 15, 0}, {0, 17, 0}},
         360},
        {"minute 3 without: the control ends",
         {95, 104, 106},
         {0, 0, 5},
         {{0, 16, 300}, {0, 16, 300}, {0, 17, 0}},
         360},
    };
    for (const Case& c : cases) {
        ScopedAstrandSettings settings(true, false);
        AstrandRun run({0, 40, 300});
        run.Start();
        const auto minutes = Minutes(c.minuteHeartRates[0], c.minuteHeartRates[1], c.minuteHeartRates[2]);
        run.RunTo(200, [&c, &minutes](int s) {
            const int minute = (s - 1) / 60;  // 0 for seconds 1-60
            const bool lost = minute < 3 && s % 60 != 0 && s % 60 >= 60 - c.lost[minute];
            return lost ? 0 : minutes(s);
        });
        std::vector<SeenMessage> expected{{0, 18, 0}};
        expected.insert(expected.end(), c.control.begin(), c.control.end());
        EXPECT_EQ(run.Codes({15, 16, 17, 18, 19}), expected) << c.what;
        EXPECT_EQ(run.test->GetDuration(), c.duration) << c.what;
    }
}

TEST(AstrandTestControl, AnExtensionAtSecond180MovesTheLockAndTheCheck) {
    ScopedAstrandSettings settings(true, false);
    AstrandRun run({0, 40, 1500});
    run.Start();
    run.RunTo(500, Minutes(110, 105, 108));
    EXPECT_EQ(run.test->GetDuration(), 420u);
    const auto locks = run.Codes({5});
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].second, 240);
    EXPECT_EQ(run.finalStatus.Code, TestMessageCode::HeartRateBelowBand) << "accepted at the check at 420";
    EXPECT_EQ(run.finalSecond, 420);
}

TEST(AstrandTestControl, SecondOf180WithAnExtensionShowsTheProposalThenTheMinute) {
    ScopedAstrandSettings settings(true, false);
    AstrandRun run;
    run.Start();
    run.RunTo(181, Minutes(110, 105, 109));
    std::vector<SeenMessage> at180;
    for (const auto& m : run.seen)
        if (m.second == 180) at180.push_back(m);
    EXPECT_EQ(at180, (std::vector<SeenMessage>{{180, 16, 150}, {180, 4, 109}}));
}

TEST(AstrandTestControl, SwitchedOffInTheSettingsItSaysNothing) {
    ScopedAstrandSettings settings(false, false);
    AstrandRun run;
    run.Start();
    run.RunTo(200, Minutes(90, 95, 100));
    EXPECT_TRUE(run.Codes({15, 16, 17, 18, 19}).empty());
    EXPECT_EQ(run.test->GetDuration(), 360u);
}

TEST(AstrandTestControl, LimitIncreaseCutsAtTheMaximumOfTheSex) {
    struct Case {
        int women, workload, increase, left;
        bool whole;
    } cases[] = {{0, 1200, 300, 300, true}, {0, 1350, 300, 150, false}, {0, 1500, 150, 0, false},
                 {1, 750, 150, 150, true},  {1, 825, 150, 75, false}};
    for (const auto& c : cases) {
        AstrandRun run({c.women, 40, c.workload});
        int increase = c.increase;
        EXPECT_EQ(run.test->LimitIncrease(increase), c.whole) << c.workload;
        EXPECT_EQ(increase, c.left) << c.workload;
    }
}
