#pragma once
// How the R40E test window writes its numbers and times, apart from the widgets.
#include <optional>
#include <string>

namespace r40_display {

// A test second as [hh:]mm:ss, an odd second rounded up to the next even one.
std::string FormatTestTime(int second);
// The time of a heart-rate table row: a second ending in 1 counts one less,
// so the row of second 61 shows one minute.
std::string GridTime(int second);
// The change of a heart-rate table row against the row above, or against the
// test's first frame for the first row; none when either has no heart rate (0).
std::optional<int> HeartRateChange(int heartRate, int before);
// A heart-rate change with its sign: "+5", "0", "-3"; the dash for none.
std::string ChangeText(std::optional<int> change);
// The workload with one decimal only when its tenths are not zero.
std::string WorkloadText(float watts);

}  // namespace r40_display
