#pragma once
// Puts the rows a bout comparison kept in the order they are numbered, shown,
// printed and exported. Called once per run, only when rows are left.
#include <vector>

struct BoutComparisonData;

class CompDataSortMechanism {
public:
    virtual ~CompDataSortMechanism() = default;
    virtual void Sort(std::vector<BoutComparisonData>& rows) = 0;
};
