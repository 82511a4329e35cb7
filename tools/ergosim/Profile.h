#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ergosim/SprintOptions.h"

namespace ergosim {

// A line the ergometer sends by itself, `after` the previous one (or the command).
struct TimedLine {
    std::chrono::milliseconds after;
    std::string text;
};

// The servo state of a brake left unpowered whatever it is sent (Profile::servo).
inline constexpr char kServoHeldOff[] = "held";

// How the simulated ergometer answers. Every reply is its text followed by
// CR LF and the prompt (when there is one); an unset reply means silence.
struct Profile {
    std::optional<std::string> id = "V11";  // reply to "id"
    std::optional<std::string> cmdtype;     // reply to "cmdtype"; unset: the firmware has no such command
    std::optional<std::string> at;          // reply to "AT\r\n"
    std::optional<std::string> modelname;   // reply to "modelname"
    bool echo = false;                      // every received byte is sent back, CR as CR LF
    std::string prompt;                     // sent after every line, e.g. ">"
    // Reply to "servo": "on", "off", "no"; "" is silence. "held" answers "off"
    // and stays off: "servo on" is ignored, and "power N" / "force X" leave the
    // readings as set, as an unpowered brake measures what the person pedals.
    std::string servo = "on";
    bool v10Readings = false;               // readings as "rpmres=0060" instead of "60"
    bool neverSilent = false;               // streams bytes without a pause
    bool mute = false;                      // hears everything and answers nothing, not even readings
    std::optional<std::string> kp;          // reply to "kp", the force in kp ("4.2" or "4,2")
    // After "reboot" the ergometer hears and says nothing for this long.
    std::chrono::milliseconds rebootSilence{0};

    // Command shell after a power cycle: the digit of the "env cmdtype" reply
    // follows "cmdtype=" after this delay.
    std::chrono::milliseconds cmdtypeDigitDelay{0};
    // The terminal answer ESC "[?1;" counts as soon as its last byte arrives,
    // without a line end (the service tool answers so; its lines end LF CR).
    bool terminalAnswerUnended = false;
    // What the ergometer says during a calibration ("cal"), each line ended by
    // CR LF; a line "ERROR" aborts it. A completed run stores `calibratedPots`.
    std::vector<TimedLine> calibration = StandardCalibration(std::chrono::milliseconds(300));
    std::vector<std::pair<std::string, std::string>> calibratedPots = {
        {"pot0", "112"}, {"pot2", "401"}, {"pot4", "469"}, {"pot6", "538"}};

    // Set: the sprint ergometer, which streams packets and hears only CR
    // (no echo, prompt or reply; a CR is no command line).
    std::optional<SprintOptions> sprint;

    static std::vector<TimedLine> StandardCalibration(std::chrono::milliseconds step);

    // Named profiles for the command line: v11, v12, v12-brio, v20, v3, v10,
    // special, unknown, silent, sprint.
    static std::optional<Profile> Named(const std::string& name);
};

}  // namespace ergosim
