#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "service/MachinePortList.h"

// The tool names serial ports "COMn" as its users know them. This map turns
// such a name into a device path:
// - $TESVAL_PORTS ("COM5=/dev/pts/7;COM6=/dev/ttyUSB3"; blanks around names and
//   paths and the letter case of "COM" do not matter), when set, replaces
//   everything else, also when it names no port, as in the main program; an
//   entry that names no port COM1..COM255, or a path that does not exist, is
//   written to stderr once in the run;
// - /dev/ttyS<n> with a UART behind it is COM<n+1>;
// - a USB or ACM adapter, known by its first /dev/serial/by-id name (its kernel
//   name "tty:ttyUSB0" without one), has the number the machine's port list
//   gives it (MachinePortList), the number the main program uses as well. A
//   list that cannot be read is said with its reason (PortNotices).
// - Two adapters of one USB vendor, product and serial number share one by-id
//   name; once udev is done with one that lacks it, the tool says once in the
//   run that their numbers cannot be told apart.
// - While udev is still naming an adapter (it has a serial number but no by-id
//   link yet, or udev keeps no data of its device yet) it has no number, so that
//   it is not numbered under its kernel name first; after kUdevWait it is
//   numbered as it is. Without udev (no /run/udev) nothing waits. The wait is
//   remembered for the whole program, since every look-up makes a map of its
//   own, and belongs to the plugged-in device, not to its kernel name, which the
//   next adapter may take while udev is still busy.
class PortNames {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kUdevWait{3};

    // `root` holds "sys/", "dev/" and "run/" ("/" on a real system); `portList`
    // is the machine's port list; `clock` times the wait for udev (tests drive it).
    explicit PortNames(std::string root = "/", std::string portList = MachinePortList::MachineFile(),
                       std::function<Clock::time_point()> clock = {});

    // The device path of `name`, or "" when it is not "COM" + a number >= 1 or no such port exists.
    std::string Resolve(const std::string& name) const;
    std::map<int, std::string> Scan() const;

    // n of "COMn" (n >= 1), 0 for anything else.
    static int Number(const std::string& name);

private:
    // Whether udev is done with the adapter `device` on `kernelName`, or no longer waited for.
    bool Settled(const std::string& kernelName, const std::string& device, bool hasById) const;
    // Whether udev keeps its record of the adapter's device, or does not run at all.
    bool UdevDone(const std::string& kernelName) const;
    // Names adapters (kernel name, number) of one USB vendor, product and serial
    // number, once udev is done with one of `withoutLink`, which lost their shared by-id name.
    void NameAdaptersAlike(const std::vector<std::pair<std::string, int>>& adapters,
                           const std::set<std::string>& withoutLink) const;

    std::string root_;
    std::string portList_;
    std::function<Clock::time_point()> clock_;
};
