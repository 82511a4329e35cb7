#include "ergosim/PortsValue.h"

namespace ergosim {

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
        if (c == '"' || c == '\\' || c == '$' || c == '`') quoted += '\\';
        quoted += c;
    }
    return "TESVAL_PORTS=\"" + quoted + "\"";
}

}  // namespace ergosim
