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

}  // namespace ergosim
