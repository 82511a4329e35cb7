#pragma once
// Results of a stored incremental test: the completed stages extrapolated to
// the maximal heart rate give the maximal workload and the oxygen uptake,
// classified by the norm tables when all three stages gave the value.
#include <cstdint>
#include <optional>

#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"
#include "exercise/frame/IncrementalResult.h"
#include "exercise/frame/StoredTestAnalyze.h"

class RampAnalyze : public StoredTestAnalyze {
public:
    // `test` is the analysis window's own copy and must outlive the calculator.
    explicit RampAnalyze(const CIxoRamp* test, CIxoBDataManager& data = *GetDataManager());

    const CIxoRamp* Record = nullptr;
    std::int32_t Age = 0;  // whole years at the test
    // Minutes of the newest sample's second, in single precision as the
    // window's signal dialog expects it; 0 for a test entered by hand.
    float TestLength = 0;
    // W, truncated; the last stage's workload when it reached the maximal
    // heart rate; none when the stages give no rising line to extrapolate
    // along (Gap says why).
    std::optional<std::int32_t> Wmax;
    IncrementalGap Gap = IncrementalGap::None;
    // The stage the two others' value left out: such a value has no class.
    std::optional<int> LeftOutStage;
    // What the stages not completed lack.
    StageLack Lacking = StageLack::Nothing;

    // Wmax, both uptakes (0 when the formula gives no value) and the class.
    void Calculate() override;
};
