#pragma once
// How a brake calibration on the simulated ergometer can end, one table for
// both programs' calibration windows: the ergometer lost before any of its
// lines, after two and after five; a line that floods after the five lines, so
// that its replies are dropped at the cap as unreadable; silent after its lines,
// so that its listing comes back empty; a listing with one reading and one with
// all four. The two programs share no code, so the one table holds their windows
// to one behaviour.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ergosim/Fault.h"
#include "ergosim/Profile.h"

struct CalibrationEnding {
    enum class End { Finished, LinkLost, NoReadings, Unreadable };

    const char* name;
    std::vector<std::string> said;  // what the ergometer says at once after "cal"
    std::optional<ergosim::Fault> fault;
    int faultAfterLines;  // the fault is switched once the window shows that many lines
    std::vector<std::pair<std::string, std::string>> pots;  // what its listing holds after "cal"
    End end;

    // `base` saying the lines and listing the pots.
    ergosim::Profile Profile(ergosim::Profile base) const {
        base.calibration.clear();
        for (const std::string& line : said) base.calibration.push_back({std::chrono::milliseconds(0), line});
        base.calibratedPots = pots;
        return base;
    }
    // The ergometer's lines the window shows, before its own last line.
    std::vector<std::string> LinesShown() const {
        return fault ? std::vector<std::string>(said.begin(), said.begin() + faultAfterLines) : said;
    }
    // The text of the label of "pot0", "pot2", ...: empty unless the run finished with that reading.
    std::string PotShown(const std::string& pot) const {
        if (end != End::Finished) return "";
        for (const auto& [name, value] : pots)
            if (name == pot) return value;
        return "";
    }
};

inline void PrintTo(const CalibrationEnding& ending, std::ostream* out) { *out << ending.name; }

inline std::vector<CalibrationEnding> CalibrationEndings() {
    using End = CalibrationEnding::End;
    const std::vector<std::string> five = {"Set 0 kp", "Hold 0 kp", "Hold 2 kp", "Hold 4 kp", "Hold 6 kp"};
    const std::vector<std::pair<std::string, std::string>> four = {
        {"pot0", "112"}, {"pot2", "401"}, {"pot4", "469"}, {"pot6", "538"}};
    return {
        {"LinkLostBeforeAnyLine", {}, ergosim::Fault::Disconnect, 0, four, End::LinkLost},
        {"LinkLostAfterTwoLines", {"Set 0 kp", "Hold 0 kp"}, ergosim::Fault::Disconnect, 2, four, End::LinkLost},
        {"LinkLostAfterFiveLines", five, ergosim::Fault::Disconnect, 5, four, End::LinkLost},
        {"FloodAfterFiveLines", five, ergosim::Fault::Endless, 5, four, End::Unreadable},
        {"SilentAfterItsLines", five, ergosim::Fault::Silent, 5, four, End::NoReadings},
        {"OneReading", five, std::nullopt, 0, {{"pot4", "469"}}, End::Finished},
        {"FourReadings", five, std::nullopt, 0, four, End::Finished},
    };
}

inline std::string CalibrationEndingName(const ::testing::TestParamInfo<CalibrationEnding>& info) {
    return info.param.name;
}
