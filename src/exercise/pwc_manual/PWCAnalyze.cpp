#include "exercise/pwc_manual/PWCAnalyze.h"

#include "data/TestKindRecords.h"

#include <algorithm>

PWCAnalyze::PWCAnalyze(const CIxoPWC* test, CIxoBDataManager& data)
    : StoredTestAnalyze(*test, TestKindOf<CIxoPWC>::table, data),
      TimePeriod(test->TimePeriod),
      TestRecord(test),
      StartWatt(test->StartWatt),
      IncreaseWatt(test->IncreaseWatt),
      HRLimit(test->HRLimit) {
    RunUnclassified();
}

int PWCAnalyze::ProtocolWorkload(int second) const {
    if (TimePeriod == 0) return StartWatt;
    return StartWatt + second / TimePeriod * IncreaseWatt;
}

void PWCAnalyze::Calculate() {
    PWC = 0;
    PWCKg = 0;
    HasPWCKg = TestRecord->PersonWeight > 0;
    if (Data.empty() || TimePeriod == 0) return;
    const TestParams::TestData& b = Data.front();
    const int t = b.Second;
    auto a = std::find_if(Data.begin(), Data.end(),
                          [&](const TestParams::TestData& s) { return s.Second == t - TimePeriod; });
    const TestParams::TestData& sampleA = a != Data.end() ? *a : Data.back();
    if (sampleA.Second == b.Second) return;
    // Heart rates are signed: a stage above the target, or a falling rate,
    // must extrapolate, not wrap around.
    const int hrA = sampleA.HeartRate;
    const int hrB = b.HeartRate;
    if (hrB == hrA) return;
    const int w0 = (t / TimePeriod - 2) * IncreaseWatt + StartWatt;
    PWC = static_cast<float>(static_cast<double>(IncreaseWatt) * (HRLimit - hrA) / (hrB - hrA) + w0);
    if (HasPWCKg) PWCKg = static_cast<float>(static_cast<double>(PWC) / TestRecord->PersonWeight);
}
