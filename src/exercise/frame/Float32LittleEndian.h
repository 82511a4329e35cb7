#pragma once
// IEEE-754 single precision in little-endian byte order, as the nomogram files
// hold it, whatever the byte order of the machine.
#include <bit>
#include <cstdint>
#include <string>

inline float ReadFloat32LE(const unsigned char* bytes) {
    const std::uint32_t bits = std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) |
                               (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24);
    return std::bit_cast<float>(bits);
}

inline void AppendFloat32LE(std::string& out, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
}
