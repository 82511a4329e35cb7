#pragma once
#include <chrono>
#include <string>

#include "device/DeviceToolTiming.h"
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

// Device-tool pauses for tests: a reboot wait of a few milliseconds, short
// calibration rounds and terminal polls.
DeviceToolTiming FastDeviceToolTiming();

// Installs the device-tool pauses for the scope and restores the previous ones.
class ScopedDeviceToolTiming {
public:
    explicit ScopedDeviceToolTiming(const DeviceToolTiming& timing = FastDeviceToolTiming());
    ~ScopedDeviceToolTiming();
    ScopedDeviceToolTiming(const ScopedDeviceToolTiming&) = delete;
    ScopedDeviceToolTiming& operator=(const ScopedDeviceToolTiming&) = delete;

private:
    DeviceToolTiming previous_;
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
