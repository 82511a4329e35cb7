#include "anaerobic/analysis/ZorqWork.h"

#include <gtest/gtest.h>

#include <numbers>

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

TEST(ZorqWork, PulsesBetweenTwoInstantsCountTheirPartIntervals) {
    const std::vector<double> times = {-0.05, 0.05, 0.15, 0.35};
    EXPECT_DOUBLE_EQ(PulsesBetween(times, 0, 0.25), 2.0);  // index 0.5 to 2.5
    EXPECT_DOUBLE_EQ(PulsesBetween(times, 0.05, 0.15), 1.0);
    EXPECT_DOUBLE_EQ(PulsesBetween(times, -1, 1), 3.0);  // beyond the pulses: the pulses there are
    EXPECT_DOUBLE_EQ(PulsesBetween(times, 0.2, 0.2), 0.0);
    EXPECT_DOUBLE_EQ(PulsesBetween({}, 0, 1), 0.0);
}

TEST(ZorqWork, TheCadenceAtAnInstantIsThatOfTheRevolutionAroundIt) {
    // Intervals of 0.1 s, then 0.2 s from 0.3 on.
    const std::vector<double> times = {-0.1, 0, 0.1, 0.2, 0.3, 0.5, 0.7, 0.9, 1.1};
    EXPECT_DOUBLE_EQ(CadenceAt(times, 0.25, 1), OneMagnetRpm(0.1));
    EXPECT_DOUBLE_EQ(CadenceAt(times, 0.35, 1), OneMagnetRpm(0.2));
    EXPECT_DOUBLE_EQ(CadenceAt(times, -5, 1), OneMagnetRpm(0.1));  // the first interval
    EXPECT_DOUBLE_EQ(CadenceAt(times, 5, 1), OneMagnetRpm(0.2));   // the last
    // Six magnets: six intervals make a revolution, the one holding the
    // instant the third of them where the pulses allow.
    EXPECT_DOUBLE_EQ(CadenceAt(times, 0.25, 6), OneMagnetRpm(0.9));  // 0 ... 0.9
    EXPECT_DOUBLE_EQ(CadenceAt(times, 0.6, 6), OneMagnetRpm(1.0));   // 0.1 ... 1.1, the last six
    EXPECT_DOUBLE_EQ(CadenceAt(times, 0, 6), OneMagnetRpm(0.8));     // -0.1 ... 0.7, the first six
    EXPECT_DOUBLE_EQ(CadenceAt({0, 0.2, 0.3}, 0.1, 6), OneMagnetRpm(0.3 / 2) / 6);  // two sixths in 0.3 s
    EXPECT_EQ(CadenceAt({0.5}, 0.5, 1), 0);
}

TEST(ZorqWork, TheWorkIsTheBrakesAndWhatTheFlywheelGained) {
    // One magnet, 0.1 s intervals up to 0.3 s, then 0.2 s: the flywheel slows.
    // From 0.05 (index 1.5) to 1.0 (index 7.5) six pulses pass.
    const std::vector<double> times = {-0.1, 0, 0.1, 0.2, 0.3, 0.5, 0.7, 0.9, 1.1};
    const WorkInputs inputs{1, 7.5f, 0.91};
    const long double expected = BrakeWork(6, 1, 7.5f) + FlywheelEnergy(0.91, OneMagnetRpm(0.2)) -
                                 FlywheelEnergy(0.91, OneMagnetRpm(0.1));
    EXPECT_NEAR(static_cast<double>(WorkBetween(times, 0.05, 1.0, inputs)), static_cast<double>(expected),
                1e-9);
    EXPECT_LT(WorkBetween(times, 0.05, 1.0, {1, 0, 0.91}),
              0);  // without a brake weight, what the flywheel gave
}
