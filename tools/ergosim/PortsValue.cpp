#include "ergosim/PortsValue.h"

namespace ergosim {

namespace {
bool IsEscapedInQuotes(char c) { return c == '"' || c == '\\' || c == '$' || c == '`'; }
}  // namespace

std::string PortsValue(const std::vector<std::pair<int, std::string>>& ports) {
    std::string value;
    for (const auto& [number, path] : ports) {
        if (!value.empty()) value += ";";
        value += "COM" + std::to_string(number) + "=" + path;
    }
    return value;
}

std::string PortsAssignment(const std::vector<std::pair<int, std::string>>& ports) {
    std::string quoted;
    // Device paths hold no quote of their own, but a '"', '\\', '$' or '`' would end or change the text.
    for (const char c : PortsValue(ports)) {
        if (IsEscapedInQuotes(c)) quoted += '\\';
        quoted += c;
    }
    return "TESVAL_PORTS=\"" + quoted + "\"";
}

std::optional<std::string> PortsValueOfAssignment(const std::string& line) {
    const std::string start = "TESVAL_PORTS=\"";
    if (line.size() < start.size() + 1 || line.compare(0, start.size(), start) != 0 || line.back() != '"')
        return std::nullopt;
    std::string value;
    const size_t end = line.size() - 1;
    for (size_t i = start.size(); i < end; ++i) {
        // Within double quotes a backslash escapes only these four; before any other it is itself.
        if (line[i] == '\\' && i + 1 < end && IsEscapedInQuotes(line[i + 1])) ++i;
        else if (line[i] == '"') return std::nullopt;
        value += line[i];
    }
    return value;
}

}  // namespace ergosim
