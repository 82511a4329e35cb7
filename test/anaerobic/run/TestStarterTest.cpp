#include <gtest/gtest.h>

#include "anaerobic/run/StartTimingTarget.h"
#include "anaerobic/run/TestStarter.h"
#include "support/ByteVectorLink.h"

namespace {

// Counts the starts and notes how many drops had gone out before each.
class RecordingTarget : public StartTimingTarget {
public:
    explicit RecordingTarget(const ByteVectorLink& link) : link_(link) {}
    void StartTiming() override { dropsAtStart.push_back(link_.DropLoads()); }
    std::vector<int> dropsAtStart;

private:
    const ByteVectorLink& link_;
};

struct Starter {
    Starter(int threshold, int samplingVariable)
        : target(link), starter(target, link, threshold, samplingVariable) {}

    // Pulses `interval` ticks apart after the last one; the drops counted after each.
    std::vector<int> Pulses(int count, int interval) {
        std::vector<int> drops;
        for (int i = 0; i < count; ++i) {
            stamp += interval;
            starter.OnPulse(stamp);
            drops.push_back(link.DropLoads());
        }
        return drops;
    }

    ByteVectorLink link;
    RecordingTarget target;
    TestStarter starter;
    int stamp = 0;
};

}  // namespace

TEST(TestStarter, DropsAtEveryPulseWhoseMeanReachesTheThresholdUntilTheBikeStarts) {
    // 7200 ticks between pulses of one magnet: 4.8384e7 / (7200 x 52) = 129.2 rpm.
    Starter s(80, 2692);
    s.starter.Arm();
    EXPECT_EQ(s.Pulses(7, 7200), (std::vector<int>{0, 0, 0, 0, 1, 2, 3})) << "four pulses fill the window";
    s.starter.OnEvent(123);
    s.starter.OnEvent(124);
    EXPECT_EQ(s.target.dropsAtStart, (std::vector<int>{3})) << "timed once per arming";
    EXPECT_EQ(s.Pulses(3, 7200), (std::vector<int>{3, 3, 3})) << "no watch once started";
}

TEST(TestStarter, ANewArmingWatchesFourNewValues) {
    Starter s(80, 2692);
    s.starter.Arm();
    s.Pulses(5, 7200);
    s.starter.OnEvent(0);
    s.starter.Arm();
    // The last pulse's stamp is kept, so the first pulse of the arming is measured
    // properly; the values of the previous start do not drop the load at once.
    EXPECT_EQ(s.Pulses(5, 7200), (std::vector<int>{1, 1, 1, 1, 2}));
    s.starter.OnEvent(0);
    EXPECT_EQ(s.target.dropsAtStart, (std::vector<int>{1, 2}));
}

TEST(TestStarter, ThresholdThreeDropsAndStartsItselfOncePerArming) {
    Starter s(3, 2692);
    s.starter.Arm();
    EXPECT_EQ(s.Pulses(6, 7200), (std::vector<int>{0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(s.target.dropsAtStart, (std::vector<int>{1})) << "the drop first, then the timing";
    s.starter.Arm();
    EXPECT_EQ(s.Pulses(5, 7200), (std::vector<int>{1, 1, 1, 1, 2}));
    EXPECT_EQ(s.target.dropsAtStart, (std::vector<int>{1, 2}));
}

TEST(TestStarter, SixMagnetsDecideFromTheTwentyFifthPulse) {
    Starter s(80, 449);
    s.starter.Arm();
    const std::vector<int> drops = s.Pulses(26, 1000);  // 155 rpm
    EXPECT_EQ(drops[23], 0);
    EXPECT_EQ(drops[24], 1);
    EXPECT_EQ(drops[25], 2);
}

TEST(TestStarter, TheMeanIsKeptAsSixteenBits) {
    // 23 ticks: 40454 rpm, which as a 16-bit signed mean is negative.
    Starter s(80, 2692);
    EXPECT_EQ(s.Pulses(6, 23), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST(TestStarter, AStartEventTimesTheBoutOnlyWhenArmed) {
    Starter s(80, 2692);
    s.starter.OnEvent(1);
    EXPECT_TRUE(s.target.dropsAtStart.empty());
    EXPECT_EQ(s.Pulses(6, 7200), (std::vector<int>{0, 0, 0, 0, 0, 0})) << "started: the watch is off";
    s.starter.Arm();
    s.starter.OnEvent(2);
    EXPECT_EQ(s.target.dropsAtStart.size(), 1u);
}

TEST(TestStarter, ThresholdZeroOnlyWaitsForTheBike) {
    Starter s(0, 2692);
    s.starter.Arm();
    EXPECT_EQ(s.Pulses(10, 7200), (std::vector<int>(10, 0)));
    s.starter.OnEvent(5);
    s.starter.OnEvent(6);
    EXPECT_EQ(s.target.dropsAtStart, (std::vector<int>{0}));
}
