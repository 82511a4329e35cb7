#pragma once
// The workload modes of a manual test. The stored Mode column and the run
// window hold a ManualMode; the settings dialogs and the engine list the modes
// in another order, the ManualModeIndex. The set value is always in the unit
// of its mode.
class Bike;

enum class ManualMode : int {
    PowerW = 0,
    ForceN = 1,
    UptakeTenthsLMin = 2,  // oxygen uptake in tenths of l/min (20 = 2.0 l/min)
    UptakeMlKgMin = 3,
    PowerKpm = 4,
    TargetHeartRate = 5,
};

enum class ManualModeIndex : int {
    PowerW = 0,
    PowerKpm = 1,
    ForceN = 2,
    UptakeTenthsLMin = 3,
    UptakeMlKgMin = 4,
    TargetHeartRate = 5,
};

inline constexpr int kManualModeCount = 6;

// A stored or dialog number outside 0..5 maps to the first mode (power in W).
ManualModeIndex IndexOfMode(int manualMode);
ManualMode ModeOfIndex(int modeIndex);

// Whether a version-3 link can hold the mode: it brakes by power only, with
// the target heart rate on top.
bool IsRefusedOnVersion3(ManualMode mode);

// An oxygen uptake turned into the brake power that demands it: 14.25 ml O2/min
// per watt (about 20 % efficiency), truncated towards zero.
unsigned WattsForUptakeTenths(int tenthsLPerMin);
unsigned WattsForUptakePerKg(int mlPerKgMin, double weightKg);

// Sends the set value `value` of `mode` to the ergometer; weightKg serves the
// per-kilogram uptake. A mode outside 0..5 sends nothing.
void SendManualSetValue(Bike& bike, ManualMode mode, int value, double weightKg);
