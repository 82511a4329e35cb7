#include "browser/DataReference.h"

#include <algorithm>

#include "data/IxoBDataManager.h"

CDataReference::CDataReference(TestKind kind, CIxoBaseTest* test)
    : Kind(kind), Test(test), PersonID(test && test->Person ? test->Person->ID : -1), TestID(test ? test->ID : -1) {}

void TestContainer::Add(TestKind kind, CIxoBaseTest* test) {
    entries_.push_back(std::make_shared<CDataReference>(kind, test));
}

void TestContainer::Resolve(CIxoBDataManager& data) {
    // Every entry is updated in place, also one that is dropped: a comparison
    // window holding it must not read the discarded record either.
    for (const Entry& entry : entries_) entry->Test = data.FindTest(entry->Kind, entry->PersonID, entry->TestID);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e->Test; }),
                   entries_.end());
}

void TestContainer::Remove(TestKind kind, const CIxoBaseTest* test) {
    std::erase_if(entries_, [&](const Entry& e) { return e->Kind == kind && e->Test == test; });
}
