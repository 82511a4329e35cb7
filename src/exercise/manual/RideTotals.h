#pragma once
// Distance ridden and energy spent, added up share by share of a minute: the
// engine adds once a second (60 shares), the run window on every 500 ms tick
// (120 shares). Each share is rounded to float32 before it is added.
inline constexpr double kMetresPerRevolution = 6;
// kcal per minute and watt of mechanical work, times the 100 x 0.05 of the energy formula.
inline constexpr double kKcalPerWattMinute = 0.014331 * 100 * 0.05;

inline void AddRideShare(float& distanceMetres, float& kcal, int rpm, int watts, int sharesPerMinute) {
    distanceMetres += static_cast<float>(rpm * kMetresPerRevolution / sharesPerMinute);
    kcal += static_cast<float>(watts * kKcalPerWattMinute / sharesPerMinute);
}
