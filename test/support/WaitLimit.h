#pragma once
// How long a test lets another thread, a port or the event loop take before it
// fails. It bounds only a failing test, so it is sized for a loaded two-core
// machine running the sanitized build, far beyond what a quiet one needs.
#include <chrono>

inline constexpr std::chrono::seconds kWaitLimit{30};
inline constexpr int kWaitLimitMs = static_cast<int>(std::chrono::milliseconds(kWaitLimit).count());
