#pragma once
// Finding the edges of a time window in the list of pulse midpoints.
#include <cstddef>
#include <vector>

namespace zorq_analysis {

// The index of the greatest value in [0, x], the last of equal ones; 0 when no
// value lies there. Scans the whole list, so it serves lists in any order.
size_t FindLastIndexAtOrBefore(double x, const std::vector<double>& values);

// The same search over one list, many times. A bout of 999 s at six magnets has
// some 74 000 midpoints and two searches per pulse: a non-decreasing list
// (every formatted log gives one) is searched by bisection, any other scanned.
class MidpointSearch {
public:
    // Keeps a reference: the list must outlive the search and stay unchanged.
    explicit MidpointSearch(const std::vector<double>& values);
    size_t LastAtOrBefore(double x) const;
    // The same, stepping on from where the last search through `after` ended
    // (0 before the first): a window edge that moves on by a few pulses costs
    // those pulses. `after` is the position after the last value at or before
    // x; an x below the last one is searched anew.
    size_t LastAtOrBefore(double x, size_t& after) const;

private:
    const std::vector<double>& values_;
    bool sorted_;
};

}  // namespace zorq_analysis
