#pragma once
// One person's tests compared. It keeps the person's ID and copies of what it
// compares, so a reload of the data manager's cache leaves it as it is.
#include <string>
#include <vector>

#include "compare/ComparisonLoader.h"
#include "compare/ui/CompareForm.h"
#include "data/IxoBDataManager.h"

class TOnePersonCompareForm : public TCompareForm {
    Q_OBJECT
public:
    TOnePersonCompareForm(WindowContext& context, int personId, CompareTestType type,
                          CIxoBDataManager& data = *GetDataManager());
    report::Report BuildReport() override;

protected:
    ComparisonLoad LoadTests() override;
    void OnOpened() override;
    QString SubjectText() const override;
    QString WhoText() const override;
    void DrawChart() override;

private:
    int personId_;
    std::string personName_;
};
