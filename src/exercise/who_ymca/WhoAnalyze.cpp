#include "exercise/who_ymca/WhoAnalyze.h"

#include "data/TestKindRecords.h"
#include "device/Flywheel.h"
#include "exercise/frame/WHOCalc.h"

WhoAnalyze::WhoAnalyze(const CIxoWHO* test, CIxoBDataManager& data)
    : StoredTestAnalyze(*test, TestKindOf<CIxoWHO>::table, data), test_(test), sex_(SexOf(*test)) {
    Age = AgeAtTest(*test);
    RunClassified();
}

void WhoAnalyze::Calculate() {
    // A level with no heart rate was never completed: the line would run to it.
    const bool completed = test_->Rate1 > 0 && test_->Rate2 > 0 && test_->Rate3 > 0;
    if (completed) {
        WHOCalc calc;
        calc.SetPerson(Age, test_->MaxHeartRate, static_cast<float>(test_->PersonWeight));
        calc.SetLevels(test_->Rate1, test_->Rate2, test_->Rate3, Flywheel::TruncateToInt(test_->Power1),
                       Flywheel::TruncateToInt(test_->Power2), Flywheel::TruncateToInt(test_->Power3));
        VO2mlkgmin = calc.Calculate();
        MaxWorkload = Flywheel::TruncateToInt(calc.GetMaxWorkload());
    } else {
        VO2mlkgmin = -1;
        MaxWorkload = 0;
    }
    VO2lmin = test_->PersonWeight * VO2mlkgmin * 0.001;
    Classify(Age, sex_, VO2mlkgmin);
}

void WhoAnalyze::ApplyValidityRule() {
    if (VO2mlkgmin < 0) {
        VO2lmin = 0;
        VO2mlkgmin = 0;
    }
}
