#include "ergosim/Script.h"

#include <charconv>
#include <sstream>

namespace ergosim {

namespace {
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    return !text.empty() && r.ec == std::errc() && r.ptr == end;
}
}  // namespace

int ValueAt(const Script& script, std::chrono::milliseconds elapsed) {
    if (script.empty()) return 0;
    int value = script.front().value;
    for (const auto& step : script)
        if (step.at <= elapsed) value = step.value;
    return value;
}

std::optional<Script> ParseScript(const std::string& text) {
    Script script;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        Step step;
        const auto at = part.find('@');
        int seconds = 0;
        if (!ParseInt(part.substr(0, at), step.value)) return std::nullopt;
        if (at != std::string::npos && (!ParseInt(part.substr(at + 1), seconds) || seconds < 0)) return std::nullopt;
        step.at = std::chrono::seconds(seconds);
        script.push_back(step);
    }
    if (script.empty()) return std::nullopt;
    return script;
}

}  // namespace ergosim
