#pragma once
// Turns stored tests into comparison rows: every test is calculated anew by
// the function its kind's analysis window uses, from the weight stored with it
// and the age of its person on the test's day, so a test gets a row exactly
// when its analysis has a value; one without is counted under the reason its
// analysis gives (ComparisonModel::LeftOut). Loading reads the data manager's cache once;
// the rows are copies, so a later reload of the cache leaves them as they are.
#include <string>
#include <vector>

#include "compare/ComparisonModel.h"
#include "data/TestKind.h"

class CIxoBDataManager;
class CIxoBaseTest;
class CIxoGroup;
class CIxoPerson;

// The kind of stored test a comparison type compares.
TestKind ComparedKind(CompareTestType type);
bool IsCompareTestType(int code);

// A container entry by IDs, resolved through the data manager when loading.
struct ComparedTestIds {
    TestKind kind = TestKind::Astrand;
    int personId = -1;
    int testId = -1;
};

// What a load made. Another program's lock that stopped one of its reads left
// out what that read would have given: a load so stopped without rows is no
// load without tests.
struct ComparisonLoad {
    bool rows = false;  // at least one
    bool lockStopped = false;
    explicit operator bool() const { return rows; }
};

// dataFolder holds the nomogram files (by default the program folder).
ComparisonLoad LoadPersonComparison(ComparisonModel& model, CIxoBDataManager& data, CIxoPerson& person,
                                    const std::string& dataFolder = {});
// The members in the order of the group's list, each with its own name, sex and age.
ComparisonLoad LoadGroupComparison(ComparisonModel& model, CIxoBDataManager& data, CIxoGroup& group,
                                   const std::string& dataFolder = {});
// Entries of other kinds, and entries whose test is gone, are skipped; an entry
// given twice makes two rows.
ComparisonLoad LoadContainerComparison(ComparisonModel& model, CIxoBDataManager& data,
                                       const std::vector<ComparedTestIds>& entries,
                                       const std::string& dataFolder = {});
