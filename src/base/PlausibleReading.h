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

// What a stored sample may hold. Tests of earlier releases and other
// ergometers were measured under other limits, so these lie well above the
// live ones: a stored test is never refused for a value that was once
// measured, only for one no ergometer or heart-rate belt can give at all.
namespace stored {

constexpr int kHighestRate = 300;
constexpr double kHighestPower = 2 * plausible_reading::kHighestPower;

constexpr bool HeartRate(int bpm) { return bpm >= 0 && bpm <= kHighestRate; }
constexpr bool Cadence(int rpm) { return rpm >= 0 && rpm <= kHighestRate; }
constexpr bool Power(double watts) { return watts >= 0 && watts <= kHighestPower; }

}  // namespace stored

}  // namespace plausible_reading
