#pragma once
// The WHO test's proposed power ranges: two files beside the program
// ("whomenpar.bin", "whowomenpar.bin"), 864 bytes each, no header. For weight
// class c (0..11) and row r = 3 × age group + level − 1 (0..8), the lower and
// upper limit in watts lie at 72 c + 8 r as two little-endian 32-bit
// integers, of which only the low 16 bits count, as a signed value.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class WhoPowerLimits {
public:
    struct Range {
        int low = 0, high = 0;
        friend bool operator==(const Range&, const Range&) = default;
    };
    using Levels = std::array<Range, 3>;

    static constexpr std::size_t kClasses = 12;
    static constexpr std::size_t kRows = 9;
    static constexpr std::size_t kFileSize = kClasses * kRows * 8;
    // Upper bound of each weight class, kg.
    static constexpr std::array<int, kClasses> kMenBoundsKg{55, 60, 65, 70,  75,  80,
                                                            85, 90, 95, 100, 110, 120};
    static constexpr std::array<int, kClasses> kWomenBoundsKg{45, 50, 55, 60, 65, 70,
                                                              75, 80, 85, 90, 95, 100};

    static const char* FileName(bool man) { return man ? "whomenpar.bin" : "whowomenpar.bin"; }
    // Up to 35: 0, 36 to 54: 1, from 55: 2.
    static int AgeGroup(int age);
    // The first class whose upper bound is at least the weight; above them all, 11.
    static int WeightClass(bool man, int weightKg);

    // Refuses anything but exactly kFileSize bytes.
    static std::optional<WhoPowerLimits> Parse(std::string_view bytes);
    // The file in `folder`; nullopt when it is missing, unreadable or not kFileSize bytes.
    static std::optional<WhoPowerLimits> Load(const std::string& folder, bool man);

    Levels For(int weightClass, int ageGroup) const;

private:
    std::array<Range, kClasses * kRows> ranges_{};
};
