#pragma once
// A stored anaerobic test analysed once at construction: its own flywheel log
// (a test without bouts, or one taken over with its bout in its own logs) and
// each bout in bout order, with the fatigue indices over the bouts. The test
// must outlive the analysis: the bout analyses point into its bout list.
#include <memory>
#include <vector>

#include "anaerobic/analysis/IxoTesvalZorqBoutAnalysis.h"
#include "anaerobic/analysis/TesvalZorqAnalysisCalculator.h"

class CIxoPerson;
class CIxoTesvalZorqTest;

class CIxoTesvalZorqAnalysis {
public:
    explicit CIxoTesvalZorqAnalysis(CIxoTesvalZorqTest* test);
    CIxoTesvalZorqAnalysis(const CIxoTesvalZorqAnalysis&) = delete;
    CIxoTesvalZorqAnalysis& operator=(const CIxoTesvalZorqAnalysis&) = delete;
    ~CIxoTesvalZorqAnalysis();

    CIxoTesvalZorqTest* GetTest() const { return test_; }
    CIxoPerson* GetPerson() const;
    // i below the number of bouts the test had at construction.
    const CIxoTesvalZorqBoutAnalysis& GetBoutAnalysis(int i) const { return *bouts_[static_cast<size_t>(i)]; }
    int BoutAnalysisCount() const { return static_cast<int>(bouts_.size()); }

    // The test's own log; these throw EAnalysisNotDone when it was not analysed.
    long double GetPeakPower() const { return calculator_.GetPeakPower(); }
    long double GetMinPower() const { return calculator_.GetMinPower(); }
    long double GetMeanPower() const { return calculator_.GetMeanPower(); }
    long double GetPowerDrop() const { return calculator_.GetPowerDrop(); }
    long double GetPowerDropRate() const { return calculator_.GetPowerDropRate(); }
    long double GetPowerDropPercent() const { return calculator_.GetPowerDropPercent(); }
    long double GetTimeAtPeakPower() const { return calculator_.GetTimeAtPeakPower(); }
    long double GetDecline() const { return calculator_.GetDecline(); }
    const std::vector<SeriesPoint>& GetPulseSeries() const { return calculator_.GetPulseSeries(); }
    const std::vector<SeriesPoint>& GetAverageSeries() const { return calculator_.GetAverageSeries(); }
    SecondTable GetSecondTable() const { return calculator_.GetSecondTable(); }
    SecondTable GetFiveSecondTable() const { return calculator_.GetFiveSecondTable(); }
    // Restricts the power results above to a stretch (see the calculator's SetLimits).
    void SetLimits(double start, double end) { calculator_.SetLimits(start, end); }
    // The stretch those results are of; nothing for the whole bout.
    std::optional<ZorqStretch> GetStretch() const { return calculator_.GetStretch(); }

    // Percentages over the bouts; never throw, 0 when they cannot be formed
    // (no bouts, a bout without results, a zero reference). Read anew on
    // every call.
    float GetWorkDecrement() const;
    float GetPeakPowerDecrement() const;
    float GetWorkFatigueIndex() const;
    float GetPeakPowerFatigueIndex() const;
    float GetFirstBoutPowerDropPercent() const;

private:
    std::vector<float> Works() const;
    std::vector<float> PeakPowers() const;

    CIxoTesvalZorqTest* test_;
    TesvalZorqAnalysisCalculator calculator_;
    std::vector<std::unique_ptr<CIxoTesvalZorqBoutAnalysis>> bouts_;
};
