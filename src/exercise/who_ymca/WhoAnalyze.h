#pragma once
// Results of a stored WHO test: the three levels extrapolated to the maximal
// heart rate give the maximal workload and the oxygen uptake, classified by
// the norm tables.
#include <cstdint>
#include <optional>
#include <string>

#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"
#include "exercise/frame/StoredTestAnalyze.h"

class WhoAnalyze : public StoredTestAnalyze {
public:
    // `test` is the analysis window's own copy and must outlive the calculator.
    explicit WhoAnalyze(const CIxoWHO* test, CIxoBDataManager& data = *GetDataManager());

    std::int32_t Age = 0;                     // at the test
    std::optional<std::int32_t> MaxWorkload;  // W, truncated; none without a rising line through three levels

    void Calculate() override;

private:
    void ApplyValidityRule() override;

    const CIxoWHO* test_;
    const std::string sex_;
};
