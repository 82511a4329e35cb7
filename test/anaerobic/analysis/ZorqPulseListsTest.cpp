#include "anaerobic/analysis/ZorqPulseLists.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zorq_analysis;

namespace {

constexpr double kTwoPi = 2 * 3.14159265358979323846;

PulseLists Compute(std::vector<int32_t> log, int32_t magnets = 1, float brakeWeight = 7.5f,
                   int32_t duration = 30) {
    return ComputePulseLists(ScanLog(log), {magnets, brakeWeight, 0.91, duration});
}

double Relative(double actual, double expected) { return std::fabs(actual - expected) / std::fabs(expected); }

}  // namespace

// Physics: a pulse's brake power is the brake force m g over its travel per
// flywheel revolution (pi x 0.514 m) times the revolutions per second; its
// flywheel power the change of 1/2 I w^2 over the time between the midpoints
// of its two intervals.
TEST(ZorqPulseLists, TheFourthPositionIsTheFirstSettledOne) {
    const int32_t s = 1'000'000, p1 = s + 9700, p2 = p1 + 9500, p3 = p2 + 9200;
    const PulseLists lists = Compute({-1, s, p1, p2, p3});
    ASSERT_EQ(lists.Mids.size(), 4u);
    ASSERT_EQ(lists.TotalPower.size(), 4u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(lists.Cadence[k], 0) << k;
        EXPECT_EQ(lists.BrakePower[k], 0) << k;
        EXPECT_EQ(lists.FlywheelPower[k], 0) << k;
        EXPECT_EQ(lists.TotalPower[k], 0) << k;
    }
    EXPECT_DOUBLE_EQ(lists.Mids[3], (p2 + p3 - 2.0 * s) / 115200.0);

    const double pedalRpm = 60.0 / ((p3 - p2) / 57600.0) * 14 / 52;
    EXPECT_LT(Relative(lists.Cadence[3], pedalRpm), 1e-12);
    const double flywheelRevsPerSecond = 1 / ((p3 - p1) / 2 / 57600.0);
    const double brake = 7.5 * 9.807 * 3.1415927410125732 * 0.514 * flywheelRevsPerSecond;
    EXPECT_LT(Relative(lists.BrakePower[3], brake), 1e-12);
    const double w1 = kTwoPi * 57600 / (p2 - p1), w2 = kTwoPi * 57600 / (p3 - p2);
    const double flywheel = 0.5 * 0.91 * (w2 * w2 - w1 * w1) / ((p3 - p1) / 115200.0);
    EXPECT_GT(flywheel, 0);  // speeding up
    EXPECT_LT(Relative(lists.FlywheelPower[3], flywheel),
              1e-6);  // pi is single precision in the bike's formula
    EXPECT_DOUBLE_EQ(lists.TotalPower[3], lists.BrakePower[3] + lists.FlywheelPower[3]);
}

TEST(ZorqPulseLists, SteadyPedallingHasNoFlywheelPower) {
    for (int32_t magnets : {1, 6}) {
        const int32_t interval = 14400 / magnets;
        std::vector<int32_t> log = {-1, 0};
        for (int32_t k = 1; k <= 12; ++k) log.push_back(k * interval);
        const PulseLists lists = Compute(log, magnets);
        for (size_t k = 3; k < lists.Cadence.size(); ++k) {
            EXPECT_NEAR(lists.Cadence[k], 64.6, 0.05) << magnets << " magnets, position " << k;
            EXPECT_EQ(lists.FlywheelPower[k], 0) << magnets << " magnets, position " << k;
        }
    }
}

