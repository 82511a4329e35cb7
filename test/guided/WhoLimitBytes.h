#pragma once
// Power-limit file contents for the WHO tests: each (class, row) pair from a rule.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "guided/WhoPowerLimits.h"

inline void AppendLimitWord(std::string& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

inline std::string WhoLimitBytes(
    const std::function<std::pair<std::uint32_t, std::uint32_t>(int, int)>& rule) {
    std::string bytes;
    for (int c = 0; c < static_cast<int>(WhoPowerLimits::kClasses); ++c)
        for (int r = 0; r < static_cast<int>(WhoPowerLimits::kRows); ++r) {
            const auto [low, high] = rule(c, r);
            AppendLimitWord(bytes, low);
            AppendLimitWord(bytes, high);
        }
    return bytes;
}

// Low limit 1000 + 10 c + r, high limit 2000 + 10 c + r: every pair tells where it was read.
inline std::string TracingLimitBytes() {
    return WhoLimitBytes([](int c, int r) {
        return std::pair<std::uint32_t, std::uint32_t>(1000 + 10 * c + r, 2000 + 10 * c + r);
    });
}
