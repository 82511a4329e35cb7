#pragma once
// The per-pulse working lists of one bout analysis: midpoint, cadence and
// power of every flywheel pulse from the start stamp on.
#include <cstdint>
#include <vector>

#include "anaerobic/analysis/ZorqLogScan.h"

namespace zorq_analysis {

// The bike's clock runs at 57600 Hz.
constexpr double kTicksPerSecond = 57600;
// The single-precision pi of the bike's formulas, used widened.
constexpr float kPi = 3.1415927410125732f;

// Indexed by the position k in ScannedLog::Stamps (k = 0 is the start stamp).
// Mids and Cadence have one entry per position the pass reached; the power
// lists lack the entry of a pulse whose midpoint lay beyond the bout.
struct PulseLists {
    std::vector<double> Mids;           // s, midway between pulse k-1 and pulse k
    std::vector<double> Cadence;        // pedal rpm
    std::vector<double> BrakePower;     // W taken by the weighted brake; empty without PowerParts
    std::vector<double> FlywheelPower;  // W into the flywheel (negative while it slows); the same
    std::vector<double> TotalPower;     // W
};

struct PulseInputs {
    int32_t Magnets = 1;
    float BrakeWeight = 0;  // kg
    double Inertia = 0;     // kg m^2 of the flywheel
    int32_t Duration = 0;   // s of the bout
    // Whether the brake's and the flywheel's shares are kept apart as well;
    // the analysis reads only their sum (a whole bout's lists are megabytes).
    bool PowerParts = true;
};

double TicksToSeconds(int32_t stamp, int32_t startStamp);
// Midway between two pulse times; anything below 1e-10 s, a negative value
// included, counts as the start.
double Midpoint(double earlier, double later);

// One pass over the stamps; it ends at the first pulse whose midpoint lies
// beyond the bout's duration. The first three positions are never settled
// (they touch the start stamp), nor is a pulse whose intervals to the two
// before it, or whose midpoint interval, is zero: such pulses get cadence and
// power 0. Positions before FirstPosition are placeholders: midpoint, cadence
// and power 0.
PulseLists ComputePulseLists(const ScannedLog& log, const PulseInputs& inputs);

}  // namespace zorq_analysis
