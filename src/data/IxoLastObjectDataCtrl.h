#pragma once
#include <vector>

#include "data/IxoDataCtrl.h"
#include "data/IxoLastObject.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"

// The short lists of what the user worked with last: persons (type 0),
// tests (1) and comparisons (2), at most five entries of each type after an
// addition. Changes to these lists are never reported to other programs.
class CIxoLastObjectDataCtrl : public CaIxoDataCtrl<CIxoLastObject> {
public:
    explicit CIxoLastObjectDataCtrl(CaIxoDatabase* db);

    // Stores the entry under the next free ID, created now; on success the
    // record takes that ID and time.
    bool Insert(CIxoLastObject& entry) override;
    bool Delete(CIxoLastObject& entry) override;
    bool Update(CIxoLastObject&) override { return true; }

    // False, storing nothing, when the person is listed already.
    bool AddPerson(const CIxoPerson& person);
    // `kind` is the test's kind code; the entry holds the test's and its person's IDs.
    bool AddTest(const CIxoBaseTest& test, int kind);
    bool AddComparison(std::vector<int32_t> ids, int compareType);

    // Deletes the entries of the type beyond its five newest.
    bool TrimToNewest(int objectType);
    bool IsPersonListed(const CIxoPerson& person);
    // Appends the entries of the type, newest first.
    bool LoadByType(int objectType, std::vector<CIxoLastObject>& entries);

private:
    bool AddAndTrim(int objectType, int referenceId, std::vector<int32_t> data);
};
