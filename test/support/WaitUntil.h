#pragma once
// Waiting for another thread in a test: polls `condition` until it holds or
// `timeout` has passed, pausing between polls. The timeout only bounds a
// failing test; nothing is asserted about how long the wait took.
#include <chrono>
#include <functional>
#include <thread>

#include "support/WaitLimit.h"

inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kWaitLimit,
                      std::chrono::milliseconds pause = std::chrono::milliseconds(2)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(pause);
    }
    return true;
}
