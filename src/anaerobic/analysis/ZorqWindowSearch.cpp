/*
 * Finds the last midpoint at or before a time. The constructor checks the order once: an unsorted
 * list is scanned whole, a sorted one bisected or stepped through from the caller's position.
 */
#include "anaerobic/analysis/ZorqWindowSearch.h"

#include <algorithm>

namespace zorq_analysis {

size_t FindLastIndexAtOrBefore(double x, const std::vector<double>& values) {
    // Starting at 0 keeps negative values out.
    double best = 0;
    size_t index = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] >= best && values[i] <= x) {
            best = values[i];
            index = i;
        }
    }
    return index;
}

MidpointSearch::MidpointSearch(const std::vector<double>& values)
    : values_(values), sorted_(std::is_sorted(values.begin(), values.end())) {}

size_t MidpointSearch::LastAtOrBefore(double x) const {
    size_t after = 0;
    return LastAtOrBefore(x, after);
}

size_t MidpointSearch::LastAtOrBefore(double x, size_t& after) const {
    if (!sorted_) return FindLastIndexAtOrBefore(x, values_);
    // In a non-decreasing list the last value not above x is the greatest one
    // there and the last of its equals.
    const size_t n = values_.size();
    // A kept position holds only while the value before it is not above x. In 1, 2, 3 with after =
    // 3, x = 1.5 bisects anew: after 1, index 0.
    if (after > n || (after > 0 && values_[after - 1] > x)) after = 0;
    if (after == 0) {
        after = static_cast<size_t>(std::upper_bound(values_.begin(), values_.end(), x) - values_.begin());
    } else {
        while (after < n && values_[after] <= x) ++after;
    }
    if (after == 0) return 0;
    const size_t index = after - 1;
    return values_[index] >= 0 && values_[index] <= x ? index : 0;
}

}  // namespace zorq_analysis
