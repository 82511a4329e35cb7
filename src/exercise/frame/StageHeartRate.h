#pragma once
// The heart rate of a stretch of a test, as every run, analysis and comparison
// takes it: the integer mean of the stretch's seconds that read a heart rate.
// A chest belt that drops out for a few seconds reads 0 there; averaging those
// zeros in would read a rate far below the person's, and a load chosen from it
// would be too heavy. Too few seconds with a heart rate give none at all.
#include <optional>
#include <span>

constexpr int kStageHeartRateSeconds = 15;
// Two thirds of the window: fewer seconds say too little to go by.
constexpr int kLeastStageHeartRateSeconds = 10;

// The integer mean of the rates above 0; none with fewer than `leastSeconds` of them.
std::optional<int> MeanOfReadHeartRates(std::span<const int> heartRates, int leastSeconds);

// `heartRates`: one per sampled second of the window (at most 15); a second
// without a sample is simply not there. None with fewer than 10 above 0.
std::optional<int> StageHeartRate(std::span<const int> heartRates);
