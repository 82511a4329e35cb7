#pragma once
// A custom protocol run on a fake ergometer, second by second, keeping what
// the engine showed and commanded in each second.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/IxoProtocols.h"
#include "data/IxoTests.h"
#include "exercise/protocols/CustomProtocol.h"
#include "exercise/who_ymca/EngineDriver.h"

struct CustomRun {
    using Steps = std::vector<CIxoCustomProtocol::Step>;

    CustomRun(int mode, Steps steps, int interfaceVersion = 0, float weight = 75) : driver(interfaceVersion) {
        protocol.Mode = mode;
        protocol.Steps = std::move(steps);
        record.Protocol = &protocol;
        auto ergometer = driver.ergometer;
        driver.test = std::make_unique<Observed<CustomProtocol>>(
            "COM1", 60, &record, weight,
            [ergometer](bool, const std::string&) { return std::make_unique<FakeBike>(ergometer); });
    }

    CustomProtocol& Test() { return *driver.test; }

    // What the run window reads after each second.
    struct Second {
        int lookAheadLevel;
        bool finished;
        std::vector<std::string> commands;
    };

    // Starts, then runs up to `last` (or the end), keeping each second.
    void StartAndRun(int last) {
        const std::size_t before = driver.ergometer->Commands().size();
        driver.Start();
        seconds[0] = {Test().GetCurrentLevel(), Test().IsProtocolFinished(), CommandsSince(before)};
        while (driver.current < last && !driver.over) {
            const std::size_t seen = driver.ergometer->Commands().size();
            driver.RunTo(driver.current + 1);
            seconds[driver.current] = {Test().GetCurrentLevel(), Test().IsProtocolFinished(), CommandsSince(seen)};
        }
    }

    // The first second in which the look-ahead showed `level`; -1 if never.
    int FirstLookAheadOf(int level) const {
        for (const auto& [t, s] : seconds)
            if (s.lookAheadLevel == level) return t;
        return -1;
    }
    int FirstFinished() const {
        for (const auto& [t, s] : seconds)
            if (s.finished) return t;
        return -1;
    }
    // The seconds in which `command` was sent.
    std::vector<int> SecondsOf(const std::string& command) const {
        std::vector<int> out;
        for (const auto& [t, s] : seconds)
            for (const auto& c : s.commands)
                if (c == command) out.push_back(t);
        return out;
    }

    CIxoCustomProtocol protocol;
    CIxoCustom record;
    EngineDriver<CustomProtocol> driver;
    std::map<int, Second> seconds;

private:
    std::vector<std::string> CommandsSince(std::size_t count) const {
        const auto all = driver.ergometer->Commands();
        return {all.begin() + static_cast<std::ptrdiff_t>(count), all.end()};
    }
};
