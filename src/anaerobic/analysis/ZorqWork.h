#pragma once
// The work of a bout, or of a stretch of it: what the brake took plus what the
// flywheel gained between the stretch's two ends.
#include <cstdint>
#include <vector>

#include "anaerobic/analysis/ZorqLogScan.h"

namespace zorq_analysis {

// The flywheel's pulses in s since the start stamp, rising: the last run-up
// pulse (at or before the start) when the log has one, then the bout's pulses.
std::vector<double> PulseTimesOf(const ScannedLog& log);

// Pulses passed from `from` to `to` (s), counting the parts of the intervals
// at both ends: between pulses the flywheel's path is the cubic through four
// pulses of one magnet around the instant (before the bout's first pulse, the
// bout's first four; fewer where the pulses end), so a sprint's rise counts
// as it curves. An instant before the first pulse counts at most the interval
// before it; one after the last pulse counts as that pulse.
double PulsesBetween(const std::vector<double>& times, double from, double to, int32_t magnets);

// Pedal rpm at `t`: the flywheel's speed on that path. 0 with fewer than two
// pulses of one magnet.
double CadenceAt(const std::vector<double>& times, double t, int32_t magnets);

// J: pedal revolutions (pulses / magnets x 14/52) x 6 m of brake travel per
// pedal revolution x g x brake weight.
long double BrakeWork(double pulses, int32_t magnets, float brakeWeight);

// J: the flywheel's kinetic energy 1/2 I w^2 at a pedal cadence of r rpm,
// w = r x 52/14 x 2 pi / 60.
long double FlywheelEnergy(double inertia, double cadence);

struct WorkInputs {
    int32_t Magnets = 1;
    float BrakeWeight = 0;  // kg
    double Inertia = 0;     // kg m^2 of the flywheel
};

// J done on the bike from `from` to `to` (s since the start): the brake's
// work over the pulses between them plus the flywheel's energy at `to` less
// its energy at `from`. A flying start brings the energy of the run-up with
// it; from a standstill there is next to none to take off.
long double WorkBetween(const std::vector<double>& times, double from, double to, const WorkInputs& inputs);

}  // namespace zorq_analysis
