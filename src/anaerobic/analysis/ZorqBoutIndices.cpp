/*
 * Reduces a list of bout values, or a peak and a minimum, to a percentage, testing the divisor for
 * zero before dividing.
 */
#include "anaerobic/analysis/ZorqBoutIndices.h"

#include <cmath>

namespace zorq_indices {
namespace {

// Turns the NaN or infinity left by an overflowing sum or a non-finite input into 0.
float FiniteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

}  // namespace

// For works of 100, 90 and 80 the sum is 270 against 3 x 100, which gives 10 %.
float Decrement(const std::vector<float>& values) {
    if (values.empty()) return 0;
    float sum = 0;
    for (float v : values) sum += v;
    const float denominator = values.front() * static_cast<float>(values.size());
    if (denominator == 0) return 0;
    return FiniteOrZero((1.0f - sum / denominator) * 100.0f);
}

float FatigueIndex(const std::vector<float>& values) {
    if (values.empty()) return 0;
    float smallest = values.front();
    float largest = values.front();
    for (float v : values) {
        if (!(v > smallest)) smallest = v;
        if (!(v < largest)) largest = v;
    }
    if (largest == 0) return 0;
    return FiniteOrZero((largest - smallest) / largest * 100.0f);
}

float DropPercent(float peak, float minimum) {
    if (peak == 0) return 0;
    return FiniteOrZero((peak - minimum) / peak * 100.0f);
}

}  // namespace zorq_indices
