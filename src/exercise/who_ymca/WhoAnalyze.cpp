#include "exercise/who_ymca/WhoAnalyze.h"

#include "data/TestKindRecords.h"
#include "exercise/frame/WhoResult.h"

WhoAnalyze::WhoAnalyze(const CIxoWHO* test, CIxoBDataManager& data)
    : StoredTestAnalyze(*test, TestKindOf<CIxoWHO>::table, data), test_(test), sex_(SexOf(*test)) {
    Age = AgeAtTest(*test);
    RunClassified();
}

void WhoAnalyze::Calculate() {
    const WhoResult result = CalculateWhoResult(*test_, Age);
    MaxWorkload = result.maxWorkload;
    NoValueReason = result.gap;
    VO2mlkgmin = result.vo2mlkgmin.value_or(-1);
    VO2lmin = test_->PersonWeight * VO2mlkgmin * 0.001;
    Classify(Age, sex_, VO2mlkgmin);
}

void WhoAnalyze::ApplyValidityRule() {
    // No value, no class: the window, the report and the clipboard show dashes and say why.
    if (VO2mlkgmin < 0) {
        VO2lmin = 0;
        VO2mlkgmin = 0;
        ClassNumber = 0;
    }
}
