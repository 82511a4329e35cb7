#pragma once
// A stored custom-protocol test for its analysis window: the test's length and
// its last heart rate. There is no formula for oxygen uptake or a fitness
// class; the energy figure is the record's own.
#include <cstdint>
#include <optional>

#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"
#include "exercise/frame/StoredTestAnalyze.h"

class CustomAnalyze : public StoredTestAnalyze {
public:
    // `test` is the analysis window's own copy and must outlive the calculator.
    explicit CustomAnalyze(const CIxoCustom* test, CIxoBDataManager& data = *GetDataManager());

    // The last heart rate read within the test's last 15 seconds
    // (FinalHeartRate); none, with its reason in NoValueReason, otherwise.
    std::optional<std::int32_t> FinalHR;
    float TestTime = 0;        // the newest second as minutes + seconds / 100; 0 without samples
    std::uint32_t TestSeconds = 0;  // the newest second; 0 without samples

    void Calculate() override {}

    // Minutes + seconds / 100 in one number: 125 s gives 2.05.
    static float MinutesDotSeconds(std::uint32_t seconds);
};
