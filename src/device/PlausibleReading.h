#pragma once
// What an ergometer can report. A value outside these came from a damaged
// line or a field that holds no reading, and is never taken as measured:
// the serial link and the USB frames judge by the same limits.
namespace plausible_reading {

constexpr int kHighest = 250;
// Above what a person produces on a cycle ergometer even for a second, and far
// below the USB workload field's no-value pattern (6553.5 W): a power beyond
// it, such as that pattern with one bit lost, is a damaged reading.
constexpr double kHighestPower = 2500;

constexpr bool HeartRate(int bpm) { return bpm >= 0 && bpm <= kHighest; }
constexpr bool Cadence(int rpm) { return rpm >= 0 && rpm <= kHighest; }
constexpr bool Power(double watts) { return watts >= 0 && watts <= kHighestPower; }

}  // namespace plausible_reading
