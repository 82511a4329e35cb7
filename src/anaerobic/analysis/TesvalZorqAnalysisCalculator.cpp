#include "anaerobic/analysis/TesvalZorqAnalysisCalculator.h"

#include <algorithm>
#include <cmath>

#include "anaerobic/analysis/ZorqAnalysisSteps.h"
#include "anaerobic/analysis/ZorqLogScan.h"
#include "anaerobic/analysis/ZorqPulseLists.h"
#include "anaerobic/analysis/ZorqRevolutionWindows.h"
#include "anaerobic/analysis/ZorqRunningAverage.h"
#include "anaerobic/analysis/ZorqSecondTables.h"
#include "anaerobic/analysis/ZorqSecondWindows.h"
#include "anaerobic/analysis/ZorqWork.h"
#include "config/Settings.h"

using namespace zorq_analysis;

namespace {
constexpr int32_t kStartMarker = -1;
constexpr size_t kMinLogEntries = 4;
// A longer log without a usable marker is taken from its third entry on.
constexpr size_t kMaxUnmarkedLogEntries = 30;
// The protocol's start with the brake weight down from the first pedal stroke.
constexpr int32_t kStandstillStart = 3;
}  // namespace

bool TesvalZorqAnalysisCalculator::Analyse(float brakeWeight, const std::vector<int32_t>& log,
                                           double samplingVariable, int32_t duration, int32_t startType,
                                           Curves curves) {
    duration_ = duration;
    samplingVariable_ = samplingVariable;
    startType_ = startType;
    if (log.size() < kMinLogEntries || !(brakeWeight >= 0) || !std::isfinite(brakeWeight) ||
        !MagnetCountOf(samplingVariable))
        return false;
    const auto marker = std::find(log.begin(), log.end(), kStartMarker);
    const bool marked = marker != log.end() && marker != log.begin();
    if (!marked && log.size() <= kMaxUnmarkedLogEntries) return false;

    analysed_ = RunAnalysisSteps([&] {
        Reset();
        brakeWeight_ = brakeWeight;
        if (marked) {
            Calculate(log, curves);
            return;
        }
        // The marker goes into a copy only: the caller's log is the bout's
        // stored one, which synchronisation and raw exports carry on.
        std::vector<int32_t> markedLog = log;
        markedLog[1] = kStartMarker;
        Calculate(markedLog, curves);
    });
    return analysed_;
}

void TesvalZorqAnalysisCalculator::Reset() {
    const int32_t duration = duration_;
    const double samplingVariable = samplingVariable_;
    const int32_t startType = startType_;
    *this = TesvalZorqAnalysisCalculator();
    duration_ = duration;
    samplingVariable_ = samplingVariable;
    startType_ = startType;
}

void TesvalZorqAnalysisCalculator::SetLimits(double start, double end) {
    if (!analysed_ || !(start < end)) return;
    const bool fromStart = averageSeries_.empty() || start <= averageSeries_.front().Time;
    const bool toEnd = averageSeries_.empty() || end >= averageSeries_.back().Time;
    if (fromStart && toEnd) {
        shown_ = wholeBout_;
        stretch_.reset();
        return;
    }
    const double from = fromStart ? 0 : start;
    const double to = toEnd ? static_cast<double>(duration_) : end;
    if (!(from < to)) return;
    shown_ = StretchOf(from, to);
    stretch_ = ZorqStretch{from, to};
}

TesvalZorqAnalysisCalculator::StretchResults TesvalZorqAnalysisCalculator::StretchOf(double from,
                                                                                     double to) const {
    StretchResults r;
    // Only the windows that lie wholly inside: a window spans half a second either side of its centre.
    const PowerSummary power =
        SummarisePower(poweredWindows_, from + 0.5, to - 0.5, LastSecondPowerWithin(from, to));
    r.PeakPower = power.PeakPower;
    r.MinPower = power.MinPower;
    r.TimeAtPeakPower = power.TimeAtPeakPower;
    r.Decline = power.Decline;
    r.MeanPower = static_cast<float>(MeanPowerBetween(from, to));
    // From its first whole second to its last, as the whole bout's rate runs from second 1.
    r.DropSeconds = to - from - 1;
    return r;
}

long double TesvalZorqAnalysisCalculator::MeanPowerBetween(double from, double to) const {
    return WorkBetween(pulseTimes_, from, to, {magnets_, brakeWeight_, inertia_}) / (to - from);
}

std::optional<double> TesvalZorqAnalysisCalculator::LastSecondPowerWithin(double from, double to) const {
    // The last window wholly inside the bout is centred on a pulse, with one
    // magnet at 60 rpm up to a quarter of a second before the end's half
    // second, which on a fading power reads the minimum high, and by the
    // magnets; the work done in the last second does not. A log that stops
    // short of the end gives its own last second: it says nothing of a time
    // it does not reach.
    if (duration_ <= 0 || pulseTimes_.empty() || to < duration_) return std::nullopt;
    const double end = std::min(static_cast<double>(duration_), pulseTimes_.back());
    if (!(end - 1 >= std::max(from, 0.0))) return std::nullopt;
    const long double power = MeanPowerBetween(end - 1, end);
    // As a window without power, a second without any takes no part.
    if (power == 0 || !std::isfinite(static_cast<float>(power))) return std::nullopt;
    return static_cast<double>(power);
}

