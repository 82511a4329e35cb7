#pragma once
// The seconds the tag editor walks: those of a stored test's samples in the
// order of the test-data grid's rows (oldest first), and the seconds of
// stored tags that have no sample, each at its place in time. A test may
// begin after second 0 and skip seconds (a frame lost on the line, a guided
// test's typed minutes), so a row and its second are looked up here, never
// computed from each other; a tag's second without a sample has no row.
#include <optional>
#include <vector>

#include "data/TestParams.h"

class SampleSeconds {
public:
    SampleSeconds() = default;
    // `tagSeconds` are the stored tags' seconds; those without a sample are
    // walked too.
    explicit SampleSeconds(const std::vector<TestParams::TestData>& newestFirst,
                           const std::vector<int>& tagSeconds = {});

    // Nothing to walk: no sample and no tag without one.
    bool Empty() const { return stops_.empty(); }
    // The smallest and largest second walked; 0 when there is none.
    int Smallest() const;
    int Largest() const;

    // The data row (0 for the oldest sample) of the sample taken at `second`;
    // none for a second without a sample.
    std::optional<int> RowOf(int second) const;
    // The second of data row `row`; none outside the samples.
    std::optional<int> SecondOf(int row) const;
    // Whether `second` is walked: a sample's, or a tag's without a sample.
    bool Reaches(int second) const;
    // The walked second nearest to `second`, the earlier of two as near;
    // none when nothing is walked.
    std::optional<int> Nearest(int second) const;
    // The walked second `steps` places after (before, when negative) the one
    // nearest to `second`, held at the first and the last; none when nothing
    // is walked.
    std::optional<int> Step(int second, int steps) const;
    // The tag without a sample at `second` is gone: its second is walked no
    // more. A sample's second stays.
    void DropTagSecond(int second);

private:
    // The place of `second` in stops_: of two samples of one second, the newer one's.
    std::optional<size_t> PlaceOf(int second) const;

    std::vector<int> seconds_;  // of each data row
    // What is walked: the rows' seconds in row order, a tag's second without
    // a sample before the first row of a later second.
    std::vector<int> stops_;
};
