#pragma once
// Ports the system refuses to this user, as it refuses a user outside the
// serial-port group. Tests run as root, where file modes refuse nothing, so for
// the helper's lifetime the program's device opener fails with EACCES for the
// ports' devices (resolved when the helper is made) and opens every other one.
#include <fcntl.h>
#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "device/ComPortConnection.h"
#include "device/PortRegistry.h"

class RefusedPorts {
public:
    explicit RefusedPorts(std::vector<std::string> portNames) : names_(std::move(portNames)) {
        for (const std::string& name : names_) Devices().insert(PortRegistry::Instance().Resolve(name));
        previous_ = ComPortConnection::SetDeviceOpener(&OpenUnlessRefused);
    }
    ~RefusedPorts() {
        ComPortConnection::SetDeviceOpener(previous_);
        Devices().clear();
        // No later test is to find these refusals among its notices, nor miss one of its own of the same
        // text.
        PortNotices& notices = PortRegistry::Instance().Notices();
        for (const std::string& name : names_) notices.SetRefusal(name, "");
        notices.Take();
    }
    RefusedPorts(const RefusedPorts&) = delete;
    RefusedPorts& operator=(const RefusedPorts&) = delete;

    // What the program says of the refused port, in English.
    static std::string Refusal(const std::string& portName) {
        return portName + " (" + PortRegistry::Instance().Resolve(portName) +
               ") cannot be opened: permission denied";
    }

private:
    static std::set<std::string>& Devices() {
        static std::set<std::string> devices;
        return devices;
    }
    static int OpenUnlessRefused(const char* path, int flags) {
        if (Devices().count(path)) return errno = EACCES, -1;
        return ::open(path, flags);
    }

    std::vector<std::string> names_;
    ComPortConnection::DeviceOpener previous_ = nullptr;
};
