#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"

#include "anaerobic/analysis/ZorqBoutIndices.h"
#include "data/anaerobic/IxoTesvalZorqProtocol.h"
#include "data/anaerobic/IxoTesvalZorqTest.h"

CIxoTesvalZorqAnalysis::CIxoTesvalZorqAnalysis(CIxoTesvalZorqTest* test) : test_(test) {
    // The own log of a test with bouts is empty unless it was taken over from
    // the old database. The start type is the protocol's, as for its bouts:
    // a single-bout test's log is also its first bout's, and both must read alike.
    if (test->BoutCount() == 0 || !test->FlyWheelLog.empty())
        calculator_.Analyse(static_cast<float>(test->BrakeWeight * 0.001), test->FlyWheelLog,
                            test->GetSamplingVariable(), test->TestDuration,
                            test->Protocol ? test->Protocol->StartType : 1,
                            // Nothing reads the test's own revolution curves: its windows draw a bout's.
                            TesvalZorqAnalysisCalculator::Curves::WithoutRevolutions);
    bouts_.reserve(test->BoutCount());
    for (CIxoTesvalZorqBout* bout = test->GetFirstBout(); bout; bout = test->GetNextBout())
        bouts_.push_back(std::make_unique<CIxoTesvalZorqBoutAnalysis>(bout));
}

CIxoTesvalZorqAnalysis::~CIxoTesvalZorqAnalysis() = default;

CIxoPerson* CIxoTesvalZorqAnalysis::GetPerson() const { return test_->Person; }

std::vector<float> CIxoTesvalZorqAnalysis::Works() const {
    std::vector<float> works;
    for (const auto& bout : bouts_) works.push_back(static_cast<float>(bout->GetWork()));
    return works;
}

std::vector<float> CIxoTesvalZorqAnalysis::PeakPowers() const {
    std::vector<float> peaks;
    for (const auto& bout : bouts_) peaks.push_back(static_cast<float>(bout->GetPeakPower()));
    return peaks;
}

float CIxoTesvalZorqAnalysis::GetWorkDecrement() const { return zorq_indices::Decrement(Works()); }

float CIxoTesvalZorqAnalysis::GetWorkFatigueIndex() const { return zorq_indices::FatigueIndex(Works()); }

float CIxoTesvalZorqAnalysis::GetPeakPowerDecrement() const {
    try {
        return zorq_indices::Decrement(PeakPowers());
    } catch (const EAnalysisNotDone&) {
        return 0;
    }
}

float CIxoTesvalZorqAnalysis::GetPeakPowerFatigueIndex() const {
    try {
        return zorq_indices::FatigueIndex(PeakPowers());
    } catch (const EAnalysisNotDone&) {
        return 0;
    }
}

float CIxoTesvalZorqAnalysis::GetFirstBoutPowerDropPercent() const {
    if (bouts_.empty()) return 0;
    try {
        return zorq_indices::DropPercent(static_cast<float>(bouts_.front()->GetPeakPower()),
                                         static_cast<float>(bouts_.front()->GetMinPower()));
    } catch (const EAnalysisNotDone&) {
        return 0;
    }
}
