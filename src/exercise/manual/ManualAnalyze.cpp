/*
 * Works out the results of a stored manual test once, during construction, from samples the base
 * class already holds.
 */
#include "exercise/manual/ManualAnalyze.h"

#include "data/TestKindRecords.h"
#include "exercise/frame/FinalHeartRate.h"

ManualAnalyze::ManualAnalyze(const CIxoManual& record, CIxoBDataManager& data)
    : StoredTestAnalyze(record, TestKindOf<CIxoManual>::table, data) {
    WorkloadInfo = record.WorkloadInfo;
    // Without samples TestLength stays 0; a newest sample at 600 s gives 10.00.
    if (!Data.empty()) {
        const auto seconds = static_cast<std::uint32_t>(Data.front().Second);
        TestLength = static_cast<float>(static_cast<long double>(seconds / 60) + (seconds % 60) * 0.01L);
    }
    FinalHR = FinalHeartRate(Data);
    if (!FinalHR) NoValueReason = ResultGap::NoFinalHeartRate;
    RunUnclassified();
}
