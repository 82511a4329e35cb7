/*
 * Turns test seconds, heart-rate changes and workloads into display strings without keeping state;
 * the optional from HeartRateChange is what ChangeText turns into a signed number or the dash.
 */
#include "guided/R40DisplayTexts.h"

#include <algorithm>
#include <cmath>

#include "base/FormatSettings.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/TagList.h"

namespace r40_display {

std::string FormatTestTime(int second) {
    if (second % 2 != 0) ++second;
    return FormatTagTime(static_cast<unsigned>(std::max(second, 0)));
}

// Takes the one off first, since FormatTestTime would round 61 up to 62.
std::string GridTime(int second) { return FormatTestTime(second % 10 == 1 ? second - 1 : second); }

std::optional<int> HeartRateChange(int heartRate, int before) {
    if (heartRate <= 0 || before <= 0) return std::nullopt;
    return heartRate - before;
}

std::string ChangeText(std::optional<int> change) {
    if (!change) return analyze_frame::kNoValue;
    return (*change > 0 ? "+" : "") + std::to_string(*change);
}

std::string WorkloadText(float watts) {
    // Cut, not rounded: 75.04 gives 750 and prints without a decimal.
    const auto tenths = static_cast<long long>(std::trunc(static_cast<double>(watts) * 10));
    return Format::Fixed(watts, tenths % 10 != 0 ? 1 : 0);
}

}  // namespace r40_display
