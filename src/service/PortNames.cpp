#include "service/PortNames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

#include "service/PortNotices.h"

namespace fs = std::filesystem;

namespace {

std::string NameTrim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// The tool's log: lines on stderr, each once in the run.
void LogOnce(const std::string& line) {
    static std::mutex mutex;
    static std::set<std::string> written;
    std::lock_guard lock(mutex);
    if (written.insert(line).second) std::fprintf(stderr, "R30E_Service: %s\n", line.c_str());
}

// A notice for the technician about the machine under `root`, once in the run:
// the notices of a search are taken after every search.
void SayOnce(const std::string& root, const std::string& text) {
    static std::mutex mutex;
    static std::set<std::pair<std::string, std::string>> said;
    std::lock_guard lock(mutex);
    if (said.emplace(root, text).second) PortNotices::Instance().Post(text);
}

// Entries "COMn=path" separated by ';', read as the main program reads them;
// an entry that names no port COM1..COM255 with a path is logged and left out.
std::map<int, std::string> FromEnvironment(const std::string& text) {
    std::map<int, std::string> ports;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(';', start), text.size());
        const std::string entry = text.substr(start, end - start);
        start = end + 1;
        if (NameTrim(entry).empty()) continue;
        const size_t eq = entry.find('=');
        std::string name = NameTrim(entry.substr(0, eq));
        for (size_t i = 0; i < 3 && i < name.size(); ++i)
            name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
        const int number = eq == std::string::npos ? 0 : PortNames::Number(name);
        std::string path = eq == std::string::npos ? "" : NameTrim(entry.substr(eq + 1));
        if (number < 1 || number > MachinePortList::kLastPort || path.empty()) {
            LogOnce("TESVAL_PORTS: \"" + NameTrim(entry) + "\" is left out: it names no port COM1 to COM" +
                    std::to_string(MachinePortList::kLastPort) + " with a device");
            continue;
        }
        std::error_code ec;
        if (!fs::exists(path, ec))
            LogOnce("TESVAL_PORTS: \"COM" + std::to_string(number) + "=" + path + "\": " + path +
                    " does not exist");
        ports[number] = std::move(path);
    }
    return ports;
}

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return NameTrim(line);
}

// The USB device above a kernel device (the folder with idVendor); empty when there is none.
fs::path UsbDeviceOf(const fs::path& ttyClassEntry) {
    std::error_code ec;
    fs::path dir = fs::canonical(ttyClassEntry / "device", ec);
    if (ec) return {};
    // The tty hangs below its USB interface; the device sits a level or two above it.
    for (int level = 0; level < 4 && dir.has_relative_path(); ++level, dir = dir.parent_path())
        if (fs::exists(dir / "idVendor", ec)) return dir;
    return {};
}

// Adapters waited for, by machine root and PluggedDeviceOf, since the first look-up that met them.
std::mutex g_unsettledMutex;
std::map<std::string, std::map<std::string, PortNames::Clock::time_point>> g_unsettledSince;

// What tells an adapter from any other that had its kernel name before it:
// its device in sysfs names the socket it is plugged into, and the kernel
// gives its USB device a new number on the bus at every plug-in.
std::string PluggedDeviceOf(const fs::path& ttyClassEntry) {
    std::error_code ec;
    const fs::path device = fs::canonical(ttyClassEntry / "device", ec);
    if (ec) return "tty:" + ttyClassEntry.filename().string();
    const fs::path usb = UsbDeviceOf(ttyClassEntry);
    return usb.empty() ? device.string() : device.string() + "#" + FirstLine(usb / "devnum");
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

PortNames::PortNames(std::string root, std::string portList, std::function<Clock::time_point()> clock)
    : root_(std::move(root)), portList_(std::move(portList)), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return Clock::now(); };
}

bool PortNames::UdevDone(const std::string& kernelName) const {
    const fs::path root(root_);
    std::error_code ec;
    if (!fs::is_directory(root / "run/udev", ec)) return true;
    const std::string device = FirstLine(root / "sys/class/tty" / kernelName / "dev");
    return device.empty() || fs::exists(root / "run/udev/data" / ("c" + device), ec);
}

