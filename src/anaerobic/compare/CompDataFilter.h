#pragma once
// Decides whether a row stays in a bout comparison. The comparison owns its
// filters; a row stays only when every filter passes it.
struct BoutComparisonData;

class CompDataFilter {
public:
    virtual ~CompDataFilter() = default;
    virtual bool Passes(const BoutComparisonData& row) const = 0;
};
