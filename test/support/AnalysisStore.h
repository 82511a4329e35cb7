#pragma once
// A stored test's tags and signals as an analysis window reads and writes
// them, for the analysis windows' tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/IxoBDataManager.h"
#include "data/TestSignal.h"
#include "data/TestTag.h"

namespace analysis_store {

inline void StoreTag(CIxoBDataManager& data, double created, const std::string& table, int second,
                     const std::string& info) {
    TestTag tag{0, created, table, second, info};
    ASSERT_GT(data.AddTag(tag), 0);
}

inline void StoreSignal(CIxoBDataManager& data, double created, const std::string& table, const std::string& name,
                        std::vector<double> values) {
    TestSignal signal;
    signal.TestCreated = created;
    signal.TableName = table;
    signal.SignalName = name;
    signal.Data = std::move(values);
    ASSERT_TRUE(data.AddSignal(signal));
}

// The stored tags, with their IDs.
inline std::vector<TestTag> Tags(CIxoBDataManager& data, double created, const std::string& table) {
    std::vector<TestTag> tags;
    EXPECT_TRUE(data.GetTestTags(tags, created, table));
    return tags;
}

// "<second>:<text>" of each stored tag.
inline std::vector<std::string> StoredTags(CIxoBDataManager& data, double created, const std::string& table) {
    const std::vector<TestTag> tags = Tags(data, created, table);
    std::vector<std::string> texts;
    for (const TestTag& tag : tags) texts.push_back(std::to_string(tag.Seconds) + ":" + tag.Info);
    return texts;
}

}  // namespace analysis_store
