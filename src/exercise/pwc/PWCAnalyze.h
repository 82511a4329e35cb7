#pragma once
// Results of a stored PWC test: the workload at the target heart rate from
// the last two completed stages, as the run took it, and that workload per
// kilogram of the weight stored with the test.
#include "data/IxoBDataManager.h"
#include "data/IxoTests.h"
#include "exercise/frame/PWCCalc.h"
#include "exercise/frame/StoredTestAnalyze.h"

class PWCAnalyze : public StoredTestAnalyze {
public:
    // `test` is the analysis window's own copy and must outlive the calculator.
    explicit PWCAnalyze(const CIxoPWC* test, CIxoBDataManager& data = *GetDataManager());

    // The PWC value exists (NoValueReason says why not): two completed
    // stages with different heart rates.
    bool HasPWC = false;
    float PWC = 0;    // W; 0 without a PWC value
    float PWCKg = 0;  // W/kg; 0 when there is no per-kilogram value
    // False when there is no PWC value or the test stores no body weight:
    // there is nothing to divide, or nothing to divide by.
    bool HasPWCKg = false;
    int TimePeriod = 0;  // s per stage
    const CIxoPWC* TestRecord = nullptr;
    int StartWatt = 0;
    int IncreaseWatt = 0;
    int HRLimit = 0;  // bpm

    // The stage workload at a second of the protocol, held after a stage
    // that held the load (PWCCalc::WorkloadAt); the start workload when the
    // stage length is unknown.
    int ProtocolWorkload(int second) const;

    void Calculate() override;

private:
    PWCCalc calc_;
};
