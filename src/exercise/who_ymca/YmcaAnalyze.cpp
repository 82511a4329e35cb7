#include "exercise/who_ymca/YmcaAnalyze.h"

#include "data/TestKindRecords.h"
#include "device/Flywheel.h"
#include "exercise/frame/YMCACalc.h"

namespace {

// Above the table's highest value: not a result.
constexpr double kHighestValid = 5.1;  // l/min

}  // namespace

YmcaAnalyze::YmcaAnalyze(CIxoYMCA* test, CIxoBDataManager& data)
    : StoredTestAnalyze(*test, TestKindOf<CIxoYMCA>::table, data), test_(test), sex_(SexOf(*test)) {
    Age = AgeAtTest(*test);
    // The stored test holds no first stage; it is fixed by sex.
    test_->SetWorkload1(sex_ == "M" ? 300.0f : 150.0f);
    RunClassified();
}

void YmcaAnalyze::Calculate() {
    // A stage with no heart rate was never completed: the line would run to it.
    const bool completed = test_->Passed3 ? test_->Rate2 > 0 && test_->Rate3 > 0
                                          : test_->Rate1 > 0 && test_->Rate2 > 0;
    if (completed) {
        YMCACalc calc;
        calc.SetPerson(Age, sex_, test_->MaxHeartRate);
        calc.SetStages(test_->Rate1, test_->Rate2, test_->Rate3, test_->Workload2, test_->Workload3,
                       test_->Passed3);
        VO2lmin = calc.Calculate();
        MaxWorkload = Flywheel::TruncateToInt(calc.GetMaxWorkload());
    } else {
        VO2lmin = -1;
        MaxWorkload = 0;
    }
    // Without a body weight there is no per-kilogram value and so no result.
    if (test_->PersonWeight == 0) VO2lmin = -1;
    VO2mlkgmin = test_->PersonWeight != 0 ? VO2lmin * 1000 / test_->PersonWeight : -1;
    Classify(Age, sex_, VO2mlkgmin);
}

void YmcaAnalyze::ApplyValidityRule() {
    if (VO2lmin > kHighestValid || VO2lmin < 0) {
        VO2lmin = 0;
        VO2mlkgmin = 0;
    }
}
