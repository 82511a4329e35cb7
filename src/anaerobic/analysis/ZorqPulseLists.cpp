#include "anaerobic/analysis/ZorqPulseLists.h"

#include <cmath>

namespace zorq_analysis {

namespace {

constexpr double kMinMidpoint = 1e-10;
// 57600 ticks/s x 60 s/min x 14/52 pedal per flywheel revolution, with the 52
// left in the divisor.
constexpr double kCadenceTicks = 4.8384e7;
constexpr int64_t kChainringTeeth = 52;
constexpr long double kGravity = 9.807L;
// Brake travel per flywheel revolution is pi x 0.514 m.
constexpr long double kBrakeLength = 0.514L;

// A square as the general power function gives it, without its cost per pulse.
long double Squared(long double x) { return x * x; }

void AppendUnsettled(PulseLists& lists, bool parts) {
    lists.Cadence.push_back(0);
    if (parts) {
        lists.BrakePower.push_back(0);
        lists.FlywheelPower.push_back(0);
    }
    lists.TotalPower.push_back(0);
}

}  // namespace

double TicksToSeconds(int32_t stamp, int32_t startStamp) {
    return (static_cast<double>(stamp) - static_cast<double>(startStamp)) / kTicksPerSecond;
}

double Midpoint(double earlier, double later) {
    const double mid = (earlier + later) * 0.5;
    return mid < kMinMidpoint ? 0 : mid;
}

PulseLists ComputePulseLists(const ScannedLog& log, const PulseInputs& inputs) {
    const std::vector<int32_t>& stamps = log.Stamps;
    const int64_t start = log.StartStamp;
    const int64_t n = inputs.Magnets;
    const long double pi = kPi;
    PulseLists lists;
    const bool parts = inputs.PowerParts;
    for (auto* list : {&lists.Mids, &lists.Cadence, &lists.TotalPower})
        list->reserve(stamps.size());
    if (parts)
        for (auto* list : {&lists.BrakePower, &lists.FlywheelPower}) list->reserve(stamps.size());

    // The factors every pulse shares, multiplied in the order the formulas name them.
    const long double brakeScale =
        static_cast<long double>(inputs.BrakeWeight) * kGravity * pi * kBrakeLength;
    const long double flywheelScale =
        std::pow(pi, 2) * 4 * std::pow(static_cast<long double>(kTicksPerSecond), 3) * inputs.Inertia;
    const long double magnetsSquared = std::pow(static_cast<long double>(n), 2);

    // Only the midpoints need the pulse times: the one before is all they keep.
    const size_t first = FirstPosition(stamps, log.StartStamp);
    double previousTime = 0;
    for (size_t k = 0; k < first; ++k) {
        previousTime = TicksToSeconds(stamps[k], log.StartStamp);
        lists.Mids.push_back(0);
        AppendUnsettled(lists, parts);
    }
    for (size_t k = first; k < stamps.size(); ++k) {
        // 64 bits: differences of 32-bit stamps and the cadence divisor may not fit 32.
        const int64_t cur = stamps[k];
        const int64_t prev = k >= 1 ? stamps[k - 1] : 0;
        const int64_t prev2 = k >= 2 ? stamps[k - 2] : 0;
        const double time = TicksToSeconds(stamps[k], log.StartStamp);
        lists.Mids.push_back(k == 0 ? 0 : Midpoint(previousTime, time));
        previousTime = time;
        if (static_cast<double>(inputs.Duration) < lists.Mids[k]) {
            lists.Cadence.push_back(0);
            break;
        }
        const int64_t interval = cur - prev, before = prev - prev2, span = cur - prev2;
        const bool settled = k > 0 && cur != start && prev != start && prev2 != start && interval != 0 &&
                             before != 0 && span != 0 && lists.Mids[k] != lists.Mids[k - 1];
        if (!settled) {
            AppendUnsettled(lists, parts);
            continue;
        }
        lists.Cadence.push_back(kCadenceTicks / static_cast<double>(interval * n * kChainringTeeth));
        const long double midInterval = static_cast<long double>(lists.Mids[k]) - lists.Mids[k - 1];
        const long double brake = brakeScale / (n * midInterval);
        // The change of the flywheel's kinetic energy 1/2 I w^2 between the two
        // intervals, w = 2 pi 57600 / (n x interval), over the time between
        // their midpoints.
        const long double flywheel =
            flywheelScale / (magnetsSquared * static_cast<long double>(span)) *
            (Squared(1 / static_cast<long double>(interval)) - Squared(1 / static_cast<long double>(before)));
        if (parts) {
            lists.BrakePower.push_back(static_cast<double>(brake));
            lists.FlywheelPower.push_back(static_cast<double>(flywheel));
        }
        lists.TotalPower.push_back(static_cast<double>(brake) + static_cast<double>(flywheel));
    }
    return lists;
}

}  // namespace zorq_analysis
