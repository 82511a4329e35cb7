/*
 * Runs RampTest through a simulated serial port and checks the commands that reach the ergometer
 * as bytes. Each test picks a simulated ergometer by profile name, builds a protocol and starts
 * the ramp. The commands arrive some time after the calls, so the tests wait for them with a
 * timeout before they count or search the log.
 */
#include <gtest/gtest.h>

#include "data/IxoProtocols.h"
#include "exercise/protocols/RampTest.h"
#include "support/RecordingBeeper.h"
#include "support/SimulatedPort.h"

using namespace std::chrono_literals;

namespace {

// Fixes the step at 60 seconds and 10 units, long enough for the start workload and the test's own
// requests to be checked before a step changes the load. The unit of start depends on mode.
CIxoRampProtocol Ramp(int mode, int start) {
    CIxoRampProtocol p;
    p.Mode = mode;
    p.StartWorkload = start;
    p.StepDuration = 60;
    p.StepWorkload = 10;
    return p;
}

// The heart rate is set before Start, and the wait for two pulse requests shows that polling is
// under way. A failed ASSERT in here returns to the calling test, which then goes on.
void StartOn(SimulatedPort& port, RampTest& test) {
    port.sim.SetHeartRate(120);
    ASSERT_TRUE(test.Start());
    ASSERT_TRUE(port.sim.WaitForReceived("pulse\r", 10s, 2));
}

}  // namespace

TEST(RampTestOnSimulator, Version3RaisesSmallRequestsOnTheWire) {
    RecordingBeeper beeper;
    ScopedFlywheel flywheel{7};
    SimulatedPort port(*ergosim::Profile::Named("v3"));
    const CIxoRampProtocol protocol = Ramp(0, 35);
    RampTest test(port.name, 60, 200, &protocol);
    StartOn(port, test);
    ASSERT_TRUE(port.sim.WaitForReceived("power 35\r", 10s));
    // The start workload must have arrived before the log is cleared; otherwise a late "power 35"
    // could land among the commands looked at below.
    port.sim.ClearLog();
    // Version 3 takes no less than 15 W here, so the wire should carry 15, 15, 20, 15.
    for (std::int32_t request : {10, 10, 20, 10}) EXPECT_TRUE(test.SetWorkload(request));
    ASSERT_TRUE(port.sim.WaitForReceived("power 15\r", 10s, 3));
    ASSERT_TRUE(port.sim.WaitForReceived("power 20\r", 10s));
    const std::string wire = port.sim.ReceivedBytes();
    // The part of the log up to the first 20 covers both opening requests of 10, which must not
    // show up unraised.
    const auto first20 = wire.find("power 20\r");
    EXPECT_EQ(wire.substr(0, first20).find("power 10"), std::string::npos);
    EXPECT_EQ(port.sim.CountReceived("power 15\r"), 3);
    // One tone for the first request below the minimum and one for the fall back from 20 to 10;
    // the repeated 10 is silent.
    EXPECT_EQ(beeper.Tones().size(), 2u);
}

TEST(RampTestOnSimulator, KpmProtocolLoadsInKpmNotWatts) {
    ScopedFlywheel flywheel{7};
    SimulatedPort port(*ergosim::Profile::Named("v11"));
    const CIxoRampProtocol protocol = Ramp(1, 150);
    RampTest test(port.name, 60, 200, &protocol);
    StartOn(port, test);
    // At 6 kpm/min to the watt, 150 kpm/min is 25 W. A "power 150" would mean that the number was
    // sent without conversion.
    EXPECT_TRUE(port.sim.WaitForReceived("power 25\r", 10s));
    EXPECT_EQ(port.sim.CountReceived("power 150\r"), 0);
}

TEST(RampTestOnSimulator, ForceProtocolDoesNotStartOnVersion3) {
    SimulatedPort port(*ergosim::Profile::Named("v3"));
    const CIxoRampProtocol protocol = Ramp(2, 3);
    RampTest test(port.name, 60, 200, &protocol);
    port.sim.SetHeartRate(120);
    EXPECT_FALSE(test.Start());
    // Start must refuse before a force command goes out, so the log is checked as well as the
    // return value.
    EXPECT_EQ(port.sim.CountReceived("force"), 0);
}
