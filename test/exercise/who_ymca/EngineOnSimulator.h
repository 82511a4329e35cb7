#pragma once
// Drives a test kind on the simulated ergometer behind a pseudo-terminal.
#include <gtest/gtest.h>

#include <chrono>

#include "exercise/frame/Test.h"
#include "support/SimulatedPort.h"

namespace engine_on_simulator {

// Ticks on until the test's second is `second`; a test that ends before it
// fails the calling test instead of ticking for ever.
inline void RunTo(::Test& test, int second) {
    for (;;) {
        const auto tick = test.Tick();
        if (tick.Data.Second >= second) return;
        const auto code = tick.Msg.Code;
        if (code == TestMessageCode::TestPassed || code == TestMessageCode::TestFailed) {
            ADD_FAILURE() << "the test ended at second " << tick.Data.Second << ", before " << second;
            return;
        }
    }
}

// Starts once the ergometer object reads the simulator's heart rate.
inline void StartOn(SimulatedPort& port, ::Test& test, int heartRate = 120) {
    using namespace std::chrono_literals;
    port.sim.SetHeartRate(heartRate);
    ASSERT_TRUE(test.Start());
    ASSERT_TRUE(port.sim.WaitForReceived("pulse\r", 10s, 2));
}

}  // namespace engine_on_simulator
