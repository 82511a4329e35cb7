#pragma once
// Turns stored tests into comparison rows: every test is calculated anew with
// the test frame's calculators, from the weight stored with it and the age of
// its person on the test's day. A test its calculator cannot calculate gets no
// row. Loading reads the data manager's cache once; the rows are copies, so a
// later reload of the cache leaves them as they are.
#include <string>
#include <vector>

#include "compare/ComparisonModel.h"
#include "data/TestKind.h"

class CIxoBDataManager;
class CIxoBaseTest;
class CIxoGroup;
class CIxoPerson;

// How an Incremental result of -1 (no line through the levels) is recognised:
// the one-person comparison truncates the value first, the others do not.
enum class IncrementalLeaveOut { Truncated, Exact };

// True when the calculator's value says that the test cannot be calculated.
bool CannotCalculate(CompareTestType type, double value, IncrementalLeaveOut rule);

// The kind of stored test a comparison type compares.
TestKind ComparedKind(CompareTestType type);
bool IsCompareTestType(int code);

// A container entry by IDs, resolved through the data manager when loading.
struct ComparedTestIds {
    TestKind kind = TestKind::Astrand;
    int personId = -1;
    int testId = -1;
};

// Each answers whether at least one row was made. dataFolder holds the
// nomogram files (by default the program folder).
bool LoadPersonComparison(ComparisonModel& model, CIxoBDataManager& data, CIxoPerson& person,
                          const std::string& dataFolder = {});
// The members in the order of the group's list, each with its own name, sex and age.
bool LoadGroupComparison(ComparisonModel& model, CIxoBDataManager& data, CIxoGroup& group,
                         const std::string& dataFolder = {});
// Entries of other kinds, and entries whose test is gone, are skipped; an entry
// given twice makes two rows.
bool LoadContainerComparison(ComparisonModel& model, CIxoBDataManager& data,
                             const std::vector<ComparedTestIds>& entries, const std::string& dataFolder = {});
