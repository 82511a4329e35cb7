#pragma once
// Devices the system refuses to this user, as it refuses a user outside the
// serial-port group. Tests run as root, where file modes refuse nothing, so for
// the helper's lifetime `Connection`'s device opener (either program's
// ComPortConnection) fails with EACCES for these devices and opens every other one.
#include <fcntl.h>

#include <cerrno>
#include <set>
#include <string>
#include <utility>

template <class Connection>
class RefusingDeviceOpener {
public:
    explicit RefusingDeviceOpener(std::set<std::string> devices) {
        Devices() = std::move(devices);
        previous_ = Connection::SetDeviceOpener(&OpenUnlessRefused);
    }
    ~RefusingDeviceOpener() {
        Connection::SetDeviceOpener(previous_);
        Devices().clear();
    }
    RefusingDeviceOpener(const RefusingDeviceOpener&) = delete;
    RefusingDeviceOpener& operator=(const RefusingDeviceOpener&) = delete;

private:
    static std::set<std::string>& Devices() {
        static std::set<std::string> devices;
        return devices;
    }
    static int OpenUnlessRefused(const char* path, int flags) {
        if (Devices().count(path)) return errno = EACCES, -1;
        return ::open(path, flags);
    }

    typename Connection::DeviceOpener previous_ = nullptr;
};
