#pragma once
// What a result shows where the test cannot give it, as the aerobic windows
// show it: a value per body weight of a test stored without a body weight.
// Such a value also stays out of every comparison's mean and range.
#include <string>

inline const std::string kZorqNoValue = "\u2013";
