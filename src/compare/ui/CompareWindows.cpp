#include "compare/ui/CompareWindows.h"

#include <QDialog>
#include <utility>
#include <vector>

#include "compare/ui/OnePersonCompareForm.h"
#include "compare/ui/WithinContainerCompareForm.h"
#include "compare/ui/WithinGroupCompareForm.h"

namespace {

template <class Form, class... Args>
int OpenComparisonWindow(WindowContext& context, Args&&... args) {
    if (!IsCompareTestType(context.compareType)) return QDialog::Rejected;
    auto* form =
        new Form(context, std::forward<Args>(args)..., static_cast<CompareTestType>(context.compareType));
    if (!form->Open(context.endWaitCursor)) return QDialog::Rejected;
    form->show();
    return QDialog::Accepted;
}

}  // namespace

int ShowPersonComparison(WindowContext& context) {
    return OpenComparisonWindow<TOnePersonCompareForm>(context, context.test.personId);
}

int ShowGroupComparison(WindowContext& context) {
    return OpenComparisonWindow<TWithinGroupCompareForm>(context, context.groupId);
}

int ShowContainerComparison(WindowContext& context) {
    std::vector<ComparedTestIds> entries;
    for (const TestIds& ids : context.tests)
        if (IsTestKind(ids.kind))
            entries.push_back({static_cast<TestKind>(ids.kind), ids.personId, ids.testId});
    return OpenComparisonWindow<TWithinContainerCompareForm>(context, std::move(entries));
}
