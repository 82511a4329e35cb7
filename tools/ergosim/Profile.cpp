#include "ergosim/Profile.h"

namespace ergosim {

std::vector<TimedLine> Profile::StandardCalibration(std::chrono::milliseconds step) {
    return {{step, "Set 0 kp"}, {step, "Hold 0 kp"}, {step, "Hold 2 kp"}, {step, "Hold 4 kp"}, {step, "Hold 6 kp"}};
}

std::optional<Profile> Profile::Named(const std::string& name) {
    Profile p;
    if (name == "v11") return p;
    if (name == "v12" || name == "v12-brio") {
        p.id = "V12";
        p.cmdtype = name == "v12" ? "0" : "4";
        return p;
    }
    if (name == "v20") {
        p.id = "V20";
        p.modelname = "R30E";
        return p;
    }
    if (name == "v3") {
        p.id = "V3";
        return p;
    }
    if (name == "v10") {
        p.id = "V10";
        p.v10Readings = true;
        return p;
    }
    if (name == "special") {
        // In its special command mode the ergometer only echoes and answers the modem check.
        p.id.reset();
        p.echo = true;
        p.at = "OK";
        p.servo.clear();
        p.cmdtype = "3";  // answered only by the command shell after a power cycle
        return p;
    }
    if (name == "unknown") {
        p.id = "Hello";
        return p;
    }
    if (name == "silent" || name == "sprint") {
        p.id.reset();
        p.servo.clear();
        if (name == "sprint")
            p.sprint = SprintOptions{};
        else
            p.mute = true;
        return p;
    }
    return std::nullopt;
}

}  // namespace ergosim
