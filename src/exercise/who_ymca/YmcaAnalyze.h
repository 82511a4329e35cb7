#pragma once
// Results of a stored YMCA test: the line of heart rate over workload through
// two stages, extrapolated to the maximal heart rate, read off the YMCA table
// as oxygen uptake and classified by the norm tables.
#include <cstdint>
#include <optional>
#include <string>

#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"
#include "exercise/frame/StoredTestAnalyze.h"

class YmcaAnalyze : public StoredTestAnalyze {
public:
    // `test` is the analysis window's own copy and must outlive the
    // calculator; its Workload1 becomes the first stage of the person's sex.
    explicit YmcaAnalyze(CIxoYMCA* test, CIxoBDataManager& data = *GetDataManager());

    std::int32_t Age = 0;                     // at the test
    std::optional<std::int32_t> MaxWorkload;  // kpm/min, truncated; none without a rising line

    void Calculate() override;

private:
    void ApplyValidityRule() override;

    CIxoYMCA* test_;
    const std::string sex_;
};
