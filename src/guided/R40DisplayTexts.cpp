#include "guided/R40DisplayTexts.h"

#include <algorithm>
#include <cmath>

#include "base/FormatSettings.h"
#include "exercise/frame/TagList.h"

namespace r40_display {

std::string FormatTestTime(int second) {
    if (second % 2 != 0) ++second;
    return FormatTagTime(static_cast<unsigned>(std::max(second, 0)));
}

std::string GridTime(int second) { return FormatTestTime(second % 10 == 1 ? second - 1 : second); }

std::string ChangeText(int change) { return (change > 0 ? "+" : "") + std::to_string(change); }

std::string WorkloadText(float watts) {
    const auto tenths = static_cast<long long>(std::trunc(static_cast<double>(watts) * 10));
    return Format::Fixed(watts, tenths % 10 != 0 ? 1 : 0);
}

}  // namespace r40_display
