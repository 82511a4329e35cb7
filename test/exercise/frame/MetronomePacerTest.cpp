#include <gtest/gtest.h>

#include "exercise/frame/MetronomePacer.h"

namespace {

std::vector<int> Beats(MetronomePacer& pacer, int count) {
    std::vector<int> positions;
    for (int i = 0; i < count; ++i) positions.push_back(pacer.Beat());
    return positions;
}

}  // namespace

TEST(MetronomePacer, TwoBeatsPerRevolutionTruncated) {
    const std::pair<unsigned, unsigned> cases[] = {{50, 600}, {60, 500}, {65, 461}, {70, 428}, {80, 375}};
    for (auto [rpm, ms] : cases) EXPECT_EQ(MetronomePacer::BeatIntervalMs(rpm), ms) << rpm;
}

TEST(MetronomePacer, AnExactCadenceWalksFromTheLeftToTheCentre) {
    MetronomePacer pacer;
    pacer.SetTargetRpm(60);
    pacer.SetActualRpm(60);
    pacer.Start();
    EXPECT_EQ(Beats(pacer, 6), (std::vector<int>{-3, -2, -1, 0, 0, 0}));
}

TEST(MetronomePacer, MovesOneLampPerBeatTowardsTheDeviation) {
    MetronomePacer pacer;
    pacer.SetTargetRpm(50);
    pacer.SetActualRpm(50);
    pacer.Start();
    Beats(pacer, 4);
    pacer.SetActualRpm(38);
    EXPECT_EQ(Beats(pacer, 5), (std::vector<int>{-1, -2, -3, -3, -3}));
}

TEST(MetronomePacer, DeviationLevels) {
    const std::pair<int, int> cases[] = {{16, 4}, {15, 3}, {8, 3}, {7, 2}, {4, 2}, {3, 1}, {2, 1},
                                         {1, 0},  {0, 0},  {-1, 0}, {-2, -1}, {-15, -3}, {-16, -4}};
    for (auto [d, level] : cases) EXPECT_EQ(MetronomePacer::DeviationLevel(d), level) << d;

    // From the centre, 16 faster reaches the outer red lamp after four beats.
    MetronomePacer pacer;
    pacer.SetTargetRpm(60);
    pacer.SetActualRpm(60);
    pacer.Start();
    Beats(pacer, 4);
    pacer.SetActualRpm(76);
    EXPECT_EQ(Beats(pacer, 5).back(), 4);
}

TEST(MetronomePacer, ThreeLampsASideStartAndStopAtTheThirdLamp) {
    EXPECT_EQ(MetronomePacer::DeviationLevel(-16, 3), -3);
    EXPECT_EQ(MetronomePacer::DeviationLevel(40, 3), 3);
    EXPECT_EQ(MetronomePacer::DeviationLevel(5, 3), 2);

    MetronomePacer pacer(3);
    pacer.SetTargetRpm(60);
    pacer.SetActualRpm(100);
    pacer.Start();
    EXPECT_EQ(pacer.Position(), -3);
    EXPECT_EQ(Beats(pacer, 8), (std::vector<int>{-2, -1, 0, 1, 2, 3, 3, 3}));
}
