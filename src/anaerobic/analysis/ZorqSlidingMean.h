#pragma once
// The mean of the non-zero values of a window that slides along a list, kept
// as a running sum and count: a window moving on by a few positions costs
// those positions, not its whole length.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zorq_analysis {

class SlidingNonZeroMean {
public:
    // Keeps a reference: the list must outlive the mean and stay unchanged.
    explicit SlidingNonZeroMean(const std::vector<double>& values) : values_(values) {}

    // The window becomes positions first to last; positions beyond the list
    // count as absent. A window that moves back, or jumps past its old end,
    // is summed anew.
    void MoveTo(size_t first, size_t last);
    // Nothing when no value in the window counts.
    std::optional<double> Mean() const;

private:
    void SumAnew(size_t first, size_t end);

    const std::vector<double>& values_;
    size_t first_ = 0, end_ = 0;  // the window is [first_, end_)
    // Extended precision: a window's values of like size sum there without
    // rounding, so equal windows keep equal means (a steady bout's peak is its
    // last window, as it always was) and nothing is left behind as values leave.
    long double sum_ = 0;
    int64_t count_ = 0;
};

}  // namespace zorq_analysis
