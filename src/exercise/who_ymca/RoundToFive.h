#pragma once
#include <cstdint>

// The nearest multiple of 5 (remainders 3 and 4 go up); a negative value
// moves toward zero: -34 -> -30, -36 -> -35.
constexpr std::int32_t RoundToFive(std::int32_t g) {
    const std::int32_t r = g % 5;
    return r <= 2 ? g - r : g + (5 - r);
}
