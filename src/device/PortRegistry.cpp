#include "device/PortRegistry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "base/Paths.h"
#include "base/Trim.h"
#include "config/Settings.h"
#include "device/MachinePortList.h"

namespace fs = std::filesystem;

namespace {

std::string Trimmed(std::string_view s) { return std::string(Trim(s, Blanks::WhiteSpace)); }

std::string ReadSmallFile(const fs::path& path) {
    std::ifstream in(path);
    if (!in) return "";
    std::string line;
    std::getline(in, line);
    return Trimmed(line);
}

// "ttyUSB12" with prefix "ttyUSB" -> 12; -1 when the rest is not a number.
int KernelIndex(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    int n = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])) || n > 100000) return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

bool IsAdapter(const std::string& kernelName) {
    return KernelIndex(kernelName, "ttyUSB") >= 0 || KernelIndex(kernelName, "ttyACM") >= 0;
}

std::string ComName(int number) { return "COM" + std::to_string(number); }

// $TESVAL_PORTS as number -> path; empty when the variable is unset or empty.
std::map<int, std::string> PortsFromEnvironment() {
    std::map<int, std::string> ports;
    const char* value = std::getenv("TESVAL_PORTS");
    if (!value) return ports;
    std::stringstream entries(value);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        const auto eq = entry.find('=');
        if (eq == std::string::npos) continue;
        const int number = PortRegistry::PortNumber(Trimmed(std::string_view(entry).substr(0, eq)));
        const std::string path = Trimmed(std::string_view(entry).substr(eq + 1));
        if (number > 0 && !path.empty()) ports[number] = path;
    }
    return ports;
}

}  // namespace

PortRegistry::PortRegistry(std::string root, std::string portList, std::string seed)
    : PortRegistry(
          std::move(root), [file = std::move(portList)] { return file; },
          [file = std::move(seed)] { return file; }) {}

PortRegistry::PortRegistry(std::string root, std::function<std::string()> portList,
                           std::function<std::string()> seed)
    : root_(std::move(root)), portList_(std::move(portList)), seed_(std::move(seed)) {}

PortRegistry& PortRegistry::Instance() {
    static PortRegistry registry("/", MachinePortList::MachineFile, [] {
        std::string dir;
        return Settings::GetSettingsDirectory(dir) < 0 ? std::string() : Paths::Join(dir, "SerialPorts.txt");
    });
    return registry;
}

int PortRegistry::PortNumber(const std::string& name) {
    if (name.size() < 4 || name.size() > 10) return 0;
    for (size_t i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i]) return 0;
    int n = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

std::string PortRegistry::Resolve(const std::string& name) {
    const int number = PortNumber(name);
    if (number <= 0) return "";
    const auto overridden = PortsFromEnvironment();
    if (!overridden.empty()) {
        const auto it = overridden.find(number);
        return it == overridden.end() ? "" : it->second;
    }
    for (const auto& port : Scan())
        if (port.number == number) return port.path;
    return "";
}

std::vector<SerialPortInfo> PortRegistry::List() {
    const auto overridden = PortsFromEnvironment();
    if (overridden.empty()) return Scan();
    std::vector<SerialPortInfo> ports;
    for (const auto& [number, path] : overridden) {
        std::error_code ec;
        if (!fs::exists(path, ec)) continue;
        const auto device = fs::canonical(path, ec);
        ports.push_back(ec ? SerialPortInfo{number, ComName(number), path, {}}
                           : Port(number, path, device.filename().string()));
    }
    return ports;
}

std::string PortRegistry::Under(const std::string& path) const { return Paths::Join(root_, path); }

std::vector<SerialPortInfo> PortRegistry::Scan() {
    std::lock_guard lock(mutex_);
    std::error_code ec;

    std::vector<SerialPortInfo> ports;
    std::set<int> taken;
    std::vector<std::string> adapters;
    for (const auto& entry : fs::directory_iterator(Under("sys/class/tty"), ec)) {
        const std::string kernel = entry.path().filename().string();
        if (const int index = KernelIndex(kernel, "ttyS"); index >= 0) {
            // Every ttyS<n> exists in sysfs; only those with a UART type are real ports.
            const std::string type = ReadSmallFile(entry.path() / "type");
            if (type.empty() || type == "0") continue;
            ports.push_back(Port(index + 1, Under("dev/" + kernel), kernel));
            taken.insert(index + 1);
        } else if (IsAdapter(kernel)) {
            adapters.push_back(kernel);
        }
    }
    std::sort(adapters.begin(), adapters.end());

    std::map<std::string, std::string> idOfKernel;
    const fs::path byId = Under("dev/serial/by-id");
    std::vector<fs::path> links;
    for (const auto& entry : fs::directory_iterator(byId, ec)) links.push_back(entry.path());
    std::sort(links.begin(), links.end());
    for (const auto& link : links) {
        const auto target = fs::read_symlink(link, ec);
        if (ec) continue;
        idOfKernel.emplace(target.filename().string(), link.filename().string());
    }

    std::vector<std::string> ids;
    // Without a by-id name the kernel name is the best identity there is.
    for (const auto& kernel : adapters) {
        const auto idIt = idOfKernel.find(kernel);
        ids.push_back(idIt != idOfKernel.end() ? idIt->second : "tty:" + kernel);
    }
    const auto numbers = MachinePortList(portList_(), seed_ ? seed_() : std::string()).Numbers(ids, taken);
    for (size_t i = 0; i < adapters.size(); ++i)
        if (const auto number = numbers.find(ids[i]); number != numbers.end())
            ports.push_back(Port(number->second, Under("dev/" + adapters[i]), adapters[i]));

    std::sort(ports.begin(), ports.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    return ports;
}

SerialPortInfo PortRegistry::Port(int number, std::string path, const std::string& kernelName) const {
    SerialPortInfo port{number, ComName(number), std::move(path), {}};
    std::error_code ec;
    fs::path dir = fs::canonical(Under("sys/class/tty/" + kernelName + "/device"), ec);
    if (ec) return port;
    // The tty hangs below its USB interface; the strings sit on the USB device above it.
    for (int level = 0; level < 4 && dir.has_relative_path(); ++level, dir = dir.parent_path()) {
        if (!fs::exists(dir / "idVendor", ec)) continue;
        std::string name;
        for (const char* field : {"product", "manufacturer", "serial"}) {
            const std::string value = ReadSmallFile(dir / field);
            if (value.empty()) continue;
            if (!name.empty()) name += ", ";
            name += value;
        }
        port.friendlyName = name;
        port.friendlyNameUnreadable = name.empty();
        return port;
    }
    return port;
}
