#include "exercise/protocols/RampAnalyze.h"

#include <algorithm>

#include "data/TestKindRecords.h"
#include "device/Flywheel.h"
#include "exercise/frame/WHOCalc.h"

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
    const int p1 = Flywheel::TruncateToInt(t.Power1);
    const int p2 = Flywheel::TruncateToInt(t.Power2);
    const int p3 = Flywheel::TruncateToInt(t.Power3);
    WHOCalc calc;
    calc.SetPerson(Age, t.MaxHeartRate, static_cast<float>(t.PersonWeight));
    calc.SetLevels(t.Rate1, t.Rate2, t.Rate3, p1, p2, p3);
    const float vo2 = calc.Calculate();
    // Equal mean and third heart rates give no line to extrapolate along: the
    // highest workload reached is the best estimate left.
    const bool hasLine = t.Rate3 - (t.Rate1 + t.Rate2) / 2 != 0;
    Wmax = hasLine ? Flywheel::TruncateToInt(calc.GetMaxWorkload()) : p3;

    // A formula without a value is no result: no uptake and no class, where a
    // classified -1 would read "very poor".
    const bool hasResult = vo2 >= 0;
    VO2mlkgmin = hasResult ? vo2 : 0;
    VO2lmin = hasResult ? t.PersonWeight * VO2mlkgmin * 0.001 : 0;
    if (hasResult && t.HasAllStages()) {
        Classify(Age, SexOf(t), VO2mlkgmin);
    } else {
        ClassNumber = 0;
        ClassText = "0";
    }
}
