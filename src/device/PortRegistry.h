#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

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
// - $TESVAL_PORTS ("COM5=/dev/pts/7;COM6=/dev/ttyUSB3") replaces everything else;
// - /dev/ttyS<n> with a UART behind it is COM<n+1>;
// - a USB or ACM adapter is known by its /dev/serial/by-id name and gets, the
//   first time it is seen, the lowest free number from 3 upward. The numbers are
//   remembered in a file so an adapter keeps its number when it is plugged in
//   again or the machine restarts.
class PortRegistry : public SerialPortLister {
public:
    // `root` is the folder holding "sys/" and "dev/" ("/" on a real system);
    // `numbersFile` remembers the adapters' numbers.
    PortRegistry(std::string root, std::string numbersFile);
    // `numbersFile` is asked each time, for a folder that may appear later.
    PortRegistry(std::string root, std::function<std::string()> numbersFile);

    // The registry of the real system; remembers its numbers in the settings directory.
    static PortRegistry& Instance();

    // The device path of "COMn", or "" when no such port is known.
    std::string Resolve(const std::string& name);
    std::vector<SerialPortInfo> List() override;

    // n for "COMn" (any letter case), 0 for anything else.
    static int PortNumber(const std::string& name);

private:
    std::vector<SerialPortInfo> Scan();
    std::map<std::string, int> LoadNumbers() const;
    void SaveNumbers(const std::map<std::string, int>& numbers) const;
    // The port of a kernel device with its friendly name.
    SerialPortInfo Port(int number, std::string path, const std::string& kernelName) const;
    std::string Under(const std::string& path) const;

    std::string root_;
    std::function<std::string()> numbersFile_;
    std::mutex mutex_;
};
