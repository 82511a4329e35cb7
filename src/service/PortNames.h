#pragma once
#include <map>
#include <string>

// The tool names serial ports "COMn" as its users know them. This map turns
// such a name into a device path:
// - $TESVAL_PORTS ("COM5=/dev/pts/7;COM6=/dev/ttyUSB3") replaces everything else;
// - /dev/ttyS<n> with a UART behind it is COM<n+1>;
// - USB and ACM adapters, in the sorted order of their /dev/serial/by-id names,
//   take the free numbers from COM3 upward.
// The tool writes no files, so an adapter's number follows what is plugged in.
class PortNames {
public:
    // `root` holds "sys/" and "dev/" ("/" on a real system).
    explicit PortNames(std::string root = "/");

    // The device path of `name`, or "" when it is not "COM" + a number >= 1 or no such port exists.
    std::string Resolve(const std::string& name) const;
    std::map<int, std::string> Scan() const;

    // n of "COMn" (n >= 1), 0 for anything else.
    static int Number(const std::string& name);

private:
    std::string root_;
};
