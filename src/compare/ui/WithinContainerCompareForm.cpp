#include "compare/ui/WithinContainerCompareForm.h"

#include <QLabel>
#include <QLineEdit>

#include "base/ui/QtText.h"
#include "config/TextCtrl.h"

TWithinContainerCompareForm::TWithinContainerCompareForm(WindowContext& context,
                                                         std::vector<ComparedTestIds> entries,
                                                         CompareTestType type, CIxoBDataManager& data)
    : TCompareForm(context, type, data), entries_(std::move(entries)) {
    setObjectName("WithinContainerCompareForm");
    setWindowTitle(ToQString(TextCtrl::Instance().GetText("WithinContainerCompareForm", "Caption")));
    // Its rows belong to many persons: there is no one name to show.
    whoEdit_->hide();
    StatisticsLabel("NameLabel")->hide();
}

ComparisonLoad TWithinContainerCompareForm::LoadTests() { return LoadContainerComparison(model_, data_, entries_); }

QString TWithinContainerCompareForm::SubjectText() const {
    return ToQString(TextCtrl::Instance().GetText("WithinContainerCompareForm", "_TestContainer"));
}

report::Report TWithinContainerCompareForm::BuildReport() {
    return comparison_report::BuildContainerCompare(model_, SelectedRow() - 1, ReportPicture());
}
