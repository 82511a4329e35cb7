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
// - a USB or ACM adapter is known by its first /dev/serial/by-id name (its
//   kernel name "tty:ttyUSB0" without one) and takes its number from the
//   machine's port list (MachinePortList), which every program of the family
//   shares, so that all of them give a port the same name.
class PortRegistry : public SerialPortLister {
public:
    // `root` is the folder holding "sys/" and "dev/" ("/" on a real system);
    // `portList` is the machine's port list, `seed` the program's own older one.
    PortRegistry(std::string root, std::string portList, std::string seed = {});
    // The files are asked each time, for a folder that may appear later.
    PortRegistry(std::string root, std::function<std::string()> portList,
                 std::function<std::string()> seed = {});

    // The registry of the real system: the machine's port list in the common
    // documents, started from "SerialPorts.txt" of the settings directory.
    static PortRegistry& Instance();

    // The device path of "COMn", or "" when no such port is known.
    std::string Resolve(const std::string& name);
    std::vector<SerialPortInfo> List() override;

    // n for "COMn" (any letter case), 0 for anything else.
    static int PortNumber(const std::string& name);

private:
    std::vector<SerialPortInfo> Scan();
    // The port of a kernel device with its friendly name.
    SerialPortInfo Port(int number, std::string path, const std::string& kernelName) const;
    std::string Under(const std::string& path) const;

    std::string root_;
    std::function<std::string()> portList_;
    std::function<std::string()> seed_;
    std::mutex mutex_;
};
