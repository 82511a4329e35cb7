#pragma once
// Devices the system refuses to the technician (support/RefusingDeviceOpener.h).
#include <string>

#include "service/ComPortConnection.h"
#include "support/RefusingDeviceOpener.h"

class RefusedServicePorts : public RefusingDeviceOpener<ComPortConnection> {
public:
    using RefusingDeviceOpener::RefusingDeviceOpener;

    // What the tool says of port `portName` on `device`.
    static std::string Refusal(const std::string& portName, const std::string& device) {
        return portName + " (" + device + ") cannot be opened: permission denied";
    }
};
