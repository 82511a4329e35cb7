/*
 * Runs one bout's log through a fixed chain of steps and keeps the results for the getters.
 * Analyse checks its arguments, then resets the object and calls Calculate inside
 * RunAnalysisSteps, whose outcome becomes analysed_. Pulse lists built from the scanned log feed
 * the one-second windows, the revolution points and the work; the running averages and tables are
 * derived from those. The getters that call RequireAnalysed throw until analysed_ is true.
 */
#include "anaerobic/TesvalZorqAnalysisCalculator.h"

#include <algorithm>
#include <cmath>

#include "anaerobic/ZorqAnalysisSteps.h"
#include "anaerobic/ZorqLogScan.h"
#include "anaerobic/ZorqPulseLists.h"
#include "anaerobic/ZorqRevolutionWindows.h"
#include "anaerobic/ZorqRunningAverage.h"
#include "anaerobic/ZorqSecondTables.h"
#include "anaerobic/ZorqSecondWindows.h"
#include "anaerobic/ZorqWork.h"
#include "config/Settings.h"

using namespace zorq_analysis;

namespace {
constexpr int32_t kStartMarker = -1;
constexpr size_t kMinLogEntries = 4;
// A longer log without a usable marker is taken from its third entry on.
constexpr size_t kMaxUnmarkedLogEntries = 30;
}  // namespace

bool TesvalZorqAnalysisCalculator::Analyse(float brakeWeight, const std::vector<int32_t>& log,
                                           double samplingVariable, int32_t duration, int32_t startType) {
    duration_ = duration;
    samplingVariable_ = samplingVariable;
    startType_ = startType;
    // The negated comparison also refuses NaN, which a plain "below 0" test would let through;
    // infinity needs the separate check.
    if (log.size() < kMinLogEntries || !(brakeWeight >= 0) || !std::isfinite(brakeWeight) ||
        !MagnetCountOf(samplingVariable))
        return false;
    const auto marker = std::find(log.begin(), log.end(), kStartMarker);
    const bool marked = marker != log.end() && marker != log.begin();
    if (!marked && log.size() <= kMaxUnmarkedLogEntries) return false;

    analysed_ = RunAnalysisSteps([&] {
        // Reset has to come before log_ and brakeWeight_ are set, because it clears both. It also
        // empties the series that the later steps append to, so a second analysis does not add to
        // the first one's curves.
        Reset();
        // The marker goes into our copy only: the caller's log is the bout's
        // stored one, which synchronisation and raw exports carry on.
        log_ = log;
        // The marker overwrites the second entry, so the third one follows it as the start stamp.
        // The shortest log that gets here has 31 entries.
        if (!marked) log_[1] = kStartMarker;
        brakeWeight_ = brakeWeight;
        Calculate();
    });
    return analysed_;
}

void TesvalZorqAnalysisCalculator::Reset() {
    // The assignment below replaces the whole object, analysed_ included, so the three values that
    // stay are carried across in locals.
    const int32_t duration = duration_, startType = startType_;
    const double samplingVariable = samplingVariable_;
    *this = TesvalZorqAnalysisCalculator();
    duration_ = duration;
    samplingVariable_ = samplingVariable;
    startType_ = startType;
}

void TesvalZorqAnalysisCalculator::SetLimits(double start, double end) const {}

// The order matters: the averages need the pulse series and revolution points from ComputeSeries,
// and the five-second table is built from the one-second table.
void TesvalZorqAnalysisCalculator::Calculate() {
    ComputeSeries();
    ComputeAverageSeries();
    ComputeRevolutionSeries();
    BuildSecondTable();
    BuildFiveSecondTable();
}

void TesvalZorqAnalysisCalculator::ComputeSeries() {
    const double inertia = FlywheelInertia;
    // The value is present because Analyse has already refused a sampling variable without a
    // magnet count.
    const int32_t magnets = MagnetCountOf(samplingVariable_).value();
    const PulseLists lists = ComputePulseLists(ScanLog(log_), {magnets, brakeWeight_, inertia, duration_});

    SecondWindowResults windows = ComputeSecondWindows(lists, duration_);
    pulseSeries_ = std::move(windows.PulseSeries);
    peakPower_ = windows.PeakPower;
    minPower_ = windows.MinPower;
    meanPower_ = windows.MeanPower;
    timeAtPeakPower_ = windows.TimeAtPeakPower;
    decline_ = windows.Decline;
    maxSpeed_ = windows.MaxSpeed;
    timeAtMaxSpeed_ = windows.TimeAtMaxSpeed;
    powerAtMaxSpeed_ = windows.PowerAtMaxSpeed;

    RevolutionPoints revolutions = ComputeRevolutionPoints(lists, RevolutionHalfWidth(magnets));
    flywheelPoints_ = std::move(revolutions.Points);
    crankPoints_ = ComputeRevolutionPoints(lists, CrankHalfWidth(magnets)).Points;
    // The work takes its first and last cadence from the flywheel-revolution windows, not the
    // crank ones. Reset emptied the list, so it holds one value per analysis.
    workList_.push_back(BoutWork(lists.Mids.size(), magnets, brakeWeight_, inertia, startType_,
                                 revolutions.FirstCadence, revolutions.LastCadence));
}

