#include "compare/ui/WithinGroupCompareForm.h"

#include <QAction>
#include <QMenu>

#include "base/ui/GuardedSlot.h"
#include "base/ui/ModalRunner.h"
#include "base/ui/QtText.h"
#include "compare/ui/CompareReportPrintOptionsForm.h"
#include "config/TextCtrl.h"
#include "data/IxoGroup.h"

TWithinGroupCompareForm::TWithinGroupCompareForm(WindowContext& context, int groupId, CompareTestType type,
                                                 CIxoBDataManager& data)
    : TCompareForm(context, type, data), groupId_(groupId) {
    setObjectName("WithinGroupCompareForm");
    setWindowTitle(ToQString(TextCtrl::Instance().GetText("WithinGroupCompareForm", "Caption")));
    QAction* best = GridPopupMenu()->addAction("Select only persons' best results");
    best->setObjectName("BestItem");
    QAction* worst = GridPopupMenu()->addAction("Select only persons' worst results");
    worst->setObjectName("WorstItem");
    connect(best, &QAction::triggered, this, Guarded([this] { BestItemClick(); }));
    connect(worst, &QAction::triggered, this, Guarded([this] { WorstItemClick(); }));
}

ComparisonLoad TWithinGroupCompareForm::LoadTests() {
    CIxoGroup* group = data_.FindGroupById(groupId_);
    if (!group) return {};
    groupName_ = group->Name;
    return LoadGroupComparison(model_, data_, *group);
}

void TWithinGroupCompareForm::OnOpened() {
    data_.AddLastUsedComparison({groupId_, 1}, static_cast<int>(model_.Type()));
}

QString TWithinGroupCompareForm::SubjectText() const {
    return ToQString(TextCtrl::Instance().GetText("WithinGroupCompareForm", "_Group"));
}
QString TWithinGroupCompareForm::WhoText() const { return ToQString(groupName_); }

void TWithinGroupCompareForm::BestItemClick() {
    if (model_.KeepBestPerPerson()) RefreshComparison();
}

void TWithinGroupCompareForm::WorstItemClick() {
    if (model_.KeepWorstPerPerson()) RefreshComparison();
}

void TWithinGroupCompareForm::PrintComparison() {
    if (model_.RowCount() == 0) return;
    TCompareReportPrintOptionsForm options(nullptr, &showNames_);
    if (RunModal(options) == QDialog::Rejected) return;
    if (!RowsAgree()) return;
    ShowReport(BuildReport());
}

report::Report TWithinGroupCompareForm::BuildReport() {
    return comparison_report::BuildGroupCompare(model_, SelectedRow() - 1, showNames_, groupName_,
                                                ReportPicture());
}
