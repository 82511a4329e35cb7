#pragma once
// Results of a stored PWC test: the workload at the target heart rate from
// the last two completed stages, as the run took it, and that workload per
// kilogram of the weight stored with the test.
#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"
#include "exercise/frame/StoredTestAnalyze.h"

class PWCAnalyze : public StoredTestAnalyze {
public:
    // `test` is the analysis window's own copy and must outlive the calculator.
    explicit PWCAnalyze(const CIxoPWC* test, CIxoBDataManager& data = *GetDataManager());

    float PWC = 0;    // W; 0 without two completed stages with a heart rate
    float PWCKg = 0;  // W/kg; 0 when there is no per-kilogram value
    // False when the test stores no body weight: there is nothing to divide by.
    bool HasPWCKg = false;
    int TimePeriod = 0;  // s per stage
    const CIxoPWC* TestRecord = nullptr;
    int StartWatt = 0;
    int IncreaseWatt = 0;
    int HRLimit = 0;  // bpm

    // The stage workload at a second of the protocol; the start workload when
    // the stage length is unknown.
    int ProtocolWorkload(int second) const;

    void Calculate() override;
};
