/*
 * Gathers a bout's weight, log and duration, with its test's sampling variable and start type, for
 * the calculator to analyse in the constructor.
 */
#include "anaerobic/analysis/IxoTesvalZorqBoutAnalysis.h"

#include "data/anaerobic/IxoTesvalZorqProtocol.h"
#include "data/anaerobic/IxoTesvalZorqTest.h"

CIxoTesvalZorqBoutAnalysis::CIxoTesvalZorqBoutAnalysis(CIxoTesvalZorqBout* bout) : bout_(bout) {
    const CIxoTesvalZorqTest* test = bout->Test;
    const int32_t startType = test && test->Protocol ? test->Protocol->StartType : 1;
    const double samplingVariable = test ? test->GetSamplingVariable() : 0;
    calculator_.Analyse(static_cast<float>(bout->GetBrakeWeight()), bout->FlyWheelLog, samplingVariable,
                        bout->Duration, startType);
}

bool CIxoTesvalZorqBoutAnalysis::IsAnalysed() const {
    try {
        // The value is dropped: the guarded getters share one check, so one call answers for them.
        calculator_.GetPeakPower();
        return true;
    } catch (const EAnalysisNotDone&) {
        return false;
    }
}
