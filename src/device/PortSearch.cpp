#include "device/PortSearch.h"

#include <algorithm>

PortSearchResult SearchPorts(SerialPortLister& lister) {
    PortSearchResult result;
    for (int n = 1; n <= PortSearchResult::kListSize; ++n) result.names.push_back("COM" + std::to_string(n));
    for (const SerialPortInfo& port : lister.List()) {
        if (port.name.empty() || port.name.find("LPT") != std::string::npos) continue;
        const std::string friendly = port.friendlyNameUnreadable ? "ERROR" : port.friendlyName;
        const int number = PortRegistry::PortNumber(port.name);
        // A port without any name keeps its plain entry.
        if (number >= 1 && number <= PortSearchResult::kListSize && !friendly.empty())
            result.names[static_cast<size_t>(number - 1)] = port.name + " - " + friendly;
        result.rows.push_back({port.name, friendly});
    }
    std::stable_sort(result.rows.begin(), result.rows.end(), [](const auto& a, const auto& b) {
        return PortRegistry::PortNumber(a.portName) < PortRegistry::PortNumber(b.portName);
    });
    return result;
}