bool PortNames::Settled(const std::string& kernelName, const std::string& device, bool hasById) const {
    const fs::path root(root_);
    std::error_code ec;
    bool settled = !fs::is_directory(root / "run/udev", ec);
    if (!settled) {
        const fs::path usb = UsbDeviceOf(root / "sys/class/tty" / kernelName);
        const bool linkDue = !hasById && !usb.empty() && !FirstLine(usb / "serial").empty();
        settled = UdevDone(kernelName) && !linkDue;
    }
    std::lock_guard lock(g_unsettledMutex);
    if (settled) {
        if (const auto machine = g_unsettledSince.find(root_); machine != g_unsettledSince.end())
            machine->second.erase(device);
        return true;
    }
    const Clock::time_point now = clock_();
    const auto since = g_unsettledSince[root_].emplace(device, now).first->second;
    return now - since >= kUdevWait;
}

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
    std::vector<std::string> ids, numbered;
    std::vector<bool> linked;  // it has a by-id name
    std::set<std::string> plugged;
    for (const std::string& kernelName : adapters) {
        const auto id = idOf.find(kernelName);
        const std::string device = PluggedDeviceOf(root / "sys/class/tty" / kernelName);
        plugged.insert(device);
        if (!Settled(kernelName, device, id != idOf.end())) continue;
        ids.push_back(id != idOf.end() ? id->second : "tty:" + kernelName);
        numbered.push_back(kernelName);
        linked.push_back(id != idOf.end());
    }
    {
        // An adapter gone while it was waited for starts its wait anew when it comes back.
        std::lock_guard lock(g_unsettledMutex);
        if (const auto machine = g_unsettledSince.find(root_); machine != g_unsettledSince.end()) {
            std::erase_if(machine->second,
                          [&plugged](const auto& waiting) { return !plugged.count(waiting.first); });
            if (machine->second.empty()) g_unsettledSince.erase(machine);
        }
    }
    const auto numbering = MachinePortList(portList_).Numbers(ids, uartNumbers);
    if (!numbering.unreadable.empty())
        PortNotices::Instance().Post("The machine's serial port list " + portList_ +
                                     " cannot be read: " + numbering.unreadable +
                                     ". Port names may differ from the main program's.");
    std::vector<std::pair<std::string, int>> numberedAdapters;  // kernel name, number
    std::set<std::string> withoutLink;
    for (size_t i = 0; i < numbered.size(); ++i) {
        const auto number = numbering.numbers.find(ids[i]);
        if (number == numbering.numbers.end()) continue;
        ports[number->second] = (root / "dev" / numbered[i]).string();
        numberedAdapters.emplace_back(numbered[i], number->second);
        if (!linked[i]) withoutLink.insert(numbered[i]);
    }
    NameAdaptersAlike(numberedAdapters, withoutLink);
    return ports;
}

void PortNames::NameAdaptersAlike(const std::vector<std::pair<std::string, int>>& adapters,
                                  const std::set<std::string>& withoutLink) const {
    using UsbIdentity = std::tuple<std::string, std::string, std::string>;  // vendor, product, serial number
    std::map<UsbIdentity, std::vector<int>> numbersOf;
    std::set<UsbIdentity> linkLost;
    for (const auto& [kernelName, number] : adapters) {
        const fs::path usb = UsbDeviceOf(fs::path(root_) / "sys/class/tty" / kernelName);
        const std::string serial = usb.empty() ? "" : FirstLine(usb / "serial");
        if (serial.empty()) continue;
        const UsbIdentity identity{FirstLine(usb / "idVendor"), FirstLine(usb / "idProduct"), serial};
        numbersOf[identity].push_back(number);
        // udev gives them one by-id name, which the one it handled last holds.
        if (withoutLink.count(kernelName) && UdevDone(kernelName)) linkLost.insert(identity);
    }
    for (const UsbIdentity& identity : linkLost) {
        std::vector<int> numbers = numbersOf[identity];
        if (numbers.size() < 2) continue;
        std::sort(numbers.begin(), numbers.end());
        std::string names;
        for (size_t i = 0; i < numbers.size(); ++i) {
            if (i > 0) names += i + 1 == numbers.size() ? " and " : ", ";
            names += "COM" + std::to_string(numbers[i]);
        }
        SayOnce(root_,
                names +
                    " cannot be told apart: the adapters have one serial number and share one name in "
                    "/dev/serial/by-id, so their numbers may swap. Give each of them a name for its USB "
                    "socket with a udev rule (see the README).");
    }
}

std::string PortNames::Resolve(const std::string& name) const {
    const int number = Number(name);
    if (number == 0) return "";
    const auto ports = Scan();
    const auto it = ports.find(number);
    return it == ports.end() ? "" : it->second;
}
