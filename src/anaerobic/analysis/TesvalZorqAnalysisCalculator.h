#pragma once
// Turns the stored flywheel log of one sprint bout into its Wingate results,
// curves and tables. Pure computation that keeps no copy of the log and
// never changes the caller's: it reads the process-wide FlywheelInertia and
// shows a message box only when the computation fails. Owners analyse once
// and then only read; nothing of it is stored. The user-interface thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "anaerobic/analysis/EAnalysisNotDone.h"
#include "anaerobic/analysis/ZorqSecondWindows.h"
#include "anaerobic/analysis/ZorqSeries.h"

// A stretch of a bout, s since its start.
struct ZorqStretch {
    double From = 0;
    double To = 0;
};

class TesvalZorqAnalysisCalculator {
public:
    TesvalZorqAnalysisCalculator() = default;
    TesvalZorqAnalysisCalculator(const TesvalZorqAnalysisCalculator&) = delete;
    TesvalZorqAnalysisCalculator& operator=(const TesvalZorqAnalysisCalculator&) = delete;
    TesvalZorqAnalysisCalculator(TesvalZorqAnalysisCalculator&&) = default;
    TesvalZorqAnalysisCalculator& operator=(TesvalZorqAnalysisCalculator&&) = default;

    // brakeWeight in kg; log as stored (a -1 followed by the start stamp);
    // samplingVariable as stored with the test (0.2692 one magnet, 0.0449 six);
    // duration in s; startType of the protocol (0 to 3), which changes only
    // second 1 of a standstill start (3): the work done in that second, over
    // 1 s. The flywheel's energy at the start is read from the pulses around
    // it, a flying start's and a standstill's alike. False without a message, and
    // the earlier state kept, for a log
    // of fewer than 4 entries, a brake weight below 0 or not finite, an unusable
    // sampling variable, or a log of 30 entries or fewer without a -1 after its
    // first entry (a longer one takes its third entry as the start). False with
    // a message box when the computation fails, leaving it not analysed.
    // Which curves an analysis gives: the flywheel- and crank-revolution
    // curves only for a window that draws them (a whole 6000-s bout's cost
    // as much again as the rest).
    enum class Curves { All, WithoutRevolutions };
    bool Analyse(float brakeWeight, const std::vector<int32_t>& log, double samplingVariable,
                 int32_t duration, int32_t startType, Curves curves = Curves::All);
    // Forgets every result; duration and sampling variable stay.
    void Reset();
    // Restricts the power results (peak, its time, minimum, mean, drop, drop
    // rate and percent, decline) to a stretch of the average curve, start and
    // end in s; a limit at or beyond the curve's first or last point stands for
    // the bout's start or end, as that point already averages the bout's first
    // or last second, so the curve's whole length gives the whole bout again.
    // Nothing changes before an analysis or when start is not below end.
    void SetLimits(double start, double end);

    // These throw EAnalysisNotDone until an analysis succeeded. Powers in W,
    // times in s since the start; of the whole bout unless limited.
    long double GetPeakPower() const;         // highest 1-s window mean
    long double GetMinPower() const;          // lowest 1-s mean from the peak on, the last second's too
    long double GetMeanPower() const;         // the work over the time, as labs average power over time
    long double GetPowerDrop() const;         // peak - minimum
    long double GetPowerDropRate() const;     // W/s, first whole second to last; 0 without such a span
    long double GetPowerDropPercent() const;  // of the peak; 0 for a peak of 0
    long double GetTimeAtPeakPower() const;
    // The peak less the last second's power (a stretch ending earlier: its last window's).
    long double GetDecline() const;
    // The curves, read in place: they live as long as the calculator and its
    // analysis. The revolution curves are empty when the analysis left them out.
    const std::vector<SeriesPoint>& GetPulseSeries() const;     // per pulse, each a 1-s window mean
    const std::vector<SeriesPoint>& GetAverageSeries() const;   // 1-s running average of the pulse series
    const std::vector<SeriesPoint>& GetFlywheelSeries() const;  // the same of the flywheel-revolution means
    const std::vector<SeriesPoint>& GetCrankSeries() const;     // the same of the crank-revolution means
    SecondTable GetSecondTable() const;                  // seconds 1, 2, ...
    SecondTable GetFiveSecondTable() const;              // seconds 5, 10, ...

    // The stretch the power results are of since SetLimits; nothing while
    // they are the whole bout's. Never throws.
    std::optional<ZorqStretch> GetStretch() const { return stretch_; }

    // Never throw: 0 before any analysis, else the value the last computation left.
    long double GetWork() const;      // J over the whole bout
    long double GetMaxSpeed() const;  // highest 1-s mean cadence, rpm
    long double GetTimeAtMaxSpeed() const;
    long double GetPowerAtMaxSpeed() const;

private:
    // The results a stretch of the bout restricts.
    struct StretchResults {
        float PeakPower = 0;
        float MinPower = 0;
        float MeanPower = 0;
        float TimeAtPeakPower = 0;
        float Decline = 0;
        double DropSeconds = 0;  // what the drop rate divides by
    };
    // From `from` to `to`, s since the start.
    StretchResults StretchOf(double from, double to) const;
    // W: the work done from `from` to `to` over the time.
    long double MeanPowerBetween(double from, double to) const;
    // W of the bout's last second when it lies within `from` to `to`, for the
    // minimum and the decline; nothing when it has no power.
    std::optional<double> LastSecondPowerWithin(double from, double to) const;

    // `log` marked: its start stamp after a -1.
    void Calculate(const std::vector<int32_t>& log, Curves curves);
    void ComputeSeries(const std::vector<int32_t>& log, Curves curves);
    void ComputeAverageSeries();
    void ComputeRevolutionSeries();
    void BuildSecondTable();
    void BuildFiveSecondTable();
    void RequireAnalysed() const;

    // Inputs.
    int32_t duration_ = 0;
    int32_t startType_ = 0;
    float brakeWeight_ = 0;
    double samplingVariable_ = 0;
    // What a stretch is computed from.
    int32_t magnets_ = 1;
    double inertia_ = 0;
    std::vector<double> pulseTimes_;
    std::vector<zorq_analysis::PowerWindow> poweredWindows_;

    // Results.
    StretchResults wholeBout_;
    StretchResults shown_;  // the whole bout or the stretch last set
    std::optional<ZorqStretch> stretch_;
    float maxSpeed_ = 0;
    float timeAtMaxSpeed_ = 0;
    float powerAtMaxSpeed_ = 0;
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
