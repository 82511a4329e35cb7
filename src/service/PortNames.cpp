#include "service/PortNames.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::map<int, std::string> FromEnvironment(const std::string& text) {
    std::map<int, std::string> ports;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(';', start), text.size());
        const std::string entry = text.substr(start, end - start);
        const size_t eq = entry.find('=');
        if (eq != std::string::npos) {
            const int number = PortNames::Number(entry.substr(0, eq));
            if (number > 0 && eq + 1 < entry.size()) ports[number] = entry.substr(eq + 1);
        }
        start = end + 1;
    }
    return ports;
}

// The kernel's adapter names: ttyUSB<n> and ttyACM<n>.
bool IsAdapterName(const std::string& kernelName) {
    for (const std::string prefix : {"ttyUSB", "ttyACM"})
        if (kernelName.size() > prefix.size() && kernelName.compare(0, prefix.size(), prefix) == 0 &&
            std::all_of(kernelName.begin() + static_cast<long>(prefix.size()), kernelName.end(),
                        [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    return false;
}

// A ttyS node exists for every possible UART; only one with a type other than 0 has hardware.
bool HasUart(const fs::path& typeFile) {
    std::ifstream in(typeFile);
    int type = 0;
    return in >> type && type != 0;
}

}  // namespace

PortNames::PortNames(std::string root, std::string portList)
    : root_(std::move(root)), portList_(std::move(portList)) {}

int PortNames::Number(const std::string& name) {
    if (name.size() < 4 || name.size() > 12 || name.compare(0, 3, "COM") != 0) return 0;
    int number = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        number = number * 10 + (name[i] - '0');
        if (number > 1000000) return 0;
    }
    return number;
}

std::map<int, std::string> PortNames::Scan() const {
    if (const char* env = std::getenv("TESVAL_PORTS")) return FromEnvironment(env);
    std::map<int, std::string> ports;
    std::set<int> uartNumbers;
    std::vector<std::string> adapters;
    std::error_code ec;
    const fs::path root(root_);
    for (const auto& entry : fs::directory_iterator(root / "sys/class/tty", ec)) {
        const std::string kernelName = entry.path().filename().string();
        if (IsAdapterName(kernelName)) adapters.push_back(kernelName);
        if (kernelName.rfind("ttyS", 0) != 0 || kernelName.size() == 4) continue;
        const std::string digits = kernelName.substr(4);
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        if (digits.size() > 6 || !HasUart(entry.path() / "type")) continue;
        const int number = std::atoi(digits.c_str()) + 1;
        ports[number] = (root / "dev" / kernelName).string();
        uartNumbers.insert(number);
    }
    // The order in which adapters seen for the first time are numbered; the main program's too.
    std::sort(adapters.begin(), adapters.end());

    // An adapter with several by-id names is known by the first in sorted order.
    std::vector<fs::path> links;
    for (const auto& entry : fs::directory_iterator(root / "dev/serial/by-id", ec))
        links.push_back(entry.path());
    std::sort(links.begin(), links.end());
    std::map<std::string, std::string> idOf;
    for (const fs::path& link : links) {
        const fs::path target = fs::read_symlink(link, ec);
        if (!ec) idOf.emplace(target.filename().string(), link.filename().string());
    }
    std::vector<std::string> ids;
    for (const std::string& kernelName : adapters) {
        const auto id = idOf.find(kernelName);
        ids.push_back(id != idOf.end() ? id->second : "tty:" + kernelName);
    }
    const auto numbers = MachinePortList(portList_).Numbers(ids, uartNumbers);
    for (size_t i = 0; i < adapters.size(); ++i)
        if (const auto number = numbers.find(ids[i]); number != numbers.end())
            ports[number->second] = (root / "dev" / adapters[i]).string();
    return ports;
}

std::string PortNames::Resolve(const std::string& name) const {
    const int number = Number(name);
    if (number == 0) return "";
    const auto ports = Scan();
    const auto it = ports.find(number);
    return it == ports.end() ? "" : it->second;
}
