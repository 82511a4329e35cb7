#pragma once

// The sprint ergometer's sampling variable of one magnet: the pedal-to-flywheel
// ratio 14/52, as the nearest double.
constexpr double kOneMagnetSampling = 0.2692307692307692;

// Magnets on the flywheel for the settings' sampling variable (pedal
// revolutions per flywheel pulse x 10000): trunc(kOneMagnetSampling / s x 10000
// + 0.005), so that 2692 gives 1, 449 gives 6 and 1000 gives 2. A variable of
// 0 or below (a start without settings) gives 1; one above about 2705 gives 0.
int RunMagnetCount(int samplingVariable);
