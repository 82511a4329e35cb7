#include "anaerobic/analysis/ZorqWork.h"

#include <algorithm>

#include "anaerobic/analysis/ZorqPulseLists.h"

namespace zorq_analysis {

namespace {
// g of the work; the per-pulse brake power uses 9.807.
constexpr long double kWorkGravity = 9.8065L;
constexpr long double kBrakeTravelPerPedalRevolution = 6;  // m
constexpr double kPedalPerFlywheelTurn = 14.0 / 52;

// The pulse index at `t`, read between pulses as a straight line.
double PulseIndexAt(const std::vector<double>& times, double t) {
    if (times.empty() || t <= times.front()) return 0;
    if (t >= times.back()) return static_cast<double>(times.size() - 1);
    const size_t after = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    const size_t before = after - 1;
    return static_cast<double>(before) + (t - times[before]) / (times[after] - times[before]);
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

double PulsesBetween(const std::vector<double>& times, double from, double to) {
    return PulseIndexAt(times, to) - PulseIndexAt(times, from);
}

double CadenceAt(const std::vector<double>& times, double t, int32_t magnets) {
    if (times.size() < 2 || magnets < 1) return 0;
    const size_t last = times.size() - 1;
    const size_t holding =
        static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    const size_t intervals = std::min<size_t>(static_cast<size_t>(magnets), last);
    const size_t lead = (intervals - 1) / 2;
    const size_t first = std::min(holding > lead + 1 ? holding - 1 - lead : 0, last - intervals);
    const double span = times[first + intervals] - times[first];
    return 60 * kPedalPerFlywheelTurn * static_cast<double>(intervals) / (magnets * span);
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
    return BrakeWork(PulsesBetween(times, from, to), inputs.Magnets, inputs.BrakeWeight) +
           FlywheelEnergy(inputs.Inertia, CadenceAt(times, to, inputs.Magnets)) -
           FlywheelEnergy(inputs.Inertia, CadenceAt(times, from, inputs.Magnets));
}

}  // namespace zorq_analysis
