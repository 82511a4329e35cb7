#pragma once
// Layout of the two nomogram files: 53 rows of heart rates by 9 workload
// columns of uncorrected VO2max in l/min, little-endian float32, row-major.
#include <cstddef>

namespace NomogramLayout {

inline constexpr char kMenFile[] = "menAstrand.bin";
inline constexpr char kWomenFile[] = "womenAstrand.bin";

inline constexpr int kFirstHeartRate = 118;
inline constexpr int kLastHeartRate = 170;
inline constexpr int kRows = kLastHeartRate - kFirstHeartRate + 1;
inline constexpr int kColumns = 9;
inline constexpr int kValueCount = kRows * kColumns;
inline constexpr std::size_t kFileBytes = kValueCount * 4;

// Workload of a column in kpm/min: men 300 to 1500, women 300 to 900.
constexpr int ColumnWorkload(bool men, int column) { return 300 + column * (men ? 150 : 75); }

constexpr int Index(int heartRate, int column) { return kColumns * (heartRate - kFirstHeartRate) + column; }

}  // namespace NomogramLayout
