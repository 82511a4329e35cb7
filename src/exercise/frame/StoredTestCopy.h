#pragma once
// An analysis window works on its own copy of a stored test: the data
// manager's cache is replaced by every reload, and the cached record holds no
// samples.
#include <optional>

#include "data/IxoBDataManager.h"

// The stored test `testId` of `personId` with its samples read into the copy,
// or none when the test is gone.
template <class Record>
std::optional<Record> CopyStoredTest(CIxoBDataManager& data, TestKind kind, int personId, int testId,
                                     bool (CIxoBDataManager::*loadSamples)(Record&)) {
    const auto* stored = static_cast<const Record*>(data.FindTest(kind, personId, testId));
    if (!stored) return std::nullopt;
    Record test = *stored;
    if (test.Data.empty()) (data.*loadSamples)(test);
    return test;
}
