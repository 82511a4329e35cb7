/*
 * Slides a window along a list by subtracting the values that leave and adding those that enter,
 * and sums the window afresh when it cannot slide. Mean reads only the sum and count the last move
 * left.
 */
#include "anaerobic/analysis/ZorqSlidingMean.h"

#include <algorithm>
#include <cmath>

namespace zorq_analysis {

void SlidingNonZeroMean::MoveTo(size_t first, size_t last) {
    const size_t end = std::min(last + 1, values_.size());
    if (first >= end) {
        first_ = end_ = first;
        sum_ = 0;
        count_ = 0;
        return;
    }
    // With first beyond end_ the loop below would subtract values that were never added.
    if (first < first_ || end < end_ || first > end_) {
        SumAnew(first, end);
        return;
    }
    for (; first_ < first; ++first_) {
        sum_ -= values_[first_];
        count_ -= values_[first_] != 0;
    }
    for (; end_ < end; ++end_) {
        sum_ += values_[end_];
        count_ += values_[end_] != 0;
    }
    // An infinite value leaves a sum that no subtraction mends.
    if (!std::isfinite(sum_)) SumAnew(first, end);
}

void SlidingNonZeroMean::SumAnew(size_t first, size_t end) {
    first_ = first;
    end_ = end;
    sum_ = 0;
    count_ = 0;
    for (size_t i = first; i < end; ++i) {
        sum_ += values_[i];
        count_ += values_[i] != 0;
    }
}

std::optional<double> SlidingNonZeroMean::Mean() const {
    // Zeros are not counted, so a window of zeros alone gives nothing.
    if (count_ == 0) return std::nullopt;
    return static_cast<double>(sum_ / static_cast<long double>(count_));
}

}  // namespace zorq_analysis
