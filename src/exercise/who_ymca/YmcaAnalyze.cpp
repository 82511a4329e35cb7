#include "exercise/who_ymca/YmcaAnalyze.h"

#include "data/TestKindRecords.h"
#include "exercise/frame/YMCACalc.h"
#include "exercise/frame/YmcaResult.h"

YmcaAnalyze::YmcaAnalyze(CIxoYMCA* test, CIxoBDataManager& data)
    : StoredTestAnalyze(*test, TestKindOf<CIxoYMCA>::table, data), test_(test), sex_(SexOf(*test)) {
    Age = AgeAtTest(*test);
    // The stored test holds no first stage; it is fixed by sex.
    test_->SetWorkload1(YMCACalc::FirstStageWorkload(sex_));
    RunClassified();
}

void YmcaAnalyze::Calculate() {
    const YmcaResult result = CalculateYmcaResult(*test_, Age, sex_);
    MaxWorkload = result.maxWorkload;
    NoValueReason = result.gap;
    VO2lmin = result.vo2lmin.value_or(-1);
    // The table gives l/min whatever the weight; only the value per kilogram,
    // and the class taken from it, need the body weight.
    const bool weighed = test_->PersonWeight > 0;
    VO2mlkgmin = VO2lmin > 0 && weighed ? VO2lmin * 1000 / test_->PersonWeight : -1;
    if (VO2lmin > 0 && !weighed) NoValueReason = ResultGap::NoBodyWeight;
    Classify(Age, sex_, VO2mlkgmin);
}

void YmcaAnalyze::ApplyValidityRule() {
    // No value, no class: the window, the report and the clipboard show dashes and say why.
    if (VO2lmin < 0) VO2lmin = 0;
    if (VO2mlkgmin < 0) {
        VO2mlkgmin = 0;
        ClassNumber = 0;
    }
}
