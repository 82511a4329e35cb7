/*
 * Runs a PWC test against a simulated ergometer behind a port and checks both ends: the messages
 * and stage values the test gives, and the power commands that reach the device. Ticks move the
 * test's own seconds, while heart rates and commands cross the port in real time, so the code
 * waits for them to arrive.
 */
#include <gtest/gtest.h>

#include "exercise/pwc/PWCTest.h"
#include "support/SimulatedPort.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;

namespace {

// Ticks until the test's second is `second`; the last message delivered on the way.
int TickTo(PWCTest& test, int second) {
    int last = TestMessageCode::None;
    TestParams::TickResult r;
    do {
        r = test.Tick();
        if (r.Msg.Code != TestMessageCode::None) last = r.Msg.Code;
    } while (r.Data.Second < second);
    return last;
}

}  // namespace

TEST(PWCTestOnSimulator, StagesGoOutOnTheWireUntilTheTargetIsReached) {
    ScopedFlywheel flywheel{7};
    SimulatedPort port(*ergosim::Profile::Named("v11"));
    PWCTest test(port.name, 60, false);
    test.SetHRLimit(150);
    test.SetIncreaseWatt(25);
    test.SetStartWatt(50);
    port.sim.SetHeartRate(120);
    ASSERT_TRUE(test.Start());
    ASSERT_TRUE(WaitUntil([&] { return test.Ergometer()->GetPulse() == 120; }));
    test.SetWorkload(50);
    EXPECT_TRUE(port.sim.WaitForReceived("power 50\r", 10s));
    EXPECT_EQ(TickTo(test, 119), TestMessageCode::MinuteHeartRate);
    // Drops what stage 1 sent, so the 75 W found below belongs to the stage end at 120 s.
    port.sim.ClearLog();
    EXPECT_EQ(TickTo(test, 120), TestMessageCode::MinuteHeartRate);
    EXPECT_TRUE(port.sim.WaitForReceived("power 75\r", 10s));
    // Stops well before stage 2 ends, so its last 15 s read only the final 160 bpm.
    TickTo(test, 150);
    // Steps small enough for the ergometer's jump filter.
    for (int bpm = 130; bpm <= 160; bpm += 10) {
        port.sim.SetHeartRate(bpm);
        ASSERT_TRUE(WaitUntil([&] { return test.Ergometer()->GetPulse() == bpm; })) << bpm;
    }
    EXPECT_EQ(TickTo(test, 240), TestMessageCode::CooldownFinished);
    EXPECT_EQ(test.LastStageHR(), 160);
    EXPECT_EQ(test.PrevStageHR(), 120);
    EXPECT_EQ(test.PrevStageWorkload(), 50);
}