void TesvalZorqAnalysisCalculator::Calculate(const std::vector<int32_t>& log, Curves curves) {
    ComputeSeries(log, curves);
    ComputeAverageSeries();
    ComputeRevolutionSeries();
    BuildSecondTable();
    BuildFiveSecondTable();

    if (duration_ > 0) wholeBout_ = StretchOf(0, duration_);
    wholeBout_.DropSeconds = lastSecond_ - 1;
    shown_ = wholeBout_;
}

void TesvalZorqAnalysisCalculator::ComputeSeries(const std::vector<int32_t>& log, Curves curves) {
    inertia_ = FlywheelInertia;
    magnets_ = MagnetCountOf(samplingVariable_).value();
    const ScannedLog scanned = ScanLog(log);
    const PulseLists lists = ComputePulseLists(scanned, {magnets_, brakeWeight_, inertia_, duration_, false});

    SecondWindowResults windows = ComputeSecondWindows(lists, duration_);
    pulseSeries_ = std::move(windows.PulseSeries);
    poweredWindows_ = std::move(windows.Powered);
    maxSpeed_ = windows.MaxSpeed;
    timeAtMaxSpeed_ = windows.TimeAtMaxSpeed;
    powerAtMaxSpeed_ = windows.PowerAtMaxSpeed;

    if (curves == Curves::All) {
        flywheelPoints_ = ComputeRevolutionPoints(lists, RevolutionHalfWidth(magnets_)).Points;
        crankPoints_ = ComputeRevolutionPoints(lists, CrankHalfWidth(magnets_)).Points;
    }
    pulseTimes_ = PulseTimesOf(scanned);
    // A bout without a duration (a damaged row) did no work.
    workList_.push_back(duration_ > 0 ? static_cast<float>(WorkBetween(pulseTimes_, 0, duration_,
                                                                       {magnets_, brakeWeight_, inertia_}))
                                      : 0.0f);
}

void TesvalZorqAnalysisCalculator::ComputeAverageSeries() {
    AppendRunningAverage(pulseSeries_, averageSeries_);
}

void TesvalZorqAnalysisCalculator::ComputeRevolutionSeries() {
    AppendRunningAverage(flywheelPoints_, flywheelSeries_);
    AppendRunningAverage(crankPoints_, crankSeries_);
}

void TesvalZorqAnalysisCalculator::BuildSecondTable() {
    secondTable_ = zorq_analysis::BuildSecondTable(pulseSeries_, duration_);
    if (startType_ != kStandstillStart) return;
    // From a standstill the windows of second 1 reach back into the slow
    // run-up, whose first pulses carry no power, and so read the faster end
    // of the second; the work done in it is what the second delivered.
    const auto first = secondTable_.find(1);
    if (first != secondTable_.end()) first->second.second = static_cast<double>(MeanPowerBetween(0, 1));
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
    return shown_.PeakPower;
}

long double TesvalZorqAnalysisCalculator::GetMinPower() const {
    RequireAnalysed();
    return shown_.MinPower;
}

long double TesvalZorqAnalysisCalculator::GetMeanPower() const {
    RequireAnalysed();
    return shown_.MeanPower;
}

long double TesvalZorqAnalysisCalculator::GetPowerDrop() const {
    RequireAnalysed();
    return static_cast<long double>(shown_.PeakPower) - shown_.MinPower;
}

long double TesvalZorqAnalysisCalculator::GetPowerDropRate() const {
    RequireAnalysed();
    if (!(shown_.DropSeconds > 0)) return 0;
    return (static_cast<long double>(shown_.PeakPower) - shown_.MinPower) / shown_.DropSeconds;
}

long double TesvalZorqAnalysisCalculator::GetPowerDropPercent() const {
    RequireAnalysed();
    if (shown_.PeakPower == 0) return 0;
    return (static_cast<long double>(shown_.PeakPower) - shown_.MinPower) / shown_.PeakPower * 100;
}

long double TesvalZorqAnalysisCalculator::GetTimeAtPeakPower() const {
    RequireAnalysed();
    return shown_.TimeAtPeakPower;
}

long double TesvalZorqAnalysisCalculator::GetDecline() const {
    RequireAnalysed();
    return shown_.Decline;
}

const std::vector<SeriesPoint>& TesvalZorqAnalysisCalculator::GetPulseSeries() const {
    RequireAnalysed();
    return pulseSeries_;
}

const std::vector<SeriesPoint>& TesvalZorqAnalysisCalculator::GetAverageSeries() const {
    RequireAnalysed();
    return averageSeries_;
}

const std::vector<SeriesPoint>& TesvalZorqAnalysisCalculator::GetFlywheelSeries() const {
    RequireAnalysed();
    return flywheelSeries_;
}

const std::vector<SeriesPoint>& TesvalZorqAnalysisCalculator::GetCrankSeries() const {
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
    if (workList_.empty()) return 0;
    return *std::max_element(workList_.begin(), workList_.end());
}

long double TesvalZorqAnalysisCalculator::GetMaxSpeed() const { return maxSpeed_; }

long double TesvalZorqAnalysisCalculator::GetTimeAtMaxSpeed() const { return timeAtMaxSpeed_; }

long double TesvalZorqAnalysisCalculator::GetPowerAtMaxSpeed() const { return powerAtMaxSpeed_; }
