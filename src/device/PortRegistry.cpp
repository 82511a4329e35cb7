#include "device/PortRegistry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "base/Paths.h"
#include "base/TextFormat.h"
#include "base/Trim.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "device/ComPortName.h"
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

// $TESVAL_PORTS as number -> path; nullopt when the variable is unset.
std::optional<std::map<int, std::string>> PortsFromEnvironment() {
    const char* value = std::getenv("TESVAL_PORTS");
    if (!value) return std::nullopt;
    std::map<int, std::string> ports;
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

PortRegistry::PortRegistry(std::string root, std::string portList, std::string ownList)
    : PortRegistry(
          std::move(root), [file = std::move(portList)] { return file; },
          [file = std::move(ownList)] { return file; }) {}

PortRegistry::PortRegistry(std::string root, std::function<std::string()> portList,
                           std::function<std::string()> ownList)
    : root_(std::move(root)), portList_(std::move(portList)), ownList_(std::move(ownList)) {}

void PortRegistry::SetClock(std::function<Clock::time_point()> clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

PortRegistry& PortRegistry::Instance() {
    static PortRegistry registry("/", MachinePortList::MachineFile, [] {
        std::string dir;
        return Settings::GetSettingsDirectory(dir) < 0 ? std::string() : Paths::Join(dir, "SerialPorts.txt");
    });
    return registry;
}

int PortRegistry::PortNumber(const std::string& name) { return ComPortNumber(name); }

std::string PortRegistry::Resolve(const std::string& name) {
    const int number = PortNumber(name);
    if (number <= 0) return "";
    if (const auto overridden = PortsFromEnvironment()) {
        const auto it = overridden->find(number);
        return it == overridden->end() ? "" : it->second;
    }
    for (const auto& port : Scan())
        if (port.number == number) return port.path;
    return "";
}

std::vector<SerialPortInfo> PortRegistry::List() {
    const auto overridden = PortsFromEnvironment();
    if (!overridden) return Scan();
    std::vector<SerialPortInfo> ports;
    for (const auto& [number, path] : *overridden) {
        std::error_code ec;
        if (!fs::exists(path, ec)) continue;
        const auto device = fs::canonical(path, ec);
        ports.push_back(ec ? SerialPortInfo{number, ComPortName(number), path, {}}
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

    const Clock::time_point now = clock_();
    std::vector<std::string> ids, numbered;
    for (const auto& kernel : adapters) {
        const auto idIt = idOfKernel.find(kernel);
        if (!Settled(kernel, idIt != idOfKernel.end(), now)) continue;
        // Without a by-id name the kernel name is the best identity there is.
        ids.push_back(idIt != idOfKernel.end() ? idIt->second : "tty:" + kernel);
        numbered.push_back(kernel);
    }
    std::erase_if(unsettledSince_, [&adapters](const auto& waiting) {
        return !std::binary_search(adapters.begin(), adapters.end(), waiting.first);
    });
    const auto numbers = NumberAdapters(ids, taken);
    for (size_t i = 0; i < numbered.size(); ++i)
        if (const auto number = numbers.find(ids[i]); number != numbers.end())
            ports.push_back(Port(number->second, Under("dev/" + numbered[i]), numbered[i]));

    std::sort(ports.begin(), ports.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    return ports;
}

std::map<std::string, int> PortRegistry::NumberAdapters(const std::vector<std::string>& ids,
                                                        const std::set<int>& uarts) {
    const std::string machineList = portList_();
    const std::string ownList = ownList_ ? ownList_() : std::string();
    const auto machine = MachinePortList(machineList, ownList).Numbers(ids, uarts);
    if (machine.use == MachinePortList::Use::Kept) {
        if (!ownList.empty()) NameChangedNumbers(machineList, ownList);
        return machine.numbers;
    }
    const TextCtrl& texts = TextCtrl::Instance();
    if (machine.use == MachinePortList::Use::Unreadable)
        notices_.Post(FormatText(texts.GetText("PortRegistry", "_MachineListUnreadable"), {machineList}));
    if (ownList.empty()) return machine.numbers;
    if (machine.use == MachinePortList::Use::NotKept)
        notices_.Post(FormatText(texts.GetText("PortRegistry", "_NumbersKeptForThisUser"),
                                 {fs::path(machineList).parent_path().string()}));
    // The numbers as this user's program kept them before there was a list of the machine.
    const auto own = MachinePortList(ownList).Numbers(ids, uarts);
    if (own.use == MachinePortList::Use::Unreadable)
        notices_.Post(FormatText(texts.GetText("PortRegistry", "_OwnListUnreadable"), {ownList}));
    return own.numbers;
}

void PortRegistry::NameChangedNumbers(const std::string& machineList, const std::string& ownList) {
    const MachinePortList own(ownList);
    const auto mine = own.Read();
    if (!mine || mine->empty()) return;
    const auto listed = MachinePortList(machineList).Read();
    if (!listed) return;
    MachinePortList::Entries changed;
    for (const auto& [id, number] : *mine)
        if (const auto it = listed->find(id); it != listed->end() && it->second != number) {
            changed[id] = it->second;
            notices_.Post(FormatText(TextCtrl::Instance().GetText("PortRegistry", "_PortRenumbered"),
                                     {ComPortName(number), ComPortName(it->second)}));
        }
    // The own list follows, so that each change is named once and numbers kept
    // for this user later go on from the machine's.
    if (!changed.empty()) own.Renumber(changed);
}

bool PortRegistry::Settled(const std::string& kernelName, bool hasById, Clock::time_point now) {
    std::error_code ec;
    bool settled = !fs::is_directory(Under("run/udev"), ec);
    if (!settled) {
        const std::string device = ReadSmallFile(Under("sys/class/tty/" + kernelName + "/dev"));
        const bool udevKnowsIt = device.empty() || fs::exists(Under("run/udev/data/c" + device), ec);
        const std::string usb = UsbDevice(kernelName);
        const bool linkDue = !hasById && !usb.empty() && !ReadSmallFile(fs::path(usb) / "serial").empty();
        settled = udevKnowsIt && !linkDue;
    }
    if (settled) {
        unsettledSince_.erase(kernelName);
        return true;
    }
    const auto since = unsettledSince_.emplace(kernelName, now).first->second;
    return now - since >= kUdevWait;
}

std::string PortRegistry::UsbDevice(const std::string& kernelName) const {
    std::error_code ec;
    fs::path dir = fs::canonical(Under("sys/class/tty/" + kernelName + "/device"), ec);
    if (ec) return "";
    // The tty hangs below its USB interface; the strings sit on the USB device above it.
    for (int level = 0; level < 4 && dir.has_relative_path(); ++level, dir = dir.parent_path())
        if (fs::exists(dir / "idVendor", ec)) return dir.string();
    return "";
}

SerialPortInfo PortRegistry::Port(int number, std::string path, const std::string& kernelName) const {
    SerialPortInfo port{number, ComPortName(number), std::move(path), {}};
    const std::string usb = UsbDevice(kernelName);
    if (usb.empty()) return port;
    std::string name;
    for (const char* field : {"product", "manufacturer", "serial"}) {
        const std::string value = ReadSmallFile(fs::path(usb) / field);
        if (value.empty()) continue;
        if (!name.empty()) name += ", ";
        name += value;
    }
    port.friendlyName = name;
    port.friendlyNameUnreadable = name.empty();
    return port;
}
