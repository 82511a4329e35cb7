#pragma once
#include <chrono>
#include <cstdint>

namespace ergosim {

// How the simulated sprint ergometer streams (profile "sprint").
struct SprintOptions {
    // Magnets on the flywheel: pulses per flywheel revolution.
    int magnets = 1;
    // The reading of its 57600 Hz clock when the stream begins.
    std::uint32_t clockStart = 0;
    // From a received CR (the brake load drops) to the start event.
    std::chrono::milliseconds startDelay{50};
};

}  // namespace ergosim
