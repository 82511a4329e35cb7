#include "anaerobic/analysis/ZorqWork.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using namespace zorq_analysis;

namespace {

// Pedal rpm of one flywheel pulse every `seconds` with one magnet.
double OneMagnetRpm(double seconds) { return 60 * 14.0 / 52 / seconds; }

}  // namespace

TEST(ZorqWork, BrakeWorkIsTheBrakeForceOverSixMetresPerPedalRevolution) {
    EXPECT_NEAR(static_cast<double>(BrakeWork(205, 1, 7.5f)), 24356.0, 0.1);
    EXPECT_NEAR(static_cast<double>(BrakeWork(6 * 205, 6, 7.5f)), 24356.0, 0.1);
    EXPECT_NEAR(static_cast<double>(BrakeWork(205, 6, 7.5f)), 24356.0 / 6, 0.1);  // not whole revolutions
    EXPECT_NEAR(static_cast<double>(BrakeWork(0.5, 1, 7.5f)), 24356.0 / 410, 0.01);
    EXPECT_EQ(BrakeWork(205, 1, 0), 0);
}

TEST(ZorqWork, TheFlywheelsEnergyIsItsKineticEnergyAtThePedalCadence) {
    // 1/2 I w^2 with w = r x 52/14 x 2 pi / 60 at a pedal cadence of r rpm.
    const auto kinetic = [](double inertia, double rpm) {
        const double w = rpm * 52 / 14 * 2 * std::numbers::pi / 60;
        return 0.5 * inertia * w * w;
    };
    EXPECT_NEAR(static_cast<double>(FlywheelEnergy(0.91, 120)), 991.2, 0.1);
    EXPECT_NEAR(static_cast<double>(FlywheelEnergy(0.91, 130)), 1163.3, 0.1);
    EXPECT_NEAR(static_cast<double>(FlywheelEnergy(1.82, 100)), kinetic(1.82, 100), 1e-3);
    EXPECT_EQ(FlywheelEnergy(0.91, 0), 0);
}

