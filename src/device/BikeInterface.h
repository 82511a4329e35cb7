#pragma once
#include <cstdint>

// The anaerobic run's byte link to its ergometer.
class BikeInterface {
public:
    virtual ~BikeInterface() = default;
    // The next byte; a byte that starts no packet when nothing came in time.
    virtual std::uint8_t ReadByte() = 0;
    // Sends the command that drops the brake load; true when it went out.
    virtual bool DropLoad() = 0;
    // The link is gone (no port, or the last read ended on a port error
    // rather than on silence): reads return at once, so a reader should rest.
    virtual bool LinkFailed() const { return false; }
};
