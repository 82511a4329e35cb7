#pragma once
// Why an analysis has no value to show. The window, its report and its
// clipboard show "–" where the value would stand and say why in words under
// the results (the result note), so no one reads a 0 as a measured result.
#include <string>

enum class ResultGap {
    None,
    LevelWithoutHeartRate,  // a level the result needs has no heart rate (WHO)
    StageWithoutHeartRate,  // a stage the result needs has no heart rate (YMCA)
    HeartRateNotRising,     // the heart rate fell or stayed as the workload rose
    NoUptake,               // a maximal workload but no uptake (equal workloads, a level at the maximum)
    OutOfTable,             // the maximal workload lies outside the YMCA table
    NoBodyWeight,           // nothing per kilogram and no class without a stored body weight
    TooFewPwcStages,        // fewer than two completed stages with a heart rate (PWC)
    EqualPwcHeartRates,     // the last two stages' heart rates are equal (PWC)
    NoAcceptedHeartRate,    // the Åstrand test accepted no heart rate
    OutsideNomogram,        // the nomogram has no value for the workload and heart rate
    HrFactorUnread,         // the heart-rate factor table could not be read (Åstrand)
    NoFinalHeartRate,       // no heart rate was read in the test's last 15 seconds (manual, custom)
};

// The translated sentence of `gap` (section "BaseAnalyze"); empty for None.
std::string ResultGapText(ResultGap gap);
