#pragma once
// Turns the stored flywheel log of one sprint bout into its Wingate results,
// curves and tables. Pure computation over a copy of the log: it reads the
// process-wide FlywheelInertia and shows a message box only when the
// computation fails. Owners analyse once and then only read; nothing of it is
// stored. The user-interface thread only.
#include <cstdint>
#include <vector>

#include "anaerobic/EAnalysisNotDone.h"
#include "anaerobic/ZorqSeries.h"

class TesvalZorqAnalysisCalculator {
public:
    TesvalZorqAnalysisCalculator() = default;
    TesvalZorqAnalysisCalculator(const TesvalZorqAnalysisCalculator&) = delete;
    TesvalZorqAnalysisCalculator& operator=(const TesvalZorqAnalysisCalculator&) = delete;
    TesvalZorqAnalysisCalculator(TesvalZorqAnalysisCalculator&&) = default;
    TesvalZorqAnalysisCalculator& operator=(TesvalZorqAnalysisCalculator&&) = default;

    // brakeWeight in kg; log as stored (a -1 followed by the start stamp);
    // samplingVariable as stored with the test (0.2692 one magnet, 0.0449 six);
    // duration in s; startType of the protocol (3: the flywheel was already
    // spinning). False without a message, and the earlier state kept, for a log
    // of fewer than 4 entries, a brake weight below 0 or not finite, an unusable
    // sampling variable, or a log of 30 entries or fewer without a -1 after its
    // first entry (a longer one takes its third entry as the start). False with
    // a message box when the computation fails, leaving it not analysed.
    bool Analyse(float brakeWeight, const std::vector<int32_t>& log, double samplingVariable,
                 int32_t duration, int32_t startType);
    // Forgets every result; duration, sampling variable and start type stay.
    void Reset();
    // The stretch of the bout a window asks about (s). Every result stays that
    // of the whole bout.
    void SetLimits(double start, double end) const;

    // These throw EAnalysisNotDone until an analysis succeeded. Powers in W,
    // times in s since the start.
    long double GetPeakPower() const;
    long double GetMinPower() const;
    long double GetMeanPower() const;
    long double GetPowerDrop() const;         // peak - minimum
    long double GetPowerDropRate() const;     // W/s from second 1 to the last; 0 when that is 1 or less
    long double GetPowerDropPercent() const;  // of the peak; 0 for a peak of 0
    long double GetTimeAtPeakPower() const;
    long double GetDecline() const;                      // peak - the mean power of the last window with power
    std::vector<SeriesPoint> GetPulseSeries() const;     // per pulse, each a 1-s window mean
    std::vector<SeriesPoint> GetAverageSeries() const;   // 1-s running average of the pulse series
    std::vector<SeriesPoint> GetFlywheelSeries() const;  // the same of the flywheel-revolution means
    std::vector<SeriesPoint> GetCrankSeries() const;     // the same of the crank-revolution means
    SecondTable GetSecondTable() const;                  // seconds 1, 2, ...
    SecondTable GetFiveSecondTable() const;              // seconds 5, 10, ...

    // Never throw: 0 before any analysis, else the value the last computation left.
    long double GetWork() const;      // J
    long double GetMaxSpeed() const;  // highest 1-s mean cadence, rpm
    long double GetTimeAtMaxSpeed() const;
    long double GetPowerAtMaxSpeed() const;

private:
    void Calculate();
    void ComputeSeries();
    void ComputeAverageSeries();
    void ComputeRevolutionSeries();
    void BuildSecondTable();
    void BuildFiveSecondTable();
    void RequireAnalysed() const;

    // Inputs.
    std::vector<int32_t> log_;
    int32_t duration_ = 0;
    float brakeWeight_ = 0;
    double samplingVariable_ = 0;
    int32_t startType_ = 0;

    // Results.
    float peakPower_ = 0;
    float minPower_ = 0;
    float meanPower_ = 0;
    float maxSpeed_ = 0;
    float timeAtMaxSpeed_ = 0;
    float powerAtMaxSpeed_ = 0;
    float timeAtPeakPower_ = 0;
    float decline_ = 0;
    int32_t lastSecond_ = 0;
    std::vector<float> workList_;
    std::vector<SeriesPoint> pulseSeries_;
    std::vector<SeriesPoint> averageSeries_;
    std::vector<SeriesPoint> flywheelPoints_;
    std::vector<SeriesPoint> flywheelSeries_;
    std::vector<SeriesPoint> crankPoints_;
    std::vector<SeriesPoint> crankSeries_;
    SecondTable secondTable_;
    SecondTable fiveSecondTable_;
    bool analysed_ = false;
};
