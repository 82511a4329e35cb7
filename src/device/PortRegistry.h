#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "device/MachinePortList.h"
#include "device/PortNotices.h"

// The program, its settings and its windows name serial ports "COM" + number.
// This registry is the one place that turns such a name into a device path.
struct SerialPortInfo {
    int number = 0;            // n of "COMn"
    std::string name;          // "COMn"
    std::string path;          // the device to open
    std::string friendlyName;  // model, vendor and serial number; empty when unknown
    // The port belongs to a device that should have a name (a USB adapter),
    // but none of its strings could be read.
    bool friendlyNameUnreadable = false;
};

// The ports present now, in number order. An interface so that the port
// searches can be tested with a fixed list.
class SerialPortLister {
public:
    virtual ~SerialPortLister() = default;
    virtual std::vector<SerialPortInfo> List() = 0;
};

// Numbering:
// - $TESVAL_PORTS ("COM5=/dev/pts/7;COM6=/dev/ttyUSB3"; blanks around names and
//   paths and the letter case of "COM" do not matter), when set, replaces
//   everything else, also when it names no port; an entry that names no port
//   COM1..COM255, or a path that does not exist, is left out of the list and
//   written to the console log once;
// - /dev/ttyS<n> with a UART behind it is COM<n+1>;
// - a USB or ACM adapter is known by its first /dev/serial/by-id name (its
//   kernel name "tty:ttyUSB0" without one) and takes its number from the
//   machine's port list (MachinePortList), which every program of the family
//   shares, so that all of them give a port the same name. Where that list
//   cannot be kept, the adapters it holds still have its numbers, and the
//   program's own list keeps numbers for the others, for this user alone; the
//   first time it keeps one the user is told why, naming the port.
// - Two adapters with one USB vendor, product and serial number share one
//   by-id name; once udev is done with one that lacks it, the user is told
//   that their numbers cannot be told apart.
// - While udev is still naming an adapter (it has a serial number but no by-id
//   link yet, or udev keeps no data of its device yet), the adapter has no
//   number, so that it is not numbered under its kernel name first; after
//   kUdevWait it is numbered as it is. Without udev (no /run/udev) nothing waits.
//   The wait belongs to the plugged-in device, not to its kernel name, which
//   the next adapter may take while udev is still busy.
class PortRegistry : public SerialPortLister {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kUdevWait{3};

    // `root` is the folder holding "sys/", "dev/" and "run/" ("/" on a real
    // system); `portList` is the machine's port list, `ownList` the program's
    // own one (its older list, and its list where the machine's cannot be used).
    PortRegistry(std::string root, std::string portList, std::string ownList = {});
    // The files are asked each time, for a folder that may appear later.
    PortRegistry(std::string root, std::function<std::string()> portList,
                 std::function<std::string()> ownList = {});

    // The registry of the real system: the machine's port list in the common
    // documents, started from "SerialPorts.txt" of the settings directory.
    static PortRegistry& Instance();

    // The device path of "COMn", or "" when no such port is known.
    std::string Resolve(const std::string& name);
    std::vector<SerialPortInfo> List() override;

    // n for "COMn" (any letter case), 0 for anything else.
    static int PortNumber(const std::string& name);

    // What the scans found to tell the user: a port list that cannot be used or
    // read, an adapter whose number changed, a port the user may not open.
    PortNotices& Notices() { return notices_; }
    // Where the time of the wait for udev comes from (tests drive it).
    void SetClock(std::function<Clock::time_point()> clock);

private:
    struct NumberedAdapter {
        std::string kernelName;
        int number = 0;
        bool linked = false;  // it has a /dev/serial/by-id name
    };

    std::vector<SerialPortInfo> Scan();
    // The numbers of `ids` from the machine's list, and from the own list where it cannot be kept.
    std::map<std::string, int> NumberAdapters(const std::vector<std::string>& ids,
                                              const std::set<int>& uarts);
    // Tells why the own list took the adapters `added`, naming their ports.
    void SayNumbersKeptForThisUser(const MachinePortList::Numbering& machine, const std::string& machineList,
                                   const std::vector<std::string>& added,
                                   const std::map<std::string, int>& numbers);
    // Names each adapter whose number in the own list differs from the machine's, once.
    void NameChangedNumbers(const std::string& machineList, const std::string& ownList);
    // What tells the adapter on `kernelName` from any other that had that name
    // before it: its device in sysfs and the number of its USB device on the bus.
    std::string PluggedDevice(const std::string& kernelName) const;
    // Whether udev is done with the adapter `device` on `kernelName`, or no longer waited for.
    bool Settled(const std::string& kernelName, const std::string& device, bool hasById,
                 Clock::time_point now);
    // Names adapters of one USB vendor, product and serial number, once udev is
    // done with one that has lost their shared by-id name to another.
    void NameAdaptersAlike(const std::vector<NumberedAdapter>& adapters);
    // Whether udev keeps its record of the adapter's device, or does not run at all.
    bool UdevDone(const std::string& kernelName) const;
    // Writes a line about $TESVAL_PORTS to the console log, once in the registry's life.
    void LogEnvironmentEntry(const std::string& line);
    // The USB device above a kernel device (the folder with idVendor); empty when there is none.
    std::string UsbDevice(const std::string& kernelName) const;
    // The port of a kernel device with its friendly name.
    SerialPortInfo Port(int number, std::string path, const std::string& kernelName) const;
    std::string Under(const std::string& path) const;

    std::string root_;
    std::function<std::string()> portList_;
    std::function<std::string()> ownList_;
    std::function<Clock::time_point()> clock_ = [] { return Clock::now(); };
    // Adapters waited for, by PluggedDevice, since their first scan.
    std::map<std::string, Clock::time_point> unsettledSince_;
    std::set<std::string> loggedEntries_;
    PortNotices notices_;
    std::mutex mutex_;
};
