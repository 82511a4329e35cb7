/*
 * Stands in for the system's serial ports: List() returns a copy of a public vector, which a test
 * may change between calls.
 */
#pragma once
#include <vector>

#include "device/PortRegistry.h"

// A fixed list of present ports.
class FakePortLister : public SerialPortLister {
public:
    explicit FakePortLister(std::vector<SerialPortInfo> ports = {}) : ports(std::move(ports)) {}
    std::vector<SerialPortInfo> List() override { return ports; }
    std::vector<SerialPortInfo> ports;
};

inline SerialPortInfo NamedPort(const std::string& name, const std::string& friendlyName, bool unreadable = false) {
    SerialPortInfo port;
    // Derived from the name, so a caller cannot pass a number that contradicts it.
    port.number = PortRegistry::PortNumber(name);
    port.name = name;
    port.friendlyName = friendlyName;
    port.friendlyNameUnreadable = unreadable;
    return port;
}
