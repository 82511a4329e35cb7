/*
 * Translates between the two numberings of the workload modes and turns a set value into the
 * ergometer command of its mode. One table, kModeOfIndex, serves both directions. Uptake modes
 * have no command of their own and go out as watts.
 */
#include "exercise/manual/ManualMode.h"

#include <array>

#include "device/Bike.h"

namespace {

// By ManualModeIndex.
constexpr std::array<ManualMode, kManualModeCount> kModeOfIndex{
    ManualMode::PowerW,          ManualMode::PowerKpm,      ManualMode::ForceN,
    ManualMode::UptakeTenthsLMin, ManualMode::UptakeMlKgMin, ManualMode::TargetHeartRate};

// A plain cast would turn -1 into a huge unsigned set value, so negatives become 0.
unsigned NotBelowZero(int value) { return value > 0 ? static_cast<unsigned>(value) : 0u; }

}  // namespace

ManualModeIndex IndexOfMode(int manualMode) {
    // Searches the table backwards: mode 4 (PowerKpm) is found at index 1.
    for (int index = 0; index < kManualModeCount; ++index)
        if (static_cast<int>(kModeOfIndex[index]) == manualMode) return static_cast<ManualModeIndex>(index);
    return ManualModeIndex::PowerW;
}

ManualMode ModeOfIndex(int modeIndex) {
    if (modeIndex < 0 || modeIndex >= kManualModeCount) return ManualMode::PowerW;
    return kModeOfIndex[modeIndex];
}

bool IsRefusedOnVersion3(ManualMode mode) {
    return mode == ManualMode::ForceN || mode == ManualMode::UptakeTenthsLMin || mode == ManualMode::UptakeMlKgMin;
}

unsigned WattsForUptakeTenths(int tenthsLPerMin) {
    // A tenth of a litre is 100 ml, and 100 / 14.25 equals 400 / 57; 20 tenths give 140.35, so 140
    // W.
    return NotBelowZero(static_cast<int>(static_cast<long double>(tenthsLPerMin) * 400.0L / 57.0L));
}

unsigned WattsForUptakePerKg(int mlPerKgMin, double weightKg) {
    // 30 ml/kg/min at 70 kg is 2100 ml/min, which gives 147.37, so 147 W.
    return NotBelowZero(static_cast<int>(static_cast<long double>(mlPerKgMin) * weightKg * 4.0L / 57.0L));
}

void SendManualSetValue(Bike& bike, ManualMode mode, int value, double weightKg) {
    switch (mode) {
        case ManualMode::PowerW: bike.SetPower(NotBelowZero(value)); break;
        case ManualMode::ForceN: bike.SetForce(NotBelowZero(value)); break;
        case ManualMode::UptakeTenthsLMin: bike.SetPower(WattsForUptakeTenths(value)); break;
        case ManualMode::UptakeMlKgMin: bike.SetPower(WattsForUptakePerKg(value, weightKg)); break;
        case ManualMode::PowerKpm: bike.SetPowerKpm(NotBelowZero(value)); break;
        case ManualMode::TargetHeartRate: bike.SetPulseRef(NotBelowZero(value)); break;
    }
}
