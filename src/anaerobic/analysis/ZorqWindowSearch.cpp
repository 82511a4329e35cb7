#include "anaerobic/analysis/ZorqWindowSearch.h"

#include <algorithm>

namespace zorq_analysis {

size_t FindLastIndexAtOrBefore(double x, const std::vector<double>& values) {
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
    if (!sorted_) return FindLastIndexAtOrBefore(x, values_);
    // In a non-decreasing list the last value not above x is the greatest one
    // there and the last of its equals.
    const auto after = std::upper_bound(values_.begin(), values_.end(), x);
    if (after == values_.begin()) return 0;
    const size_t index = static_cast<size_t>(after - values_.begin()) - 1;
    return values_[index] >= 0 && values_[index] <= x ? index : 0;
}

}  // namespace zorq_analysis
