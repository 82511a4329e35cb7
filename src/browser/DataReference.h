#pragma once
// The browser's test container: references to tests the data manager holds
// in its per-person caches, in the order they were added, duplicates allowed.
// An entry is shared with the comparison windows opened on the container, so
// emptying the container never frees what such a window still reads.
#include <memory>
#include <vector>

#include "data/TestKind.h"

class CIxoBaseTest;
class CIxoBDataManager;

class CDataReference {
public:
    CDataReference(TestKind kind, CIxoBaseTest* test);

    TestKind Kind;
    // Into the current load of the data manager; null once the test is gone.
    CIxoBaseTest* Test;
    // What finds the test again after the data manager reloaded.
    int PersonID;
    int TestID;
};

class TestContainer {
public:
    using Entry = std::shared_ptr<CDataReference>;

    void Add(TestKind kind, CIxoBaseTest* test);
    void Clear() { entries_.clear(); }
    // Drops every entry of that test.
    void Remove(TestKind kind, const CIxoBaseTest* test);
    const std::vector<Entry>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }

    // After a reload: points every entry at the test of the new load, and
    // drops the entries whose test is no longer stored.
    void Resolve(CIxoBDataManager& data);

private:
    std::vector<Entry> entries_;
};
