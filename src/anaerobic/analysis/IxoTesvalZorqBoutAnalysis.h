#pragma once
// One stored bout analysed once at construction. A log that cannot be
// analysed leaves the guarded results throwing EAnalysisNotDone; construction
// never fails for it. The bout (and its test) must outlive the analysis.
#include <vector>

#include "anaerobic/analysis/TesvalZorqAnalysisCalculator.h"

class CIxoTesvalZorqBout;

class CIxoTesvalZorqBoutAnalysis {
public:
    explicit CIxoTesvalZorqBoutAnalysis(CIxoTesvalZorqBout* bout);
    CIxoTesvalZorqBoutAnalysis(const CIxoTesvalZorqBoutAnalysis&) = delete;
    CIxoTesvalZorqBoutAnalysis& operator=(const CIxoTesvalZorqBoutAnalysis&) = delete;

    CIxoTesvalZorqBout* GetBout() const { return bout_; }

    long double GetPeakPower() const { return calculator_.GetPeakPower(); }
    long double GetMinPower() const { return calculator_.GetMinPower(); }
    long double GetMeanPower() const { return calculator_.GetMeanPower(); }
    long double GetPowerDrop() const { return calculator_.GetPowerDrop(); }
    long double GetPowerDropRate() const { return calculator_.GetPowerDropRate(); }
    long double GetPowerDropPercent() const { return calculator_.GetPowerDropPercent(); }
    long double GetTimeAtPeakPower() const { return calculator_.GetTimeAtPeakPower(); }
    long double GetDecline() const { return calculator_.GetDecline(); }
    long double GetWork() const { return calculator_.GetWork(); }
    long double GetMaxSpeed() const { return calculator_.GetMaxSpeed(); }
    long double GetPowerAtMaxSpeed() const { return calculator_.GetPowerAtMaxSpeed(); }
    long double GetTimeAtMaxSpeed() const { return calculator_.GetTimeAtMaxSpeed(); }
    const std::vector<SeriesPoint>& GetPulseSeries() const { return calculator_.GetPulseSeries(); }
    const std::vector<SeriesPoint>& GetAverageSeries() const { return calculator_.GetAverageSeries(); }
    const std::vector<SeriesPoint>& GetFlywheelSeries() const { return calculator_.GetFlywheelSeries(); }
    const std::vector<SeriesPoint>& GetCrankSeries() const { return calculator_.GetCrankSeries(); }
    SecondTable GetSecondTable() const { return calculator_.GetSecondTable(); }
    SecondTable GetFiveSecondTable() const { return calculator_.GetFiveSecondTable(); }

    // Whether the bout's log gave results: the guarded getters do not throw.
    bool IsAnalysed() const;

private:
    CIxoTesvalZorqBout* bout_;
    TesvalZorqAnalysisCalculator calculator_;
};
