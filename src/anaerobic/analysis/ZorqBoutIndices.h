#pragma once
// The fatigue indices of a repeated-sprint test, from the bouts' works or peak
// powers in bout order. Single precision throughout, as the indices have
// always been computed; each is 0 when it cannot be formed (no bouts, a zero
// reference). The decrements compare with the first bout, not the best one.
#include <vector>

namespace zorq_indices {

// (1 - sum / (first x n)) x 100.
float Decrement(const std::vector<float>& values);
// (largest - smallest) / largest x 100.
float FatigueIndex(const std::vector<float>& values);
// (peak - minimum) / peak x 100.
float DropPercent(float peak, float minimum);

}  // namespace zorq_indices
