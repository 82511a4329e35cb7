#include "exercise/who_ymca/YmcaAnalyze.h"

#include "data/TestKindRecords.h"
#include "exercise/frame/YmcaResult.h"

YmcaAnalyze::YmcaAnalyze(CIxoYMCA* test, CIxoBDataManager& data)
    : StoredTestAnalyze(*test, TestKindOf<CIxoYMCA>::table, data), test_(test), sex_(SexOf(*test)) {
    Age = AgeAtTest(*test);
    // The stored test holds no first stage; it is fixed by sex.
    test_->SetWorkload1(sex_ == "M" ? 300.0f : 150.0f);
    RunClassified();
}

void YmcaAnalyze::Calculate() {
    const YmcaResult result = CalculateYmcaResult(*test_, Age, sex_);
    MaxWorkload = result.maxWorkload;
    // Without a body weight there is no per-kilogram value and so no result.
    VO2lmin = test_->PersonWeight != 0 ? result.vo2lmin.value_or(-1) : -1;
    VO2mlkgmin = test_->PersonWeight != 0 ? VO2lmin * 1000 / test_->PersonWeight : -1;
    Classify(Age, sex_, VO2mlkgmin);
}

void YmcaAnalyze::ApplyValidityRule() {
    // No value, no class: the window, the report and the clipboard all say "out of table".
    if (VO2lmin < 0) {
        VO2lmin = 0;
        VO2mlkgmin = 0;
        ClassNumber = 0;
    }
}
