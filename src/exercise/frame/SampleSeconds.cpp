#include "exercise/frame/SampleSeconds.h"

#include <algorithm>
#include <cstdlib>

SampleSeconds::SampleSeconds(const std::vector<TestParams::TestData>& newestFirst,
                             const std::vector<int>& tagSeconds) {
    seconds_.reserve(newestFirst.size());
    for (auto sample = newestFirst.rbegin(); sample != newestFirst.rend(); ++sample)
        seconds_.push_back(sample->Second);
    std::vector<int> withoutSample;
    for (const int second : tagSeconds)
        if (std::find(seconds_.begin(), seconds_.end(), second) == seconds_.end()) withoutSample.push_back(second);
    std::sort(withoutSample.begin(), withoutSample.end());
    withoutSample.erase(std::unique(withoutSample.begin(), withoutSample.end()), withoutSample.end());
    stops_.reserve(seconds_.size() + withoutSample.size());
    auto tag = withoutSample.begin();
    for (const int second : seconds_) {
        for (; tag != withoutSample.end() && *tag < second; ++tag) stops_.push_back(*tag);
        stops_.push_back(second);
    }
    stops_.insert(stops_.end(), tag, withoutSample.end());
}

int SampleSeconds::Smallest() const {
    return stops_.empty() ? 0 : *std::min_element(stops_.begin(), stops_.end());
}

int SampleSeconds::Largest() const {
    return stops_.empty() ? 0 : *std::max_element(stops_.begin(), stops_.end());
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

bool SampleSeconds::Reaches(int second) const { return PlaceOf(second).has_value(); }

std::optional<size_t> SampleSeconds::PlaceOf(int second) const {
    const auto found = std::find(stops_.rbegin(), stops_.rend(), second);
    if (found == stops_.rend()) return std::nullopt;
    return static_cast<size_t>(stops_.rend() - found) - 1;
}

std::optional<int> SampleSeconds::Nearest(int second) const {
    std::optional<int> nearest;
    for (const int candidate : stops_) {
        const long long distance = std::llabs(static_cast<long long>(candidate) - second);
        const long long best = nearest ? std::llabs(static_cast<long long>(*nearest) - second) : distance + 1;
        if (distance < best || (distance == best && candidate < *nearest)) nearest = candidate;
    }
    return nearest;
}

std::optional<int> SampleSeconds::Step(int second, int steps) const {
    const auto from = Nearest(second);
    if (!from) return std::nullopt;
    const long long place = static_cast<long long>(*PlaceOf(*from)) + steps;
    const long long last = static_cast<long long>(stops_.size()) - 1;
    return stops_[static_cast<size_t>(std::clamp(place, 0LL, last))];
}

void SampleSeconds::DropTagSecond(int second) {
    if (RowOf(second)) return;
    stops_.erase(std::remove(stops_.begin(), stops_.end(), second), stops_.end());
}
