#pragma once
// The colours of the fitness classes 0 (no class) to 7 as 0xRRGGBB, for the
// windows (ClassColors) and the printed reports alike.
#include <array>
#include <cstdint>

inline constexpr std::array<std::uint32_t, 8> kClassColorValues = {
    0x800080,  // purple
    0x808080,  // gray
    0x808000,  // olive
    0x008000,  // green
    0x008080,  // teal
    0x0000FF,  // blue
    0x000080,  // navy
    0x000000,  // black
};
