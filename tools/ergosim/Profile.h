#pragma once
#include <optional>
#include <string>

namespace ergosim {

// How the simulated ergometer answers. Every reply is its text followed by
// CR LF and the prompt (when there is one); an unset reply means silence.
struct Profile {
    std::optional<std::string> id = "V11";  // reply to "id"
    std::optional<std::string> cmdtype;     // reply to "cmdtype"; unset: the firmware has no such command
    std::optional<std::string> at;          // reply to "AT\r\n"
    std::optional<std::string> modelname;   // reply to "modelname"
    bool echo = false;                      // every received byte is sent back, CR as CR LF
    std::string prompt;                     // sent after every line, e.g. ">"
    std::string servo = "on";               // reply to "servo": "on", "off", "no"; "" is silence
    bool v10Readings = false;               // readings as "rpmres=0060" instead of "60"
    bool neverSilent = false;               // streams bytes without a pause

    // Named profiles for the command line: v11, v12, v12-brio, v20, v3, v10,
    // special, unknown, silent.
    static std::optional<Profile> Named(const std::string& name);
};

}  // namespace ergosim
