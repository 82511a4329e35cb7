#include "anaerobic/analysis/ZorqWork.h"

#include <algorithm>

#include "anaerobic/analysis/ZorqPulseLists.h"

namespace zorq_analysis {

namespace {
// g of the work; the per-pulse brake power uses 9.807.
constexpr long double kWorkGravity = 9.8065L;
constexpr long double kBrakeTravelPerPedalRevolution = 6;  // m
constexpr double kPedalPerFlywheelTurn = 14.0 / 52;

// Pulses of one magnet the flywheel's path runs through: four, three flywheel
// revolutions (about 0.8 pedal revolution); fewer where the pulses end.
constexpr size_t kPathPoints = 4;

// Where the flywheel is at `t` (the pulse index, fractional between pulses)
// and how fast it turns there (pulses per s).
struct FlywheelState {
    double pulses = 0;
    double pulsesPerSecond = 0;
};

// The cubic through four pulses of one magnet, `t` between the middle two;
// before the bout's first pulse the bout's first four, so that a sprint's
// rise is never bent by the run-up, whose pulses may be seconds apart. Pulses
// of one magnet are whole revolutions apart however the magnets sit on the
// wheel. The index stays between the pulses around `t`; the speed is never
// below 0. After the last pulse the flywheel is where that pulse left it: the
// log says nothing of a time it does not reach.
FlywheelState FlywheelAt(const std::vector<double>& times, double instant, int32_t magnets) {
    FlywheelState state;
    const size_t n = times.size();
    const double t = n > 0 ? std::min(instant, times.back()) : instant;
    // Pulses at or before t; the index at t lies between upTo - 1 and upTo.
    const size_t upTo = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    const size_t boutFirst =
        static_cast<size_t>(std::lower_bound(times.begin(), times.end(), 0.0) - times.begin());
    const size_t usableFirst = n - boutFirst >= 2 ? boutFirst : 0;
    const size_t step = static_cast<size_t>(std::max(magnets, 1));
    const size_t points = n > usableFirst ? std::min(kPathPoints, 1 + (n - 1 - usableFirst) / step) : 0;
    if (points < 2) {
        state.pulses = upTo == 0 ? 0 : static_cast<double>(upTo - 1);
        return state;
    }
    const size_t span = (points - 1) * step;
    // One revolution before the last pulse at or before t, within the usable pulses.
    const size_t wanted = upTo > step ? upTo - 1 - step : 0;
    const size_t first = std::clamp(wanted, usableFirst, n - 1 - span);

    // Before the first pulse the cubic is followed back no further than the
    // pulses it runs through span (one interval at least), which covers a
    // start made by hand; taken further it would give any speed at all.
    const double reach = std::max(times[usableFirst + span] - times[usableFirst], times[1] - times[0]);
    const double at = std::max(t, times.front() - reach);

    // Newton's divided differences over times relative to the instant, evaluated at 0.
    long double x[kPathPoints], c[kPathPoints];
    for (size_t k = 0; k < points; ++k) {
        x[k] = static_cast<long double>(times[first + k * step]) - at;
        c[k] = static_cast<long double>(k * step);
    }
    for (size_t order = 1; order < points; ++order)
        for (size_t k = points - 1; k >= order; --k) c[k] = (c[k] - c[k - 1]) / (x[k] - x[k - order]);
    long double value = c[points - 1], slope = 0;
    for (size_t k = points - 1; k-- > 0;) {
        slope = slope * -x[k] + value;
        value = value * -x[k] + c[k];
    }
    const double low = static_cast<double>(upTo) - 1, high = static_cast<double>(upTo);
    state.pulses = std::clamp(static_cast<double>(first) + static_cast<double>(value), low, high);
    state.pulsesPerSecond = std::max(0.0, static_cast<double>(slope));
    return state;
}

double PedalRpm(double pulsesPerSecond, int32_t magnets) {
    return 60 * kPedalPerFlywheelTurn * pulsesPerSecond / std::max(magnets, 1);
}

}  // namespace

std::vector<double> PulseTimesOf(const ScannedLog& log) {
    std::vector<double> times;
    times.reserve(log.Stamps.size() + 1);
    if (log.RunUpStamp && *log.RunUpStamp <= log.StartStamp)
        times.push_back(TicksToSeconds(*log.RunUpStamp, log.StartStamp));
    // Position 0 is the start stamp, not a pulse; a stamp below it belongs to
    // a clock that was not carried on, and a repeated stamp is no new pulse.
    for (size_t k = std::max<size_t>(1, FirstPosition(log.Stamps, log.StartStamp)); k < log.Stamps.size();
         ++k) {
        const double t = TicksToSeconds(log.Stamps[k], log.StartStamp);
        if (t >= 0 && (times.empty() || t > times.back())) times.push_back(t);
    }
    return times;
}

double PulsesBetween(const std::vector<double>& times, double from, double to, int32_t magnets) {
    return FlywheelAt(times, to, magnets).pulses - FlywheelAt(times, from, magnets).pulses;
}

double CadenceAt(const std::vector<double>& times, double t, int32_t magnets) {
    return PedalRpm(FlywheelAt(times, t, magnets).pulsesPerSecond, magnets);
}

long double BrakeWork(double pulses, int32_t magnets, float brakeWeight) {
    return static_cast<long double>(pulses) / magnets * 14 * (1.0L / 52) * kBrakeTravelPerPedalRevolution *
           kWorkGravity * brakeWeight;
}

long double FlywheelEnergy(double inertia, double cadence) {
    const long double pi = kPi;
    const long double r = cadence;
    return pi * pi * inertia * (1.0L / 1800) * 52 * 52 * (1.0L / 14) * (1.0L / 14) * r * r;
}

long double WorkBetween(const std::vector<double>& times, double from, double to, const WorkInputs& inputs) {
    const FlywheelState start = FlywheelAt(times, from, inputs.Magnets);
    const FlywheelState end = FlywheelAt(times, to, inputs.Magnets);
    return BrakeWork(end.pulses - start.pulses, inputs.Magnets, inputs.BrakeWeight) +
           FlywheelEnergy(inputs.Inertia, PedalRpm(end.pulsesPerSecond, inputs.Magnets)) -
           FlywheelEnergy(inputs.Inertia, PedalRpm(start.pulsesPerSecond, inputs.Magnets));
}

}  // namespace zorq_analysis