void TesvalZorqAnalysisCalculator::ComputeAverageSeries() {
    AppendRunningAverage(pulseSeries_, averageSeries_);
}

void TesvalZorqAnalysisCalculator::ComputeRevolutionSeries() {
    AppendRunningAverage(flywheelPoints_, flywheelSeries_);
    AppendRunningAverage(crankPoints_, crankSeries_);
}

void TesvalZorqAnalysisCalculator::BuildSecondTable() {
    // The namespace is spelled out because the member of the same name hides the free function.
    secondTable_ = zorq_analysis::BuildSecondTable(pulseSeries_, duration_);
}

void TesvalZorqAnalysisCalculator::BuildFiveSecondTable() {
    FiveSecondResult five = zorq_analysis::BuildFiveSecondTable(secondTable_);
    fiveSecondTable_ = std::move(five.Table);
    lastSecond_ = five.LastSecond;
}

void TesvalZorqAnalysisCalculator::RequireAnalysed() const {
    if (!analysed_) throw EAnalysisNotDone();
}

long double TesvalZorqAnalysisCalculator::GetPeakPower() const {
    RequireAnalysed();
    return peakPower_;
}

long double TesvalZorqAnalysisCalculator::GetMinPower() const {
    RequireAnalysed();
    return minPower_;
}

long double TesvalZorqAnalysisCalculator::GetMeanPower() const {
    RequireAnalysed();
    return meanPower_;
}

long double TesvalZorqAnalysisCalculator::GetPowerDrop() const {
    RequireAnalysed();
    return static_cast<long double>(peakPower_) - minPower_;
}

long double TesvalZorqAnalysisCalculator::GetPowerDropRate() const {
    RequireAnalysed();
    // A last second of 1 would divide by zero, and 0 would turn the sign of the rate.
    if (lastSecond_ <= 1) return 0;
    // With a peak of 900 W, a minimum of 450 W and a last second of 30, this is 450 / 29, about
    // 15.5 W/s.
    return (static_cast<long double>(peakPower_) - minPower_) / (lastSecond_ - 1);
}

long double TesvalZorqAnalysisCalculator::GetPowerDropPercent() const {
    RequireAnalysed();
    // The peak stays 0 when no window had power, and the division needs another value. A peak of
    // 900 W and a minimum of 450 W give 50.
    if (peakPower_ == 0) return 0;
    return (static_cast<long double>(peakPower_) - minPower_) / peakPower_ * 100;
}

long double TesvalZorqAnalysisCalculator::GetTimeAtPeakPower() const {
    RequireAnalysed();
    return timeAtPeakPower_;
}

long double TesvalZorqAnalysisCalculator::GetDecline() const {
    RequireAnalysed();
    return decline_;
}

std::vector<SeriesPoint> TesvalZorqAnalysisCalculator::GetPulseSeries() const {
    RequireAnalysed();
    return pulseSeries_;
}

std::vector<SeriesPoint> TesvalZorqAnalysisCalculator::GetAverageSeries() const {
    RequireAnalysed();
    return averageSeries_;
}

std::vector<SeriesPoint> TesvalZorqAnalysisCalculator::GetFlywheelSeries() const {
    RequireAnalysed();
    return flywheelSeries_;
}

std::vector<SeriesPoint> TesvalZorqAnalysisCalculator::GetCrankSeries() const {
    RequireAnalysed();
    return crankSeries_;
}

SecondTable TesvalZorqAnalysisCalculator::GetSecondTable() const {
    RequireAnalysed();
    return secondTable_;
}

SecondTable TesvalZorqAnalysisCalculator::GetFiveSecondTable() const {
    RequireAnalysed();
    return fiveSecondTable_;
}

long double TesvalZorqAnalysisCalculator::GetWork() const {
    // On an empty list max_element returns the end iterator, which must not be dereferenced.
    if (workList_.empty()) return 0;
    return *std::max_element(workList_.begin(), workList_.end());
}

long double TesvalZorqAnalysisCalculator::GetMaxSpeed() const { return maxSpeed_; }

long double TesvalZorqAnalysisCalculator::GetTimeAtMaxSpeed() const { return timeAtMaxSpeed_; }

long double TesvalZorqAnalysisCalculator::GetPowerAtMaxSpeed() const { return powerAtMaxSpeed_; }
