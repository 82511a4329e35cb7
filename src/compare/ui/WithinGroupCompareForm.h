#pragma once
// A group's tests compared. It keeps the group's ID and copies of what it
// compares, so a reload of the data manager's cache leaves it as it is.
#include <string>
#include <vector>

#include "compare/ComparisonLoader.h"
#include "compare/ui/CompareForm.h"
#include "data/IxoBDataManager.h"

class TWithinGroupCompareForm : public TCompareForm {
    Q_OBJECT
public:
    TWithinGroupCompareForm(WindowContext& context, int groupId, CompareTestType type,
                            CIxoBDataManager& data = *GetDataManager());
    // Asks for the print options first; Cancel prints nothing.
    void PrintComparison() override;
    report::Report BuildReport() override;

    void BestItemClick();
    void WorstItemClick();
    bool ShowNames() const { return showNames_; }

protected:
    ComparisonLoad LoadTests() override;
    void OnOpened() override;
    QString SubjectText() const override;
    QString WhoText() const override;

private:
    int groupId_;
    std::string groupName_;
    bool showNames_ = true;
};
