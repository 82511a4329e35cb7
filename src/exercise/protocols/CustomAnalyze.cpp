#include "exercise/protocols/CustomAnalyze.h"

#include "data/TestKindRecords.h"
#include "exercise/frame/FinalHeartRate.h"

#include <algorithm>

CustomAnalyze::CustomAnalyze(const CIxoCustom* test, CIxoBDataManager& data)
    : StoredTestAnalyze(*test, TestKindOf<CIxoCustom>::table, data) {
    // Found by second: the stored order is newest first, but a copy need not be.
    const auto newest = std::max_element(Data.begin(), Data.end(), [](const auto& a, const auto& b) {
        return static_cast<std::uint32_t>(a.Second) < static_cast<std::uint32_t>(b.Second);
    });
    if (newest != Data.end()) {
        TestSeconds = static_cast<std::uint32_t>(newest->Second);
        TestTime = MinutesDotSeconds(TestSeconds);
    }
    FinalHR = FinalHeartRate(Data);
    if (!FinalHR) NoValueReason = ResultGap::NoFinalHeartRate;
    RunUnclassified();
}

float CustomAnalyze::MinutesDotSeconds(std::uint32_t seconds) {
    return static_cast<float>(seconds / 60 + (seconds % 60) * 0.01);
}
