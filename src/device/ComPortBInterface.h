#pragma once
#include "device/BikeInterface.h"
#include "device/ComPortConnection.h"

// The anaerobic ergometer on the configured port at 9600 baud. Its packets are
// binary, so the line is raw: no byte is changed on the way.
class ComPortBInterface : public BikeInterface {
public:
    // Tells the user once when the port cannot be opened; the object then
    // stays without a port and every read gives the blank at once.
    ComPortBInterface();
    ~ComPortBInterface() override;

    std::uint8_t ReadByte() override;
    // Drops unread input, then writes the single byte CR.
    bool DropLoad() override;
    // No port, or the last read or write ended on a port error.
    bool LinkFailed() const override;

private:
    ComPortConnection connection_;
};
