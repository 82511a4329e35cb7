#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "device/DeviceToolTiming.h"
#include "device/LinkTiming.h"
#include "ergosim/Simulator.h"
#include "support/TempDir.h"

// Link timing for tests: short enough that silent exchanges cost little, long
// enough that a busy machine still gets every reply inside one read wait. A
// reading stands, and a link holds, for seconds: a test that drives a run's
// clock by hand never meets a reading that aged while the machine was busy.
LinkTiming FastLinkTiming();
// The fast timing with a link that counts as lost after a few failed turns,
// for tests of a lost link.
LinkTiming LinkLossTiming();

// Installs a process-wide timing (T::Current/T::SetCurrent) for the scope and
// restores the previous one.
template <class T>
class ScopedCurrent {
public:
    explicit ScopedCurrent(const T& value) : previous_(T::Current()) { T::SetCurrent(value); }
    ~ScopedCurrent() { T::SetCurrent(previous_); }
    ScopedCurrent(const ScopedCurrent&) = delete;
    ScopedCurrent& operator=(const ScopedCurrent&) = delete;

private:
    T previous_;
};

using ScopedLinkTiming = ScopedCurrent<LinkTiming>;

// Device-tool pauses for tests: a reboot wait of a few milliseconds, short
// calibration rounds and terminal polls.
DeviceToolTiming FastDeviceToolTiming();

// Installs the device-tool pauses (the fast ones unless told) for the scope.
class ScopedDeviceToolTiming : public ScopedCurrent<DeviceToolTiming> {
public:
    explicit ScopedDeviceToolTiming(const DeviceToolTiming& timing = FastDeviceToolTiming())
        : ScopedCurrent(timing) {}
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

// `count` simulated ergometers alike, reachable as COM<firstPort>, COM<firstPort + 1>, ...
// (one TESVAL_PORTS) for the scope, with the fast link timing installed.
class SimulatedPorts {
public:
    explicit SimulatedPorts(int count, const ergosim::Profile& profile = {}, int firstPort = 5);

    ergosim::Simulator& At(size_t i) { return *sims_.at(i); }
    const std::string& Name(size_t i) const { return names_.at(i); }
    size_t Count() const { return sims_.size(); }

private:
    std::vector<std::unique_ptr<ergosim::Simulator>> sims_;
    std::vector<std::string> names_;
    std::unique_ptr<ScopedEnv> ports_;
    ScopedLinkTiming timing_;
};
