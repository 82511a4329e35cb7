/*
 * Recomputes the PWC result of a stored test from its samples and settings, and keeps the reason
 * when a value is missing.
 */
#include "exercise/pwc/PWCAnalyze.h"

#include <optional>

#include "data/TestKindRecords.h"

PWCAnalyze::PWCAnalyze(const CIxoPWC* test, CIxoBDataManager& data)
    : StoredTestAnalyze(*test, TestKindOf<CIxoPWC>::table, data),
      TimePeriod(test->TimePeriod),
      TestRecord(test),
      StartWatt(test->StartWatt),
      IncreaseWatt(test->IncreaseWatt),
      HRLimit(test->HRLimit) {
    RunUnclassified();
}

int PWCAnalyze::ProtocolWorkload(int second) const { return static_cast<int>(calc_.WorkloadAt(second)); }

void PWCAnalyze::Calculate() {
    // Reset first, so a repeated calculation without a result does not leave old values behind.
    PWC = 0;
    PWCKg = 0;
    calc_.SetInputs(TimePeriod, HRLimit, StartWatt, IncreaseWatt, TestRecord->Created, Data);
    const std::optional<double> watts = calc_.Calculate();
    HasPWC = watts.has_value();
    HasPWCKg = HasPWC && TestRecord->PersonWeight > 0;
    NoValueReason = calc_.Gap();
    if (!watts) return;
    PWC = static_cast<float>(*watts);
    if (HasPWCKg)
        PWCKg = static_cast<float>(static_cast<double>(PWC) / TestRecord->PersonWeight);
    else
        NoValueReason = ResultGap::NoBodyWeight;
}