TEST(ZorqWork, ThePulsesRunFromTheLastRunUpPulseOn) {
    struct Case {
        const char* what;
        ScannedLog log;
        std::vector<double> times;
    };
    const Case cases[] = {
        {"a run-up pulse", {57'600, {57'600, 86'400, 115'200}, 28'800}, {-0.5, 0.5, 1.0}},
        {"none", {57'600, {57'600, 86'400, 115'200}, std::nullopt}, {0.5, 1.0}},
        {"a run-up pulse after the start", {57'600, {57'600, 86'400}, 60'000}, {0.5}},
        {"the start on a pulse", {57'600, {57'600, 57'600, 86'400}, 28'800}, {-0.5, 0, 0.5}},
        {"a repeated and a lower stamp",
         {57'600, {57'600, 86'400, 86'400, 72'000, 115'200}, 28'800},
         {-0.5, 0.5, 1.0}},
    };
    for (const Case& c : cases) EXPECT_EQ(PulseTimesOf(c.log), c.times) << c.what;
}

namespace {

// Pulse times of a flywheel whose pulse count grows as `count` (pulses at
// t s), from the first pulse after 0 to the last before `until`, after one
// run-up pulse at -0.5 s: the index of the pulse at t is count(t) less the
// whole pulses before 0.
std::vector<double> PulsesOf(const std::function<double(double)>& count, double until) {
    std::vector<double> times = {-0.5};
    for (int k = static_cast<int>(count(0)) + 1;; ++k) {
        double lo = 0, hi = until;
        if (count(hi) < k) return times;
        for (int i = 0; i < 100; ++i) (count((lo + hi) / 2) < k ? lo : hi) = (lo + hi) / 2;
        times.push_back(hi);
    }
}

struct Motion {
    const char* what;
    std::function<double(double)> count;  // pulses since t = 0
    std::function<double(double)> rate;   // pulses per s
};

// Steady, and speeding up evenly from a slow start: a path of pulses whose
// curve a cubic through four of them follows exactly.
const Motion kMotions[] = {
    {"steady", [](double t) { return 0.4 + 7 * t; }, [](double) { return 7.0; }},
    {"speeding up", [](double t) { return 0.3 + 1.5 * t + 4 * t * t; }, [](double t) { return 1.5 + 8 * t; }},
};

// Each motion's pulse times at one magnet and at six, which see six times
// the pulses of the same wheel.
void ForEachWheel(const std::function<void(const Motion&, int32_t magnets, const std::vector<double>& times,
                                           const std::string& what)>& check) {
    for (const Motion& motion : kMotions)
        for (int32_t magnets : {1, 6})
            check(motion, magnets, PulsesOf([&](double t) { return magnets * motion.count(t); }, 4),
                  std::string(motion.what) + ", " + std::to_string(magnets) + " magnets");
}

}  // namespace

TEST(ZorqWork, PulsesBetweenTwoInstantsFollowTheFlywheelsPath) {
    ForEachWheel(
        [](const Motion& motion, int32_t magnets, const std::vector<double>& times, const std::string& what) {
            const auto count = [&](double t) { return magnets * motion.count(t); };
            for (const auto& [from, to] : {std::pair{0.0, 1.0}, std::pair{0.0, 0.05}, std::pair{0.37, 2.9},
                                           std::pair{1.0, 1.0}, std::pair{3.1, 3.5}})
                EXPECT_NEAR(PulsesBetween(times, from, to, magnets), count(to) - count(from), 1e-6)
                    << what << ", " << from << " to " << to;
            // Between two pulses, exactly the pulses in between.
            EXPECT_NEAR(PulsesBetween(times, times[3], times[9], magnets), 6.0, 1e-9) << what;
            // Nothing beyond the last pulse, and at most the interval before the first.
            EXPECT_EQ(PulsesBetween(times, times.back(), 100, magnets), 0.0) << what;
            EXPECT_LE(PulsesBetween(times, -100, times.front(), magnets), 1.0) << what;
        });
    EXPECT_DOUBLE_EQ(PulsesBetween({}, 0, 1, 1), 0.0);
    EXPECT_DOUBLE_EQ(PulsesBetween({0.5}, 0, 1, 1), 0.0);
}

TEST(ZorqWork, TheCadenceAtAnInstantIsTheFlywheelsSpeedThere) {
    ForEachWheel(
        [](const Motion& motion, int32_t magnets, const std::vector<double>& times, const std::string& what) {
            // The start lies before the bout's first pulse: the run-up's pulse,
            // 0.5 s before, bends nothing.
            for (double t : {0.0, 0.61, 2.0, 3.3})
                EXPECT_NEAR(CadenceAt(times, t, magnets), OneMagnetRpm(1 / motion.rate(t)), 1e-6)
                    << what << " at " << t;
        });
    // Six magnets set unevenly on a wheel turning once in 0.3 s: each magnet's
    // pulses are a revolution apart, so the cadence is the wheel's everywhere.
    const double places[] = {0, 0.17, 0.33, 0.5, 0.66, 0.84};
    std::vector<double> uneven;
    for (int turn = 0; turn < 10; ++turn)
        for (double place : places) uneven.push_back(0.3 * (turn + place) + 0.01);
    for (double t : {0.0, 0.4, 1.234, 2.5})
        EXPECT_NEAR(CadenceAt(uneven, t, 6), OneMagnetRpm(0.3), 1e-9) << t;
    EXPECT_NEAR(PulsesBetween(uneven, 0.31, 1.21, 6), 18.0, 1e-9);
    EXPECT_EQ(CadenceAt({0.5}, 0.5, 1), 0);
    EXPECT_EQ(CadenceAt({0.1, 0.2, 0.3}, 0.2, 6), 0);  // not two pulses of one magnet
}

TEST(ZorqWork, TheWorkIsTheBrakesAndWhatTheFlywheelGained) {
    const Motion& speedingUp = kMotions[1];
    const std::vector<double> times = PulsesOf(speedingUp.count, 4);
    const WorkInputs inputs{1, 7.5f, 0.91};
    const auto energy = [&](double t) { return FlywheelEnergy(0.91, OneMagnetRpm(1 / speedingUp.rate(t))); };
    const long double expected =
        BrakeWork(speedingUp.count(2.5) - speedingUp.count(0.2), 1, 7.5f) + energy(2.5) - energy(0.2);
    EXPECT_NEAR(static_cast<double>(WorkBetween(times, 0.2, 2.5, inputs)), static_cast<double>(expected),
                1e-6);
    // Without a brake weight, what the flywheel gained.
    EXPECT_NEAR(static_cast<double>(WorkBetween(times, 0.2, 2.5, {1, 0, 0.91})),
                static_cast<double>(energy(2.5) - energy(0.2)), 1e-6);
    EXPECT_LT(WorkBetween(times, 2.5, 0.2, {1, 0, 0.91}), 0);  // and what it gives back
}

TEST(ZorqWork, BeforeTheFirstPulseThePathReachesBackAsFarAsItsPulsesSpan) {
    // Without a run-up pulse (a start made by hand) the start lies before the
    // first pulse, and the path through the first four still reads it.
    const Motion& speedingUp = kMotions[1];
    const std::vector<double> times = PulsesOf(speedingUp.count, 4);
    const std::vector<double> byHand(times.begin() + 1, times.end());
    EXPECT_NEAR(CadenceAt(byHand, 0, 1), OneMagnetRpm(1 / speedingUp.rate(0)), 1e-6);
    EXPECT_NEAR(PulsesBetween(byHand, 0, 2, 1), speedingUp.count(2) - speedingUp.count(0), 1e-6);
    // A damaged row's duration can put an end of the bout a billion seconds
    // away: the path is not followed out there, so nothing grows without bound.
    const double reach = byHand.front() - (byHand[3] - byHand.front());
    for (double far : {-1.86e9, -1e3, reach - 1e-3}) {
        EXPECT_EQ(CadenceAt(byHand, far, 1), CadenceAt(byHand, reach, 1)) << far;
        EXPECT_EQ(WorkBetween(byHand, far, 1, {1, 7.5f, 0.91}), WorkBetween(byHand, reach, 1, {1, 7.5f, 0.91}))
            << far;
    }
    // Four pulses a tick or two apart, long after the start: the cubic
    // through them is steep, and only its own span is followed.
    const double tick = 1.0 / 57'600;
    const std::vector<double> cluster = {30'000, 30'000 + tick, 30'000 + 3 * tick, 30'000 + 4 * tick};
    EXPECT_EQ(CadenceAt(cluster, 0, 1), CadenceAt(cluster, cluster.front() - (cluster[3] - cluster.front()), 1));
    // The bout's work is stored in single precision.
    EXPECT_TRUE(std::isfinite(static_cast<float>(WorkBetween(cluster, 0, 30'001, {1, 7.5f, 0.91}))));
}
