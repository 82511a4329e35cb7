#pragma once
// What the analysis windows of a stored manual test show: copies of the
// samples, workloads and Borg ratings, the test's tags and signals, the test
// length and the final heart rate. A manual test has no fitness formula.
#include <cstdint>
#include <optional>

#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"
#include "exercise/frame/StoredTestAnalyze.h"

class ManualAnalyze : public StoredTestAnalyze {
public:
    // Copies what it needs; `record` may go once the constructor returns.
    // Its samples are newest first, as the manual test is stored.
    explicit ManualAnalyze(const CIxoManual& record, CIxoBDataManager& data = *GetDataManager());

    // The last heart rate read within the test's last 15 seconds
    // (FinalHeartRate); none, with its reason in NoValueReason, otherwise.
    std::optional<std::int32_t> FinalHR;
    // Minutes plus seconds / 100 of the newest sample's second (125 s is 2.05).
    float TestLength = 0;

    void Calculate() override {}
};
