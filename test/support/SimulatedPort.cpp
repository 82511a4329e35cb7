/*
 * Supplies shortened link and tool timings for tests and makes simulated ergometers reachable
 * under COM names through TESVAL_PORTS. The port classes start their simulators first, then
 * publish the device paths, and begin with the fast link timing.
 */
#include "support/SimulatedPort.h"

#include "config/Settings.h"
#include "ergosim/PortsValue.h"

LinkTiming FastLinkTiming() {
    LinkTiming t;
    t.readConstant = std::chrono::milliseconds(100);
    t.writeConstant = std::chrono::milliseconds(100);
    t.commandPause = std::chrono::milliseconds(1);
    t.listingPause = std::chrono::milliseconds(20);
    t.idPause = std::chrono::milliseconds(10);
    t.atPause = std::chrono::milliseconds(20);
    t.modelnamePause = std::chrono::milliseconds(10);
    t.readingLifetime = std::chrono::seconds(10);
    t.linkLostAfter = std::chrono::seconds(10);
    return t;
}

// Changes only what decides when a link counts as lost; the other values stay fast. A reading
// lives 300 ms and the link is lost after 600 ms, instead of 10 s for both.
LinkTiming LinkLossTiming() {
    LinkTiming t = FastLinkTiming();
    t.failedTurnPause = std::chrono::milliseconds(50);
    t.replyLimit = std::chrono::milliseconds(300);
    t.readingLifetime = std::chrono::milliseconds(300);
    t.linkLostAfter = std::chrono::milliseconds(600);
    return t;
}

DeviceToolTiming FastDeviceToolTiming() {
    DeviceToolTiming t;
    t.sendPause = std::chrono::milliseconds(20);
    t.rebootStep = std::chrono::milliseconds(5);
    t.calibrationRound = std::chrono::milliseconds(1);
    t.terminalIdPause = std::chrono::milliseconds(20);
    t.terminalTries = 3;
    t.terminalPoll = std::chrono::milliseconds(20);
    return t;
}

// The old setting is saved before the body overwrites it, so nested scopes unwind correctly.
ScopedFlywheel::ScopedFlywheel(int setting) : previous_(Settings::Instance().Flywheel) {
    Settings::Instance().Flywheel = setting;
}

ScopedFlywheel::~ScopedFlywheel() { Settings::Instance().Flywheel = previous_; }

// `sim` must be constructed before `ports_`, which needs its path.
SimulatedPort::SimulatedPort(const ergosim::Profile& profile, const std::string& name)
    : sim(profile), name(name), ports_("TESVAL_PORTS", name + "=" + sim.SlavePath()), timing_(FastLinkTiming()) {}

SimulatedPorts::SimulatedPorts(int count, const ergosim::Profile& profile, int firstPort)
    : timing_(FastLinkTiming()) {
    std::vector<std::pair<int, std::string>> ports;
    for (int i = 0; i < count; ++i) {
        sims_.push_back(std::make_unique<ergosim::Simulator>(profile));
        // With count 2 and firstPort 5 the names are COM5 and COM6.
        names_.push_back("COM" + std::to_string(firstPort + i));
        ports.emplace_back(firstPort + i, sims_.back()->SlavePath());
    }
    // Set once, after the loop, because the one variable lists every port.
    ports_ = std::make_unique<ScopedEnv>("TESVAL_PORTS", ergosim::PortsValue(ports));
}
