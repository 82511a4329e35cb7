#pragma once
// The three comparisons: one person's tests, a group's and the container's.
// Each keeps IDs and copies of what it compares, so a reload of the data
// manager's cache leaves an open comparison as it is.
#include <string>
#include <vector>

#include "compare/ComparisonLoader.h"
#include "compare/ui/CompareForm.h"
#include "data/IxoBDataManager.h"

class QAction;

class TOnePersonCompareForm : public TCompareForm {
    Q_OBJECT
public:
    TOnePersonCompareForm(WindowContext& context, int personId, CompareTestType type,
                          CIxoBDataManager& data = *GetDataManager());
    report::Report BuildReport() override;

protected:
    bool LoadTests() override;
    void OnOpened() override;
    QString SubjectText() const override;
    QString WhoText() const override;
    void DrawChart() override;

private:
    int personId_;
    std::string personName_;
};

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
    bool LoadTests() override;
    void OnOpened() override;
    QString SubjectText() const override;
    QString WhoText() const override;

private:
    int groupId_;
    std::string groupName_;
    bool showNames_ = true;
};

class TWithinContainerCompareForm : public TCompareForm {
    Q_OBJECT
public:
    TWithinContainerCompareForm(WindowContext& context, std::vector<ComparedTestIds> entries, CompareTestType type,
                                CIxoBDataManager& data = *GetDataManager());
    report::Report BuildReport() override;

protected:
    bool LoadTests() override;
    QString SubjectText() const override;

private:
    std::vector<ComparedTestIds> entries_;
};

// Entries of the window factory: open the comparison the context names
// (compareType; test.personId, groupId or tests) beside the main window.
// QDialog::Accepted when it opened.
int ShowPersonComparison(WindowContext& context);
int ShowGroupComparison(WindowContext& context);
int ShowContainerComparison(WindowContext& context);
