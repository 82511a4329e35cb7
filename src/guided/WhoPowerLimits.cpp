/*
 * Turns one sex's binary table of power ranges into three ranges for a person. Load passes the
 * file's bytes to Parse, and an object from either holds a full table. AgeGroup and WeightClass
 * give the two indices that For takes.
 */
#include "guided/WhoPowerLimits.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

// Going through unsigned char keeps a byte of 0x80 or more from spreading its sign into the high
// byte: F6 FF gives -10.
int LowWordAt(std::string_view bytes, std::size_t offset) {
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset + i]));
    };
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(byte(0) | (byte(1) << 8)));
}

}  // namespace

int WhoPowerLimits::AgeGroup(int age) { return age <= 35 ? 0 : age <= 54 ? 1 : 2; }

int WhoPowerLimits::WeightClass(bool man, int weightKg) {
    const auto& bounds = man ? kMenBoundsKg : kWomenBoundsKg;
    // A man of 72 kg passes 55 to 70 and stops at 75, class 4.
    for (std::size_t c = 0; c < kClasses; ++c)
        if (bounds[c] >= weightKg) return static_cast<int>(c);
    return static_cast<int>(kClasses) - 1;
}

std::optional<WhoPowerLimits> WhoPowerLimits::Parse(std::string_view bytes) {
    // LowWordAt checks no bounds, so this test keeps its reads inside the data.
    if (bytes.size() != kFileSize) return std::nullopt;
    WhoPowerLimits limits;
    for (std::size_t i = 0; i < limits.ranges_.size(); ++i)
        limits.ranges_[i] = {LowWordAt(bytes, 8 * i), LowWordAt(bytes, 8 * i + 4)};
    return limits;
}

std::optional<WhoPowerLimits> WhoPowerLimits::Load(const std::string& folder, bool man) {
    std::ifstream in(std::filesystem::path(folder) / FileName(man), std::ios::binary);
    if (!in) return std::nullopt;
    // One byte more than a good file holds tells a longer file from a good one.
    std::string bytes(kFileSize + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return Parse(bytes);
}

WhoPowerLimits::Levels WhoPowerLimits::For(int weightClass, int ageGroup) const {
    Levels levels{};
    // Class 4, age group 1 starts at range 4 * 9 + 3 = 39; at() throws past the table's end.
    for (std::size_t level = 0; level < 3; ++level)
        levels[level] = ranges_.at(static_cast<std::size_t>(weightClass) * kRows +
                                   static_cast<std::size_t>(3 * ageGroup) + level);
    return levels;
}
