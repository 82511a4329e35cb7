/*
 * Checks the work formulas against values worked out separately: the brake's work from pulses,
 * pulses per flywheel revolution and load, the flywheel's from inertia and cadence, and the bout's
 * work as their sum.
 */
#include "anaerobic/ZorqWork.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace zorq_analysis;

TEST(ZorqWork, BrakeWorkIsTheBrakeForceOverSixMetresPerPedalRevolution) {
    // 205 flywheel revolutions x 14/52 are 55.19 pedal revolutions, or 331.2 m; 7.5 kg weighs
    // about 73.55 N, which gives 24356 J.
    EXPECT_NEAR(static_cast<double>(BrakeWork(205, 1, 7.5f)), 24356.0, 0.1);
    EXPECT_NEAR(static_cast<double>(BrakeWork(6 * 205, 6, 7.5f)), 24356.0, 0.1);
    // 205 / 6 is 34.17 revolutions; cut down to 34 it would give about 4039.5 instead of 4059.3.
    EXPECT_NEAR(static_cast<double>(BrakeWork(205, 6, 7.5f)), 24356.0 / 6, 0.1);  // not whole revolutions
    EXPECT_EQ(BrakeWork(205, 1, 0), 0);
}

TEST(ZorqWork, TheFlywheelTermIsItsKineticEnergyAtTheLastCadence) {
    // 1/2 I w^2 with w = r x 52/14 x 2 pi / 60 at a pedal cadence of r rpm.
    const auto kinetic = [](double inertia, double rpm) {
        const double w = rpm * 52 / 14 * 2 * std::numbers::pi / 60;
        return 0.5 * inertia * w * w;
    };
    EXPECT_NEAR(static_cast<double>(FlywheelWork(0.91, 1, 0, 120)), 991.2, 0.1);
    EXPECT_NEAR(static_cast<double>(FlywheelWork(0.91, 1, 0, 100)), 688.4, 0.1);
    // These start types ignore the start cadence of 100 and count the full 991.2; the type after
    // them takes off 688.4 and leaves 302.8.
    for (int32_t startType : {0, 1, 2}) {
        EXPECT_NEAR(static_cast<double>(FlywheelWork(0.91, startType, 100, 120)), kinetic(0.91, 120), 1e-3)
            << startType;
    }
    // Started with the flywheel spinning: only what the bout added.
    EXPECT_NEAR(static_cast<double>(FlywheelWork(0.91, kStartInitiallyDown, 100, 120)),
                kinetic(0.91, 120) - kinetic(0.91, 100), 1e-3);
    EXPECT_NEAR(static_cast<double>(FlywheelWork(1.82, 1, 0, 120)), 2 * kinetic(0.91, 120), 1e-3);

    EXPECT_FLOAT_EQ(BoutWork(205, 1, 7.5f, 0.91, 1, 100, 120),
                    static_cast<float>(BrakeWork(205, 1, 7.5f) + FlywheelWork(0.91, 1, 100, 120)));
}