TEST(ZorqPulseLists, TheFirstMidpointBeyondTheBoutEndsThePass) {
    // Pulses at 0, 1.5, 2.5, 3.5 and 4.5 s: midpoints 0, 0.75, 2, 3, ...
    const int32_t s = 100'000;
    const std::vector<int32_t> log = {-1, s, s + 86400, s + 144000, s + 201600, s + 259200};
    PulseLists lists = Compute(log, 1, 7.5f, 2);
    ASSERT_EQ(lists.Mids.size(), 4u);  // the midpoint 2 equal to the duration is kept; 3 ends the pass
    EXPECT_DOUBLE_EQ(lists.Mids[2], 2.0);
    EXPECT_DOUBLE_EQ(lists.Mids[3], 3.0);
    EXPECT_EQ(lists.Cadence.size(), 4u);
    EXPECT_EQ(lists.Cadence[3], 0);
    EXPECT_EQ(lists.TotalPower.size(), 3u);  // the pulse that ended the pass has no power

    lists = Compute(log, 1, 7.5f, 1);
    EXPECT_EQ(lists.Mids.size(), 3u);
    EXPECT_EQ(lists.TotalPower.size(), 2u);
}

TEST(ZorqPulseLists, ZeroIntervalsLeaveAPulseUnsettled) {
    // Each would divide by zero in the cadence or a power.
    const int32_t s = 20'000;
    struct Case {
        const char* what;
        std::vector<int32_t> log;
        std::vector<size_t> unsettled;  // positions after the first three
        size_t settled;                 // a later position that is settled again
    };
    const Case cases[] = {
        {"a repeated stamp",
         {-1, s, s + 9000, s + 18000, s + 27000, s + 27000, s + 36000, s + 45000},
         {4, 5},
         6},
        {"a stamp back where it was two before",
         {-1, s, s + 9000, s + 18000, s + 27000, s + 18000, s + 27000, s + 36000},
         {4, 5},
         6},
        {"two midpoints at the start",  // the stamps before 21000 lie below the start
         {-1, s, s + 9000, s + 18000, 100, 9100, 21000, 30000, 39000, 48000},
         {5},
         6},
    };
    for (const Case& c : cases) {
        const PulseLists lists = Compute(c.log);
        ASSERT_EQ(lists.TotalPower.size(), c.log.size() - 1) << c.what;
        for (size_t k : c.unsettled) {
            EXPECT_EQ(lists.Cadence[k], 0) << c.what << ", position " << k;
            EXPECT_EQ(lists.TotalPower[k], 0) << c.what << ", position " << k;
        }
        EXPECT_GT(lists.Cadence[c.settled], 0) << c.what;
        EXPECT_NE(lists.TotalPower[c.settled], 0) << c.what;
        for (size_t k = 0; k < lists.TotalPower.size(); ++k) {
            EXPECT_TRUE(std::isfinite(lists.Cadence[k])) << c.what << ", position " << k;
            EXPECT_TRUE(std::isfinite(lists.TotalPower[k])) << c.what << ", position " << k;
        }
    }
}

TEST(ZorqPulseLists, StampsBelowTheStartAreLeftBehind) {
    // The stamps fell below the start stamp at position 3 and climbed past it
    // at position 6, where the pass begins; the positions before it keep their
    // place with midpoint, cadence and power 0, and nothing before the lists is read.
    const int32_t s = 20'000;
    const std::vector<int32_t> log = {-1, s, 29'000, 38'000, 100, 9'100, 18'100, 27'100, 36'100, 45'100};
    const PulseLists lists = Compute(log);
    ASSERT_EQ(lists.Mids.size(), 9u);
    ASSERT_EQ(lists.TotalPower.size(), 9u);
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(lists.Mids[k], 0) << k;
        EXPECT_EQ(lists.Cadence[k], 0) << k;
        EXPECT_EQ(lists.TotalPower[k], 0) << k;
    }
    EXPECT_DOUBLE_EQ(lists.Mids[6], (18'100 + 27'100 - 2.0 * s) / 115200);
    EXPECT_NEAR(lists.Cadence[7], 103.4, 0.05);
    for (size_t k = 0; k < lists.TotalPower.size(); ++k) EXPECT_TRUE(std::isfinite(lists.TotalPower[k])) << k;
}
