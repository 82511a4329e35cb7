#include "exercise/protocols/RampAnalyze.h"

#include <algorithm>

#include "data/TestKindRecords.h"

RampAnalyze::RampAnalyze(const CIxoRamp* test, CIxoBDataManager& data)
    : StoredTestAnalyze(*test, TestKindOf<CIxoRamp>::table, data), Record(test) {
    Age = AgeAtTest(*test);
    // Found by second: the stored order is newest first, but a copy need not be.
    const auto newest = std::max_element(Data.begin(), Data.end(),
                                         [](const auto& a, const auto& b) { return a.Second < b.Second; });
    if (newest != Data.end()) TestLength = static_cast<float>(newest->Second) / 60.0f;
    RunClassified();
}

void RampAnalyze::Calculate() {
    const CIxoRamp& t = *Record;
    const IncrementalResult result = CalculateIncrementalResult(t, Age);
    Wmax = result.wmax;
    Gap = result.gap;
    LeftOutStage = StageLeftOut(result);
    Lacking = result.lacking;
    VO2mlkgmin = result.vo2mlkgmin.value_or(0);
    VO2lmin = result.vo2mlkgmin ? t.PersonWeight * VO2mlkgmin * 0.001 : 0;
    // Three equal workloads are a test done as asked: the three-level formula
    // gives -1 there, and the class is that of its value. Any other test
    // without a value has class 0, where a classified -1 would read "very
    // poor", and so has a value of two stages.
    std::optional<double> classified = result.vo2mlkgmin;
    if (result.gap == IncrementalGap::WorkloadNotRising) classified = -1;
    if (classified && HasClassifiableStages(result)) {
        Classify(Age, SexOf(t), *classified);
    } else {
        ClassNumber = 0;
        ClassText = "0";
    }
}
