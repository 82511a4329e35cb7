#include "compare/ui/OnePersonCompareForm.h"

#include "base/ui/QtText.h"
#include "compare/ui/CompareChart.h"
#include "config/TextCtrl.h"
#include "data/IxoPerson.h"

TOnePersonCompareForm::TOnePersonCompareForm(WindowContext& context, int personId, CompareTestType type,
                                             CIxoBDataManager& data)
    : TCompareForm(context, type, data), personId_(personId) {
    setObjectName("OnePersonCompareForm");
    setWindowTitle(ToQString(TextCtrl::Instance().GetText("OnePersonCompareForm", "Caption")));
}

ComparisonLoad TOnePersonCompareForm::LoadTests() {
    CIxoPerson* person = data_.FindPersonById(personId_);
    if (!person) return {};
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
    return comparison_report::BuildPersonCompare(model_, ReportPicture());
}
