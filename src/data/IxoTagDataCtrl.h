#pragma once
#include <vector>

#include "data/IxoDataCtrl.h"
#include "data/TestTag.h"

// The tags of stored tests. A tag names its test by the test's Created time
// and table name; its changes are never counted.
class OldTableReader;

class CIxoTagDataCtrl : public CaIxoDataCtrl<TestTag> {
public:
    explicit CIxoTagDataCtrl(CaIxoDatabase* db);

    // Stores the tag under the next free ID; on success the record takes it.
    bool Insert(TestTag& tag) override;
    bool Delete(TestTag& tag) override;
    // Tags are never rewritten.
    bool Update(TestTag&) override { return true; }

    // Append (the list is not emptied), ordered by TableName. A test's tags are
    // those with its Created time in every table: the caller filters by table.
    bool LoadTagsOfTest(std::vector<TestTag>& tags, double testCreated);
    bool LoadAllTags(std::vector<TestTag>& tags);
    // Equal TestCreated, TableName, Seconds and Info.
    bool TagExists(const TestTag& tag);
    // Appends every tag of the old table "TagsR30" in `folder`; false when it cannot be read.
    static bool ImportOldTags(OldTableReader& reader, const std::string& folder, std::vector<TestTag>& tags);
};
