/*
 * Reads a stepped course of values from text such as "100,150@60" and looks up the value in force
 * at a given time.
 */
#include "ergosim/Script.h"

#include <charconv>

namespace ergosim {

namespace {
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    return !text.empty() && r.ec == std::errc() && r.ptr == end;
}
}  // namespace

// The last step in list order whose time has come wins, so steps belong in rising time order. For
// "100,150@60" this gives 100 at 59 s and 150 from 60 s on; before the first step's time, its
// value already holds.
int ValueAt(const Script& script, std::chrono::milliseconds elapsed) {
    if (script.empty()) return 0;
    int value = script.front().value;
    for (const auto& step : script)
        if (step.at <= elapsed) value = step.value;
    return value;
}

std::optional<Script> ParseScript(const std::string& text) {
    Script script;
    size_t begin = 0;
    for (;;) {
        const size_t comma = text.find(',', begin);
        const std::string part = text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        Step step;
        const auto at = part.find('@');
        int seconds = 0;
        // A part without '@' starts at 0 s. An empty part, as after a trailing comma, makes the
        // whole text invalid.
        if (!ParseInt(part.substr(0, at), step.value)) return std::nullopt;
        if (at != std::string::npos && (!ParseInt(part.substr(at + 1), seconds) || seconds < 0)) return std::nullopt;
        step.at = std::chrono::seconds(seconds);
        script.push_back(step);
        if (comma == std::string::npos) return script;
        begin = comma + 1;
    }
}

}  // namespace ergosim
