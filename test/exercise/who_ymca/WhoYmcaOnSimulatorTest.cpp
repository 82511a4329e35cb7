/*
 * Runs the WHO and YMCA tests over a simulated serial port and checks the power commands as the
 * ergometer receives them. RunTo brings a test to a given second, and the log is cleared just
 * before the step of interest, so an earlier command cannot satisfy the wait. Waits have a time
 * limit because the bytes arrive on the port some time after the step.
 */
#include <gtest/gtest.h>

#include "exercise/who_ymca/EngineDriver.h"
#include "exercise/who_ymca/EngineOnSimulator.h"
#include "exercise/who_ymca/WHOTest.h"
#include "exercise/who_ymca/YMCATest.h"
#include "support/SimulatedPort.h"

using namespace std::chrono_literals;

using engine_on_simulator::RunTo;
using engine_on_simulator::StartOn;

TEST(WhoYmcaOnSimulator, WhoLevelWorkloadsOnTheWire) {
    ScopedCooldownSetting cooldown(false);
    ScopedFlywheel flywheel{7};
    SimulatedPort port(*ergosim::Profile::Named("v11"));
    WHOTest test(port.name, 60, 0, 75, 40, 180, false);
    StartOn(port, test);
    EXPECT_TRUE(port.sim.WaitForReceived("power 100\r", 10s));
    RunTo(test, 239);
    port.sim.ClearLog();
    RunTo(test, 240);
    EXPECT_TRUE(port.sim.WaitForReceived("power 140\r", 10s));
    RunTo(test, 720);
    port.sim.ClearLog();
    // With the cool-down off, the test passes at the end of its third 240 s level and the load
    // goes to 50 W instead of a cool-down load.
    EXPECT_EQ(test.Tick().Msg.Code, TestMessageCode::TestPassed);
    EXPECT_TRUE(port.sim.WaitForReceived("power 50\r", 10s));
}

TEST(WhoYmcaOnSimulator, WhoCooldownOnVersion3AtTheLinksLeastLoad) {
    ScopedCooldownSetting cooldown(true);
    ScopedFlywheel flywheel{7};
    SimulatedPort port(*ergosim::Profile::Named("v3"));
    WHOTest test(port.name, 60, 0, 75, 40, 180, false);
    StartOn(port, test);
    RunTo(test, 719);
    port.sim.ClearLog();
    RunTo(test, 720);
    EXPECT_TRUE(test.IsInCooldown());
    EXPECT_TRUE(port.sim.WaitForReceived("power 15\r", 10s));
}

TEST(WhoYmcaOnSimulator, WhoNegativeSuggestionGoesOutAsZero) {
    ScopedFlywheel flywheel{7};
    SimulatedPort port(*ergosim::Profile::Named("v11"));
    WHOTest test(port.name, 60, 1, 100, 80, 150, false);
    StartOn(port, test);
    RunTo(test, 480);
    ASSERT_TRUE(port.sim.WaitForReceived("power 0\r", 10s, 4));
    const std::string wire = port.sim.ReceivedBytes();
    // A negative value could go out with its sign or wrapped to an unsigned number; in 32 bits -20
    // becomes 4294967276, hence the search for a leading 4.
    EXPECT_EQ(wire.find("power -"), std::string::npos);
    EXPECT_EQ(wire.find("power 4"), std::string::npos);
}

TEST(WhoYmcaOnSimulator, YmcaWorkloadsGoOutInWatts) {
    struct Case {
        const char* profile;
        const char* cooldownLoad;
    };
    for (const Case& c : {Case{"v11", "power 0\r"}, Case{"v3", "power 15\r"}}) {
        ScopedCooldownSetting cooldown(true);
        ScopedFlywheel flywheel{7};
        SimulatedPort port(*ergosim::Profile::Named(c.profile));
        YMCATest test(port.name, 60, 0, false);
        // Above 110 bpm at the end of the first stage the test would end after the second.
        StartOn(port, test, 100);
        // Workloads are set in kpm/min and sent in watts: 300 / 6 = 50.
        EXPECT_TRUE(port.sim.WaitForReceived("power 50\r", 10s)) << c.profile << ": 300 kpm/min";
        RunTo(test, 539);
        port.sim.ClearLog();
        RunTo(test, 540);
        EXPECT_TRUE(port.sim.WaitForReceived(c.cooldownLoad, 10s)) << c.profile;
    }
}
