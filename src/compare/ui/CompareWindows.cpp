#include "compare/ui/CompareWindows.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QLabel>

#include "base/DateTime.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/ModalRunner.h"
#include "base/ui/QtText.h"
#include "compare/ComparisonReports.h"
#include "compare/ui/CompareChart.h"
#include "compare/ui/CompareReportPrintOptionsForm.h"
#include "config/TextCtrl.h"
#include "data/IxoGroup.h"
#include "data/IxoPerson.h"

namespace {

comparison_report::Picture PictureOf(std::vector<std::uint8_t> png) {
    return {std::move(png), DateTime::Now()};
}

template <class Form, class... Args>
int ShowComparison(WindowContext& context, Args&&... args) {
    if (!IsCompareTestType(context.compareType)) return QDialog::Rejected;
    auto* form = new Form(context, std::forward<Args>(args)..., static_cast<CompareTestType>(context.compareType));
    if (!form->Open()) return QDialog::Rejected;
    form->show();
    return QDialog::Accepted;
}

}  // namespace

// ---- one person ----

TOnePersonCompareForm::TOnePersonCompareForm(WindowContext& context, int personId, CompareTestType type,
                                             CIxoBDataManager& data)
    : TCompareForm(context, type, data), personId_(personId) {
    setObjectName("OnePersonCompareForm");
    setWindowTitle(ToQString(TextCtrl::Instance().GetText("OnePersonCompareForm", "Caption")));
}

bool TOnePersonCompareForm::LoadTests() {
    CIxoPerson* person = data_.FindPersonById(personId_);
    if (!person) return false;
    personName_ = person->FirstName + " " + person->LastName;
    return LoadPersonComparison(model_, data_, *person);
}

void TOnePersonCompareForm::OnOpened() {
    data_.AddLastUsedComparison({personId_, 0}, static_cast<int>(model_.Type()));
}

QString TOnePersonCompareForm::SubjectText() const {
    return ToQString(TextCtrl::Instance().GetText("OnePersonCompareForm", "_Person"));
}
QString TOnePersonCompareForm::WhoText() const { return ToQString(personName_); }

void TOnePersonCompareForm::DrawChart() {
    TCompareForm::DrawChart();
    // Only this comparison is one person's: the class ranges of their age and sex explain the colours.
    Chart()->SetLegendRanges(comparison_view::LegendRanges(model_));
}

report::Report TOnePersonCompareForm::BuildReport() {
    return comparison_report::BuildPersonCompare(model_, PictureOf(ChartPicture()));
}

// ---- group ----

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

bool TWithinGroupCompareForm::LoadTests() {
    CIxoGroup* group = data_.FindGroupById(groupId_);
    if (!group) return false;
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
                                                PictureOf(ChartPicture()));
}

// ---- container ----

TWithinContainerCompareForm::TWithinContainerCompareForm(WindowContext& context, std::vector<ComparedTestIds> entries,
                                                         CompareTestType type, CIxoBDataManager& data)
    : TCompareForm(context, type, data), entries_(std::move(entries)) {
    setObjectName("WithinContainerCompareForm");
    setWindowTitle(ToQString(TextCtrl::Instance().GetText("WithinContainerCompareForm", "Caption")));
    // Its rows belong to many persons: there is no one name to show.
    whoEdit_->hide();
    StatisticsLabel("NameLabel")->hide();
}

bool TWithinContainerCompareForm::LoadTests() { return LoadContainerComparison(model_, data_, entries_); }

QString TWithinContainerCompareForm::SubjectText() const {
    return ToQString(TextCtrl::Instance().GetText("WithinContainerCompareForm", "_TestContainer"));
}

report::Report TWithinContainerCompareForm::BuildReport() {
    return comparison_report::BuildContainerCompare(model_, SelectedRow() - 1, PictureOf(ChartPicture()));
}

// ---- factory entries ----

int ShowPersonComparison(WindowContext& context) {
    return ShowComparison<TOnePersonCompareForm>(context, context.test.personId);
}

int ShowGroupComparison(WindowContext& context) {
    return ShowComparison<TWithinGroupCompareForm>(context, context.groupId);
}

int ShowContainerComparison(WindowContext& context) {
    std::vector<ComparedTestIds> entries;
    for (const TestIds& ids : context.tests)
        if (IsTestKind(ids.kind)) entries.push_back({static_cast<TestKind>(ids.kind), ids.personId, ids.testId});
    return ShowComparison<TWithinContainerCompareForm>(context, std::move(entries));
}
