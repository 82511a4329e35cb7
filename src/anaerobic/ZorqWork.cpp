/*
 * Computes a bout's work in long double as a brake part and a flywheel part, and rounds to float
 * only when BoutWork has added them.
 */
#include "anaerobic/ZorqWork.h"

#include "anaerobic/ZorqPulseLists.h"

namespace zorq_analysis {

namespace {
// g of the work; the per-pulse brake power uses 9.807.
constexpr long double kWorkGravity = 9.8065L;
constexpr long double kBrakeTravelPerPedalRevolution = 6;  // m
}  // namespace

long double BrakeWork(size_t pulses, int32_t magnets, float brakeWeight) {
    // The cast keeps the pulse division from dropping a part revolution. With one magnet, 260
    // pulses are 70 pedal revolutions or 420 m, which at 5 kg gives about 20594 J.
    return static_cast<long double>(pulses) / magnets * 14 * (1.0L / 52) * kBrakeTravelPerPedalRevolution *
           kWorkGravity * brakeWeight;
}

long double FlywheelWork(double inertia, int32_t startType, double firstCadence, double lastCadence) {
    const long double pi = kPi;
    const long double spunUp = startType == kStartInitiallyDown ? 1 : 0;
    const long double first = firstCadence, last = lastCadence;
    // The 1/1800 is the 1/2 of the energy formula times (2/60) squared, with pi squared standing
    // apart.
    return pi * pi * inertia * (1.0L / 1800) * 52 * 52 * (1.0L / 14) * (1.0L / 14) *
           (last * last - spunUp * first * first);
}

float BoutWork(size_t pulses, int32_t magnets, float brakeWeight, double inertia, int32_t startType,
               double firstCadence, double lastCadence) {
    return static_cast<float>(BrakeWork(pulses, magnets, brakeWeight) +
                              FlywheelWork(inertia, startType, firstCadence, lastCadence));
}

}  // namespace zorq_analysis
