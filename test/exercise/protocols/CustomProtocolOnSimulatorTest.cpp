/*
 * Runs CustomProtocol against a simulated ergometer on a port, so the checks are made on the
 * command text that arrives there and not on calls to a fake. StartOn starts the test on the port,
 * RunTo brings it to a given second, and WaitForReceived waits up to ten seconds for a command.
 */
#include <gtest/gtest.h>

#include "exercise/who_ymca/EngineDriver.h"
#include "exercise/who_ymca/EngineOnSimulator.h"
#include "exercise/protocols/CustomProtocol.h"
#include "support/SimulatedPort.h"

using namespace std::chrono_literals;

namespace {

struct Protocol {
    Protocol(int mode, std::vector<CIxoCustomProtocol::Step> steps) {
        protocol.Mode = mode;
        protocol.Steps = std::move(steps);
        // The record points into this same object, so a copied Protocol would still refer to the
        // original's steps.
        record.Protocol = &protocol;
    }
    CIxoCustomProtocol protocol;
    CIxoCustom record;
};

}  // namespace

using engine_on_simulator::RunTo;
using engine_on_simulator::StartOn;

TEST(CustomProtocolOnSimulator, AForceStepGoesOutInNewtons) {
    ScopedCooldownSetting cooldown(false);
    SimulatedPort port(*ergosim::Profile::Named("v11"));
    Protocol p(CustomProtocol::Force, {{30, 20}});
    CustomProtocol test(port.name, 60, &p.record, 75);
    StartOn(port, test);
    EXPECT_TRUE(port.sim.WaitForReceived("force 20.00\r", 10s));
}

TEST(CustomProtocolOnSimulator, Version3CoolsDownAtItsLeastLoadAndIsLeftAt50Watts) {
    ScopedCooldownSetting cooldown(true);
    SimulatedPort port(*ergosim::Profile::Named("v3"));
    Protocol p(CustomProtocol::Power, {{5, 100}});
    CustomProtocol test(port.name, 60, &p.record, 75);
    StartOn(port, test);
    EXPECT_TRUE(port.sim.WaitForReceived("power 100\r", 10s));
    RunTo(test, 4);
    // Emptying the log first makes sure the command awaited next was sent after this second.
    port.sim.ClearLog();
    RunTo(test, 5);
    EXPECT_TRUE(test.IsInCooldown());
    EXPECT_TRUE(port.sim.WaitForReceived("power 15\r", 10s));
    RunTo(test, 65);
    port.sim.ClearLog();
    EXPECT_EQ(test.Tick().Msg.Code, TestMessageCode::TestPassed);
    EXPECT_TRUE(port.sim.WaitForReceived("power 50\r", 10s));
}
