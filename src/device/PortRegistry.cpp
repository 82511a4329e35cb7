/*
 * Turns COM numbers into device paths, from $TESVAL_PORTS when it is set and otherwise by scanning
 * sysfs below root_. A scan numbers the UARTs from their kernel names, holds back adapters udev is
 * still busy with, and gets numbers for the others from the port lists through NumberAdapters.
 * Scan keeps mutex_ locked from start to end, and the helpers it calls rely on that lock, so none
 * of them may take it again. Messages for the user go to notices_, which has a mutex of its own.
 */
#include "device/PortRegistry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "base/IxoConsoleLogger.h"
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

// Reads the first line only. A missing file, an unreadable one and an empty first line all give
// "", so callers treat "" as "this device does not say".
std::string ReadSmallFile(const fs::path& path) {
    std::ifstream in(path);
    if (!in) return "";
    std::string line;
    std::getline(in, line);
    return Trimmed(line);
}

// "ttyUSB12" with prefix "ttyUSB" -> 12; -1 when the rest is not a number.
int KernelIndex(const std::string& name, const std::string& prefix) {
    // The name must be longer than the prefix, so a bare "ttyUSB" gives -1 and not 0.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    int n = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        // The limit is tested before the multiplication: 100000 may still take one more digit and
        // become at most 1000009, and the digit after that ends in -1, so n cannot overflow.
        if (!std::isdigit(static_cast<unsigned char>(name[i])) || n > 100000) return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// The index only proves the form of the name. An adapter's COM number comes from the port lists,
// since the kernel index can change at every plug-in.
bool IsAdapter(const std::string& kernelName) {
    return KernelIndex(kernelName, "ttyUSB") >= 0 || KernelIndex(kernelName, "ttyACM") >= 0;
}

struct EnvironmentPorts {
    std::map<int, std::string> ports;  // number -> path
    std::vector<std::string> refused;  // entries that name no port
};

// $TESVAL_PORTS as number -> path; nullopt when the variable is unset.
std::optional<EnvironmentPorts> PortsFromEnvironment() {
    const char* value = std::getenv("TESVAL_PORTS");
    if (!value) return std::nullopt;
    EnvironmentPorts result;
    std::stringstream entries(value);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        if (Trimmed(entry).empty()) continue;
        const auto eq = entry.find('=');
        // An entry without "=" gets number 0 and an empty path, so the test below refuses it.
        // "COM5 = /dev/pts/7" is cut at its first "=" and trimmed to 5 and "/dev/pts/7"; a further
        // "=" stays in the path.
        const int number =
            eq == std::string::npos ? 0 : ComPortNumber(Trimmed(std::string_view(entry).substr(0, eq)));
        const std::string path =
            eq == std::string::npos ? "" : Trimmed(std::string_view(entry).substr(eq + 1));
        // When two entries name the same port, the later path replaces the earlier one.
        if (number >= 1 && number <= kLastComPortNumber && !path.empty())
            result.ports[number] = path;
        else
            result.refused.push_back(Trimmed(entry));
    }
    return result;
}

// The USB strings that tell one adapter from another of its kind.
struct UsbIdentity {
    // The defaulted comparison goes by vendor, then product, then serial, which lets the struct be
    // a key in a map and a set.
    std::string vendor, product, serial;
    auto operator<=>(const UsbIdentity&) const = default;
};

// "COM3, COM4", in number order.
std::string PortNameList(std::vector<int> numbers) {
    std::sort(numbers.begin(), numbers.end());
    std::string names;
    for (const int number : numbers) names += (names.empty() ? "" : ", ") + ComPortName(number);
    return names;
}

// systemError is read only for System, where it is an errno value for strerror; the other faults
// have their own texts.
std::string PortListFaultText(MachinePortList::Fault fault, int systemError) {
    const TextCtrl& texts = TextCtrl::Instance();
    using enum MachinePortList::Fault;
    switch (fault) {
        case NoPermission: return texts.GetText("PortRegistry", "_ListNoPermission");
        case Folder: return texts.GetText("PortRegistry", "_ListIsAFolder");
        case NotText: return texts.GetText("PortRegistry", "_ListNotText");
        case NoListLine: return texts.GetText("PortRegistry", "_ListWithoutPortLine");
        case TooLarge: return texts.GetText("PortRegistry", "_ListTooLarge");
        case AnotherUsersList: return texts.GetText("PortRegistry", "_ListOfAnotherUser");
        case System: return std::strerror(systemError);
        case None: return "";
    }
    return "";
}

}  // namespace

