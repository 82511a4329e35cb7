#pragma once
// How run windows and protocol tables write a time in seconds.
#include <cstdint>
#include <string>

// "mm:ss", with at least two digits of hours and ":" in front from one hour on.
std::string FormatSeconds(std::uint64_t seconds);
