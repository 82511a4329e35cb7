#pragma once
// Drives a test kind on the simulated ergometer behind a pseudo-terminal.
#include <gtest/gtest.h>

#include <chrono>

#include "exercise/frame/Test.h"
#include "support/SimulatedPort.h"

namespace engine_on_simulator {

// Ticks on until the test's second is `second`.
inline void RunTo(::Test& test, int second) {
    while (test.Tick().Data.Second < second) {
    }
}

// Starts once the ergometer object reads the simulator's heart rate.
inline void StartOn(SimulatedPort& port, ::Test& test) {
    using namespace std::chrono_literals;
    port.sim.SetHeartRate(120);
    ASSERT_TRUE(test.Start());
    ASSERT_TRUE(port.sim.WaitForReceived("pulse\r", 10s, 2));
}

}  // namespace engine_on_simulator
