#include "guided/R40DisplayTexts.h"

#include <cmath>
#include <cstdio>

#include "base/FormatSettings.h"

namespace r40_display {

std::string FormatTestTime(int second) {
    if (second % 2 != 0) ++second;
    const int s = second % 60, m = (second / 60) % 60, h = second / 3600;
    char text[32];
    if (h != 0)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, s);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", m, s);
    return text;
}

std::string GridTime(int second) { return FormatTestTime(second % 10 == 1 ? second - 1 : second); }

std::string ChangeText(int change) { return (change > 0 ? "+" : "") + std::to_string(change); }

std::string WorkloadText(float watts) {
    const auto tenths = static_cast<long long>(std::trunc(static_cast<double>(watts) * 10));
    return Format::Fixed(watts, tenths % 10 != 0 ? 1 : 0);
}

}  // namespace r40_display
