#pragma once
// What the manual run window shows and allows per workload mode, without Qt:
// the selector's range and the chart's workload axis per flywheel size, the
// captions a reset puts up, the set value a start sends, and the readings'
// texts.
#include <optional>
#include <string>

#include "exercise/manual/ManualMode.h"

// Texts of the "ManualForm" section that the mode tables name.
enum class ManualFormText {
    WorkloadW,
    WorkloadWatt,
    BrakeForceN,
    O2UptakeLMIN,
    O2UptakeMLKGMIN,
    WorkloadKPM,
    TargetHR,
    PowerW,
    ForceN,
    VO2LMIN,
    VO2MLKGMIN,
    PowerKPM,
};
std::string GetManualFormText(ManualFormText text);

struct ManualWorkloadRange {
    unsigned minimum = 0;
    unsigned maximum = 0;
    bool tenths = false;
    unsigned smallStep = 0, middleStep = 0, largeStep = 0;
    int axisMaximum = 0;
    ManualFormText selectorCaption, axisTitle, boxCaption;
};

// The selector's range of the mode: flywheel 10 and 14 widen it, any other
// setting takes the 7 column; a version-3 link starts power at its least
// value. Modes the link cannot hold are refused before (IsRefusedOnVersion3).
ManualWorkloadRange WorkloadRangeOf(ManualMode mode, int flywheel, bool version3);

struct ManualModeCaptions {
    ManualFormText boxCaption;
    ManualFormText axisTitle;
    bool powerBoxShown;  // the watts an uptake or kpm set value asks of the ergometer
};
ManualModeCaptions ResetCaptionsOf(ManualMode mode);

// The set value a start sends: on a version-3 link power is raised to 15 W or
// 90 kpm/min (the selector keeps its own value).
int StartSetValue(ManualMode mode, int selectorValue, bool version3);

// The watts that PowerGroupBox shows for a set value: what the ergometer is
// asked for in the uptake modes, the kpm value in watts (div 6); none in the
// other modes.
std::optional<int> PowerBoxWatts(ManualMode mode, int setValue, double weightKg);

// The set value as AdjustedWorkloadLabel shows it: tenths of l/min with one decimal.
std::string SetValueText(ManualMode mode, int setValue);

// The chart's time axis counts half seconds; its label is the minute, the
// whole part of the point divided by 120. Digit groups of the chart's number
// format are read through; a label that is no whole number shows nothing.
std::string RunTimeAxisLabel(const std::string& chartLabel);

// Speed from the cadence at 6 m per revolution, in whole km/h (unit 1000 m) or mph (1609 m).
inline int SpeedOf(int rpm, int distanceUnitMetres) { return rpm * 360 / distanceUnitMetres; }

// Metres in kilometres or miles, digits grouped, two decimals.
std::string DistanceText(float metres, int distanceUnitMetres);
