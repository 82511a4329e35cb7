#pragma once
// What an ergometer can report. A value outside these came from a damaged
// line or a field that holds no reading, and is never taken as measured:
// the serial link and the USB frames judge by the same limits.
namespace plausible_reading {

constexpr int kHighest = 250;

constexpr bool HeartRate(int bpm) { return bpm >= 0 && bpm <= kHighest; }
constexpr bool Cadence(int rpm) { return rpm >= 0 && rpm <= kHighest; }
constexpr bool Power(double watts) { return watts >= 0; }

}  // namespace plausible_reading
