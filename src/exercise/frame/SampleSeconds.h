#pragma once
// The seconds of a stored test's samples in the order of the test-data grid's
// rows (oldest first), which the tag editor walks. A test may begin after
// second 0 and skip seconds (a frame lost on the line, a guided test's typed
// minutes), so a row and its second are looked up here, never computed from
// each other.
#include <optional>
#include <vector>

#include "data/TestParams.h"

class SampleSeconds {
public:
    SampleSeconds() = default;
    explicit SampleSeconds(const std::vector<TestParams::TestData>& newestFirst);

    bool Empty() const { return seconds_.empty(); }
    // The smallest and largest second of a sample; 0 without samples.
    int Smallest() const;
    int Largest() const;

    // The data row (0 for the oldest sample) of the sample taken at `second`;
    // none for a second without a sample.
    std::optional<int> RowOf(int second) const;
    // The second of data row `row`; none outside the samples.
    std::optional<int> SecondOf(int row) const;
    // The second of the sample nearest to `second`, the earlier of two as
    // near; none without samples.
    std::optional<int> Nearest(int second) const;
    // The second of the sample `steps` rows after (before, when negative) the
    // sample nearest to `second`, held at the oldest and the newest sample;
    // none without samples.
    std::optional<int> Step(int second, int steps) const;

private:
    std::vector<int> seconds_;  // of each data row
};
