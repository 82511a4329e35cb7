#pragma once
// The group comparison window without the one thing it writes, the last-used
// list entry: the benchmarks' database files are shared by every benchmark on
// the machine (the large one is filled once and kept) and must stay as they were.
#include "compare/ui/WithinGroupCompareForm.h"

namespace bench {

class UnrecordedGroupCompareForm : public TWithinGroupCompareForm {
public:
    using TWithinGroupCompareForm::TWithinGroupCompareForm;

protected:
    void OnOpened() override {}
};

}  // namespace bench
