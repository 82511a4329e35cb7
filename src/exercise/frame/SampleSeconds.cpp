#include "exercise/frame/SampleSeconds.h"

#include <algorithm>
#include <cstdlib>

SampleSeconds::SampleSeconds(const std::vector<TestParams::TestData>& newestFirst) {
    seconds_.reserve(newestFirst.size());
    for (auto sample = newestFirst.rbegin(); sample != newestFirst.rend(); ++sample)
        seconds_.push_back(sample->Second);
}

int SampleSeconds::Smallest() const {
    return seconds_.empty() ? 0 : *std::min_element(seconds_.begin(), seconds_.end());
}

int SampleSeconds::Largest() const {
    return seconds_.empty() ? 0 : *std::max_element(seconds_.begin(), seconds_.end());
}

std::optional<int> SampleSeconds::RowOf(int second) const {
    // Of two samples of one second, the newer one's row, as the grid shows its tag there.
    const auto found = std::find(seconds_.rbegin(), seconds_.rend(), second);
    if (found == seconds_.rend()) return std::nullopt;
    return static_cast<int>(seconds_.rend() - found) - 1;
}

std::optional<int> SampleSeconds::SecondOf(int row) const {
    if (row < 0 || row >= static_cast<int>(seconds_.size())) return std::nullopt;
    return seconds_[static_cast<size_t>(row)];
}

std::optional<int> SampleSeconds::Nearest(int second) const {
    std::optional<int> nearest;
    for (const int candidate : seconds_) {
        const long long distance = std::llabs(static_cast<long long>(candidate) - second);
        const long long best = nearest ? std::llabs(static_cast<long long>(*nearest) - second) : distance + 1;
        if (distance < best || (distance == best && candidate < *nearest)) nearest = candidate;
    }
    return nearest;
}

std::optional<int> SampleSeconds::Step(int second, int steps) const {
    const auto from = Nearest(second);
    if (!from) return std::nullopt;
    const long long row = static_cast<long long>(*RowOf(*from)) + steps;
    const long long last = static_cast<long long>(seconds_.size()) - 1;
    return seconds_[static_cast<size_t>(std::clamp(row, 0LL, last))];
}
