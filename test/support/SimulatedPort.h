#pragma once
#include <chrono>
#include <string>

#include "device/LinkTiming.h"
#include "ergosim/Simulator.h"
#include "support/TempDir.h"

// Link timing for tests: short enough that silent exchanges cost little, long
// enough that a busy machine still gets every reply inside one read wait.
LinkTiming FastLinkTiming();

// Installs a link timing for the scope and restores the previous one.
class ScopedLinkTiming {
public:
    explicit ScopedLinkTiming(const LinkTiming& timing);
    ~ScopedLinkTiming();
    ScopedLinkTiming(const ScopedLinkTiming&) = delete;
    ScopedLinkTiming& operator=(const ScopedLinkTiming&) = delete;

private:
    LinkTiming previous_;
};

// Sets the flywheel setting of Settings::Instance() for the scope.
class ScopedFlywheel {
public:
    explicit ScopedFlywheel(int setting);
    ~ScopedFlywheel();
    ScopedFlywheel(const ScopedFlywheel&) = delete;
    ScopedFlywheel& operator=(const ScopedFlywheel&) = delete;

private:
    int previous_;
};

// A simulated ergometer reachable as `name` (TESVAL_PORTS) for the scope,
// with the fast link timing installed.
class SimulatedPort {
public:
    explicit SimulatedPort(const ergosim::Profile& profile = {}, const std::string& name = "COM5");

    ergosim::Simulator sim;
    const std::string name;

private:
    ScopedEnv ports_;
    ScopedLinkTiming timing_;
};
