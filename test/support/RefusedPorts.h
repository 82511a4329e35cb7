#pragma once
// Ports the system refuses to this user (support/RefusingDeviceOpener.h), by
// their names, resolved when the helper is made.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/ComPortConnection.h"
#include "device/PortRegistry.h"
#include "support/RefusingDeviceOpener.h"

class RefusedPorts {
public:
    explicit RefusedPorts(std::vector<std::string> portNames)
        : names_(std::move(portNames)), opener_(Devices(names_)) {}
    ~RefusedPorts() {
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
    static std::set<std::string> Devices(const std::vector<std::string>& names) {
        std::set<std::string> devices;
        for (const std::string& name : names) devices.insert(PortRegistry::Instance().Resolve(name));
        return devices;
    }

    std::vector<std::string> names_;
    RefusingDeviceOpener<ComPortConnection> opener_;
};
