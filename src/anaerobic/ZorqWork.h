#pragma once
// The work of a bout: what the brake took plus what went into the flywheel.
#include <cstddef>
#include <cstdint>

namespace zorq_analysis {

// Start type of a protocol whose bout starts with the flywheel already spinning.
constexpr int32_t kStartInitiallyDown = 3;

// J: pedal revolutions (pulses / magnets x 14/52) x 6 m of brake travel per
// pedal revolution x g x brake weight.
long double BrakeWork(size_t pulses, int32_t magnets, float brakeWeight);

// J: the flywheel's kinetic energy 1/2 I w^2 at the last revolution window's
// mean cadence, w = r x 52/14 x 2 pi / 60 at a pedal cadence of r rpm; less
// that at the first window when the bout started with the flywheel spinning.
long double FlywheelWork(double inertia, int32_t startType, double firstCadence, double lastCadence);

// Their sum in single precision, as the work list keeps it.
float BoutWork(size_t pulses, int32_t magnets, float brakeWeight, double inertia, int32_t startType,
               double firstCadence, double lastCadence);

}  // namespace zorq_analysis
