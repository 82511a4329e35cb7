#pragma once
// The tests of the browser's container compared, by their IDs, from copies
// that a reload of the data manager's cache leaves as they are.
#include <string>
#include <vector>

#include "compare/ComparisonLoader.h"
#include "compare/ui/CompareForm.h"
#include "data/IxoBDataManager.h"

class TWithinContainerCompareForm : public TCompareForm {
    Q_OBJECT
public:
    TWithinContainerCompareForm(WindowContext& context, std::vector<ComparedTestIds> entries,
                                CompareTestType type, CIxoBDataManager& data = *GetDataManager());
    report::Report BuildReport() override;

protected:
    ComparisonLoad LoadTests() override;
    QString SubjectText() const override;

private:
    std::vector<ComparedTestIds> entries_;
};