// Each fixed path is wrapped in a function that returns it at every call. An ownList left out thus
// gives "", which NumberAdapters takes as having no own list.
PortRegistry::PortRegistry(std::string root, std::string portList, std::string ownList)
    : PortRegistry(
          std::move(root), [file = std::move(portList)] { return file; },
          [file = std::move(ownList)] { return file; }) {}

// portList must hold a function, because NumberAdapters calls it without a test; ownList may be
// empty.
PortRegistry::PortRegistry(std::string root, std::function<std::string()> portList,
                           std::function<std::string()> ownList)
    : root_(std::move(root)), portList_(std::move(portList)), ownList_(std::move(ownList)) {}

// The lock is needed because Scan reads clock_ under it. Scan also calls the clock with mutex_
// held, so the function must not call back into the registry's locking methods.
void PortRegistry::SetClock(std::function<Clock::time_point()> clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

PortRegistry& PortRegistry::Instance() {
    // The settings directory is looked up anew at each numbering. While it cannot be had, the
    // empty path means that there is no own list.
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
    // While the variable is set the search ends here, found or not, and no scan runs. Unlike List,
    // this does not test whether the path exists.
    if (const auto overridden = PortsFromEnvironment()) {
        const auto it = overridden->ports.find(number);
        return it == overridden->ports.end() ? "" : it->second;
    }
    // This is a full scan with all its effects: it can give a new adapter its number, start a wait
    // for udev and post notices.
    for (const auto& port : Scan())
        if (port.number == number) return port.path;
    return "";
}

std::vector<SerialPortInfo> PortRegistry::List() {
    const auto overridden = PortsFromEnvironment();
    if (!overridden) return Scan();
    for (const std::string& entry : overridden->refused)
        LogEnvironmentEntry("TESVAL_PORTS: \"" + entry + "\" is left out: it names no port COM1 to COM" +
                            std::to_string(kLastComPortNumber) + " with a device");
    std::vector<SerialPortInfo> ports;
    // The map is sorted by number, which gives the order the interface promises without a sort.
    for (const auto& [number, path] : overridden->ports) {
        std::error_code ec;
        if (!fs::exists(path, ec)) {
            LogEnvironmentEntry("TESVAL_PORTS: \"" + ComPortName(number) + "=" + path +
                                "\" is left out: " + path + " does not exist");
            continue;
        }
        // Port needs the kernel name to find the device in sysfs, so links are followed: a by-id
        // link to /dev/ttyUSB3 gives "ttyUSB3". The port itself keeps the path as the user wrote
        // it, and when the link cannot be followed it is listed without a friendly name.
        const auto device = fs::canonical(path, ec);
        ports.push_back(ec ? SerialPortInfo{number, ComPortName(number), path, {}}
                           : Port(number, path, device.filename().string()));
    }
    return ports;
}

// Takes mutex_ itself, so it suits List, which holds no lock, but must not be called from Scan or
// its helpers, where it would lock the same mutex twice.
void PortRegistry::LogEnvironmentEntry(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (loggedEntries_.insert(line).second) CIxoConsoleLogger::Instance().Write(line);
}

std::string PortRegistry::Under(const std::string& path) const { return Paths::Join(root_, path); }

std::vector<SerialPortInfo> PortRegistry::Scan() {
    // Held to the end, so that two threads never number adapters or change unsettledSince_ at the
    // same time through this registry.
    std::lock_guard lock(mutex_);
    std::error_code ec;

    std::vector<SerialPortInfo> ports;
    std::set<int> taken;
    std::vector<std::string> adapters;
    // With the error code, a folder that is missing gives an empty loop instead of an exception;
    // the same holds for the by-id folder below.
    for (const auto& entry : fs::directory_iterator(Under("sys/class/tty"), ec)) {
        const std::string kernel = entry.path().filename().string();
        if (const int index = KernelIndex(kernel, "ttyS"); index >= 0) {
            // Every ttyS<n> exists in sysfs; only those with a UART type are real ports.
            const std::string type = ReadSmallFile(entry.path() / "type");
            if (type.empty() || type == "0") continue;
            ports.push_back(Port(index + 1, Under("dev/" + kernel), kernel));
            // NumberAdapters hands these on as the numbers held by UARTs.
            taken.insert(index + 1);
        } else if (IsAdapter(kernel)) {
            adapters.push_back(kernel);
        }
    }
    // Directory order is not defined, so sorting gives the port lists the adapters in the same
    // order at each scan. It is text order: ttyUSB10 comes before ttyUSB2.
    std::sort(adapters.begin(), adapters.end());

    std::map<std::string, std::string> idOfKernel;
    const fs::path byId = Under("dev/serial/by-id");
    std::vector<fs::path> links;
    for (const auto& entry : fs::directory_iterator(byId, ec)) links.push_back(entry.path());
    std::sort(links.begin(), links.end());
    for (const auto& link : links) {
        const auto target = fs::read_symlink(link, ec);
        if (ec) continue;
        // A link to "../../ttyUSB0" is filed under "ttyUSB0". emplace keeps the first entry, so of
        // several links to one device the first in sorted order is its identity at each scan;
        // without the sort the identity could change and with it the number.
        idOfKernel.emplace(target.filename().string(), link.filename().string());
    }

    const Clock::time_point now = clock_();
    // These three grow together: index i means the same adapter in ids, numbered and linked.
    std::vector<std::string> ids, numbered;
    std::vector<bool> linked;
    std::set<std::string> plugged;
    for (const auto& kernel : adapters) {
        const auto idIt = idOfKernel.find(kernel);
        const std::string device = PluggedDevice(kernel);
        // Must come before the test below, or the cleanup after the loop would forget the start
        // time of an adapter that is still waiting, and its wait would never end.
        plugged.insert(device);
        if (!Settled(kernel, device, idIt != idOfKernel.end(), now)) continue;
        // Without a by-id name the kernel name is the best identity there is.
        ids.push_back(idIt != idOfKernel.end() ? idIt->second : "tty:" + kernel);
        numbered.push_back(kernel);
        linked.push_back(idIt != idOfKernel.end());
    }
    // Drops the waits of devices that are gone, so that the map does not grow with every plug-in.
    std::erase_if(unsettledSince_, [&plugged](const auto& waiting) { return !plugged.count(waiting.first); });
    const auto numbers = NumberAdapters(ids, taken);
    std::vector<NumberedAdapter> numberedAdapters;
    for (size_t i = 0; i < numbered.size(); ++i)
        if (const auto number = numbers.find(ids[i]); number != numbers.end()) {
            ports.push_back(Port(number->second, Under("dev/" + numbered[i]), numbered[i]));
            numberedAdapters.push_back({numbered[i], number->second, linked[i]});
        }
    // Comes after the numbering because the message names the ports by their numbers.
    NameAdaptersAlike(numberedAdapters);

    std::sort(ports.begin(), ports.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    return ports;
}

std::map<std::string, int> PortRegistry::NumberAdapters(const std::vector<std::string>& ids,
                                                        const std::set<int>& uarts) {
    using enum MachinePortList::Use;
    // Both paths are asked once and used throughout, so that one numbering does not mix two places
    // when a folder appears meanwhile.
    const std::string machineList = portList_();
    const std::string ownList = ownList_ ? ownList_() : std::string();
    const auto machine = MachinePortList(machineList, ownList).Numbers(ids, uarts);
    if (machine.use == Kept) {
        if (!ownList.empty()) NameChangedNumbers(machineList, ownList);
        return machine.numbers;
    }
    const TextCtrl& texts = TextCtrl::Instance();
    // Without an adapter nothing is numbered, so nothing can differ from the other programs.
    if (machine.use == Unreadable && !ids.empty())
        notices_.Post(FormatText(texts.GetText("PortRegistry", "_MachineListUnreadable"),
                                 {machineList, PortListFaultText(machine.fault, machine.systemError)}));
    // Without an own list the machine's answer is final, whatever became of its file.
    if (ownList.empty()) return machine.numbers;
    // The machine's list, where it can be read, names the adapters it holds; the own
    // list keeps numbers only for the others, never one the machine's list gives away.
    const auto listed = machine.use == Unreadable ? std::nullopt : MachinePortList(machineList).Read();
    const auto own =
        MachinePortList(ownList).Numbers(ids, uarts, listed.value_or(MachinePortList::Entries{}));
    if (own.use == Unreadable)
        notices_.Post(FormatText(texts.GetText("PortRegistry", "_OwnListUnreadable"),
                                 {ownList, PortListFaultText(own.fault, own.systemError)}));
    // moved holds the former number and numbers the present one, so the text gets old before new.
    // at() throws for an id that is not there: each moved id must also be in numbers.
    for (const auto& [id, number] : own.moved)
        notices_.Post(FormatText(texts.GetText("PortRegistry", "_PortRenumbered"),
                                 {ComPortName(number), ComPortName(own.numbers.at(id))}));
    if (!own.added.empty()) SayNumbersKeptForThisUser(machine, machineList, own.added, own.numbers);
    if (listed && !listed->empty()) NameChangedNumbers(machineList, ownList);
    return own.numbers;
}

void PortRegistry::SayNumbersKeptForThisUser(const MachinePortList::Numbering& machine,
                                             const std::string& machineList,
                                             const std::vector<std::string>& added,
                                             const std::map<std::string, int>& numbers) {
    std::vector<int> addedNumbers;
    for (const std::string& id : added) addedNumbers.push_back(numbers.at(id));
    // The port names become part of the text, so Post drops a repeat for the same ports but lets
    // one about another port through.
    const std::string ports = PortNameList(addedNumbers);
    // The first two cases below concern the folder, so they name it; the third concerns the list
    // file and names that, with the reason.
    const std::string folder = fs::path(machineList).parent_path().string();
    const TextCtrl& texts = TextCtrl::Instance();
    using enum MachinePortList::Use;
    switch (machine.use) {
        case NoFolder:
            notices_.Post(
                FormatText(texts.GetText("PortRegistry", "_NumbersKeptForThisUser"), {ports, folder}));
            return;
        case FolderReadOnly:
            notices_.Post(
                FormatText(texts.GetText("PortRegistry", "_NumbersKeptFolderReadOnly"), {ports, folder}));
            return;
        case NotReplaced:
            notices_.Post(
                FormatText(texts.GetText("PortRegistry", "_NumbersKeptListNotReplaced"),
                           {ports, machineList, PortListFaultText(machine.fault, machine.systemError)}));
            return;
        // The list that cannot be read is said on its own, with its reason.
        case Unreadable:
        case Kept: return;
    }
}

void PortRegistry::NameChangedNumbers(const std::string& machineList, const std::string& ownList) {
    const MachinePortList own(ownList);
    const auto mine = own.Read();
    // An own list that cannot be read or holds nothing has no number to compare, so the machine's
    // list is not read at all.
    if (!mine || mine->empty()) return;
    const auto listed = MachinePortList(machineList).Read();
    if (!listed) return;
    MachinePortList::Entries changed;
    for (const auto& [id, number] : *mine)
        if (const auto it = listed->find(id); it != listed->end() && it->second != number) {
            // An adapter with 5 in the own list and 7 in the machine's is told as COM5 to COM7,
            // and changed takes the 7. Adapters only one list knows are passed over.
            changed[id] = it->second;
            notices_.Post(FormatText(TextCtrl::Instance().GetText("PortRegistry", "_PortRenumbered"),
                                     {ComPortName(number), ComPortName(it->second)}));
        }
    // The own list follows, so that each change is named once and numbers kept
    // for this user later go on from the machine's.
    if (!changed.empty()) own.Renumber(changed);
}

void PortRegistry::NameAdaptersAlike(const std::vector<NumberedAdapter>& adapters) {
    std::map<UsbIdentity, std::vector<int>> numbersOf;
    std::set<UsbIdentity> linkLost;
    for (const NumberedAdapter& adapter : adapters) {
        const std::string usb = UsbDevice(adapter.kernelName);
        if (usb.empty()) continue;
        const fs::path device(usb);
        const UsbIdentity identity{ReadSmallFile(device / "idVendor"), ReadSmallFile(device / "idProduct"),
                                   ReadSmallFile(device / "serial")};
        // Equal vendor and product alone only show the same model, so an adapter without a serial
        // number is not compared.
        if (identity.serial.empty()) continue;
        // Adapters that have their link are collected too: the twin that holds the shared name
        // must be among the numbers told to the user.
        numbersOf[identity].push_back(adapter.number);
        // udev gives such adapters one by-id name, which the one it handled last holds.
        if (!adapter.linked && UdevDone(adapter.kernelName)) linkLost.insert(identity);
    }
    for (const UsbIdentity& identity : linkLost) {
        std::vector<int> alike = numbersOf[identity];
        // One adapter without its link has no twin here, and the pop_back below would leave the
        // first part of the message empty.
        if (alike.size() < 2) continue;
        std::sort(alike.begin(), alike.end());
        // The message takes the last port apart from the others: 6, 3 and 4 become "COM3, COM4"
        // and "COM6".
        const int last = alike.back();
        alike.pop_back();
        notices_.Post(FormatText(TextCtrl::Instance().GetText("PortRegistry", "_AdaptersAlike"),
                                 {PortNameList(alike), ComPortName(last)}));
    }
}

std::string PortRegistry::PluggedDevice(const std::string& kernelName) const {
    std::error_code ec;
    const fs::path device = fs::canonical(Under("sys/class/tty/" + kernelName + "/device"), ec);
    // When sysfs does not show the device, the kernel name has to do as the key.
    if (ec) return "tty:" + kernelName;
    // The device's path names the socket it is plugged into; the kernel gives
    // the USB device a new number on its bus at every plug-in, so an adapter
    // put into the socket another has just left is told from it.
    const std::string usb = UsbDevice(kernelName);
    // With devnum 7 the key ends in "#7". Plugged into the same socket again, the adapter may get
    // 8, which makes a new key and so a wait of its own.
    return usb.empty() ? device.string() : device.string() + "#" + ReadSmallFile(fs::path(usb) / "devnum");
}

bool PortRegistry::Settled(const std::string& kernelName, const std::string& device, bool hasById,
                           Clock::time_point now) {
    std::error_code ec;
    bool settled = !fs::is_directory(Under("run/udev"), ec);
    if (!settled) {
        const std::string usb = UsbDevice(kernelName);
        // udev's record alone does not settle an adapter that has a serial number but no link. A
        // twin whose shared name went to another adapter therefore waits the full kUdevWait before
        // it is numbered under its kernel name.
        const bool linkDue = !hasById && !usb.empty() && !ReadSmallFile(fs::path(usb) / "serial").empty();
        settled = UdevDone(kernelName) && !linkDue;
    }
    if (settled) {
        // Should the device become unsettled later, for example by losing its link, it then gets a
        // whole new wait.
        unsettledSince_.erase(device);
        return true;
    }
    // emplace leaves an existing start time alone, so the wait counts from the first scan that
    // found the device unsettled. First seen at 10 s, it is held back at 12 s and let through from
    // 13 s on; the entry stays, so later scans let it through as well.
    const auto since = unsettledSince_.emplace(device, now).first->second;
    return now - since >= kUdevWait;
}

bool PortRegistry::UdevDone(const std::string& kernelName) const {
    std::error_code ec;
    if (!fs::is_directory(Under("run/udev"), ec)) return true;
    // The file holds the device number as "major:minor", and udev names its record of a character
    // device after it: "188:0" is looked up as "c188:0".
    const std::string device = ReadSmallFile(Under("sys/class/tty/" + kernelName + "/dev"));
    // Without a device number there is no record to look for, so the adapter counts as done and is
    // not held back for it.
    return device.empty() || fs::exists(Under("run/udev/data/c" + device), ec);
}

std::string PortRegistry::UsbDevice(const std::string& kernelName) const {
    std::error_code ec;
    // The search starts at the device folder itself and looks at no more than four. For a ttyUSB
    // port it typically passes the port folder and the interface "1-2:1.0" and finds idVendor in
    // "1-2".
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
    // A port without a USB device above it, such as a built-in UART, keeps an empty name that does
    // not count as unreadable.
    if (usb.empty()) return port;
    std::string name;
    for (const char* field : {"product", "manufacturer", "serial"}) {
        const std::string value = ReadSmallFile(fs::path(usb) / field);
        // Missing strings leave no gap: product "P" and serial "S" without a manufacturer give "P,
        // S".
        if (value.empty()) continue;
        if (!name.empty()) name += ", ";
        name += value;
    }
    port.friendlyName = name;
    // True only when the USB device was found and all three strings came back empty.
    port.friendlyNameUnreadable = name.empty();
    return port;
}
