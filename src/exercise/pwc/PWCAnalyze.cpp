#include "exercise/pwc/PWCAnalyze.h"

#include <optional>

#include "data/TestKindRecords.h"
#include "exercise/frame/PWCCalc.h"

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
    PWCCalc calc;
    calc.SetInputs(TimePeriod, HRLimit, StartWatt, IncreaseWatt, TestRecord->Created, Data);
    const std::optional<double> watts = calc.Calculate();
    if (!watts) return;
    PWC = static_cast<float>(*watts);
    if (HasPWCKg) PWCKg = static_cast<float>(static_cast<double>(PWC) / TestRecord->PersonWeight);
}
