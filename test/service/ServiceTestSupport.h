#pragma once
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ergosim/PortsValue.h"
#include "ergosim/Simulator.h"
#include "service/ServiceSettings.h"
#include "service/ServiceTiming.h"
#include "support/ScopedVariable.h"

// Timing for tests: no pauses, and a silence long enough that a busy machine
// still gets every reply of the simulator inside one read.
inline ServiceTiming FastServiceTiming() {
    ServiceTiming t;
    t.readSilence = std::chrono::milliseconds(100);
    t.envPause = t.listingPause = t.getIdPause = t.detectIdPause = t.modemPause = t.rebootStep = t.calibrationPass = t.terminalIdPause =
        std::chrono::milliseconds(0);
    return t;
}

class ScopedServiceTiming {
public:
    explicit ScopedServiceTiming(const ServiceTiming& timing = FastServiceTiming())
        : previous_(ServiceTiming::Current()) {
        ServiceTiming::SetCurrent(timing);
    }
    ~ScopedServiceTiming() { ServiceTiming::SetCurrent(previous_); }
    ScopedServiceTiming(const ScopedServiceTiming&) = delete;
    ScopedServiceTiming& operator=(const ScopedServiceTiming&) = delete;

private:
    ServiceTiming previous_;
};

// Sets an environment variable for the scope and restores what was there.
using ScopedEnvironment = ScopedVariable;

// Keeps the flywheel setting and the current port of ServiceSettings for the scope.
class ScopedServiceSettings {
public:
    explicit ScopedServiceSettings(int flywheel = 7)
        : flywheel_(ServiceSettings::Instance().Flywheel), port_(ServiceSettings::Instance().GetPort()) {
        ServiceSettings::Instance().Flywheel = flywheel;
    }
    ~ScopedServiceSettings() {
        ServiceSettings::Instance().Flywheel = flywheel_;
        ServiceSettings::Instance().SetPort(port_);
    }
    ScopedServiceSettings(const ScopedServiceSettings&) = delete;
    ScopedServiceSettings& operator=(const ScopedServiceSettings&) = delete;

private:
    int flywheel_;
    int port_;
};

// Simulated ergometers on COM ports (TESVAL_PORTS); every other port is absent.
// The fast timing is installed for the scope.
class SimulatedErgometers {
public:
    SimulatedErgometers(std::initializer_list<std::pair<const int, ergosim::Profile>> ports = {}) {
        std::vector<std::pair<int, std::string>> paths;
        for (const auto& [number, profile] : ports) {
            sims_[number] = std::make_unique<ergosim::Simulator>(profile);
            paths.emplace_back(number, sims_[number]->SlavePath());
        }
        ports_.emplace("TESVAL_PORTS", ergosim::PortsValue(paths));
    }

    SimulatedErgometers(const SimulatedErgometers&) = delete;
    SimulatedErgometers& operator=(const SimulatedErgometers&) = delete;

    ergosim::Simulator& At(int port) { return *sims_.at(port); }

private:
    std::map<int, std::unique_ptr<ergosim::Simulator>> sims_;
    std::optional<ScopedEnvironment> ports_;
    ScopedServiceTiming timing_;
    ScopedServiceSettings settings_;
};

inline ergosim::Profile ProfileAnswering(std::optional<std::string> id) {
    ergosim::Profile p;
    p.id = std::move(id);
    p.servo.clear();
    return p;
}
