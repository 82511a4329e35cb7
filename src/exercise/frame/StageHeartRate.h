#pragma once
// The heart rate of a stage of a stepped test, as the run, its analysis and
// the comparisons take it: the integer mean of the stage's last 15 seconds
// that read a heart rate. A chest belt that drops out for a few seconds reads
// 0 there; averaging those zeros in would read a rate far below the person's
// and raise the load. Too few seconds with a heart rate give none at all.
#include <optional>
#include <span>

constexpr int kStageHeartRateSeconds = 15;
// Two thirds of the window: fewer seconds say too little to go by.
constexpr int kLeastStageHeartRateSeconds = 10;

// `heartRates`: one per sampled second of the window (at most 15); a second
// without a sample is simply not there. None with fewer than 10 above 0.
std::optional<int> StageHeartRate(std::span<const int> heartRates);
