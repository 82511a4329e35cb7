#pragma once
#include <map>
#include <string>

#include "service/MachinePortList.h"

// The tool names serial ports "COMn" as its users know them. This map turns
// such a name into a device path:
// - $TESVAL_PORTS ("COM5=/dev/pts/7;COM6=/dev/ttyUSB3") replaces everything else;
// - /dev/ttyS<n> with a UART behind it is COM<n+1>;
// - a USB or ACM adapter, known by its first /dev/serial/by-id name (its kernel
//   name "tty:ttyUSB0" without one), has the number the machine's port list
//   gives it (MachinePortList), the number the main program uses as well.
class PortNames {
public:
    // `root` holds "sys/" and "dev/" ("/" on a real system); `portList` is the machine's port list.
    explicit PortNames(std::string root = "/", std::string portList = MachinePortList::MachineFile());

    // The device path of `name`, or "" when it is not "COM" + a number >= 1 or no such port exists.
    std::string Resolve(const std::string& name) const;
    std::map<int, std::string> Scan() const;

    // n of "COMn" (n >= 1), 0 for anything else.
    static int Number(const std::string& name);

private:
    std::string root_;
    std::string portList_;
};
