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
};
