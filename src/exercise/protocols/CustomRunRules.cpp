#include "exercise/protocols/CustomRunRules.h"

#include <algorithm>
#include <cmath>

AxisRange CustomRunWorkloadAxis(const std::vector<CIxoCustomProtocol::Step>& steps, int mode) {
    if (steps.empty()) return {0, 0};
    const auto [low, high] = std::minmax_element(
        steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    const double spread = static_cast<double>(high->second) - low->second;
    AxisRange range{low->second - 0.2 * spread, high->second + 0.2 * spread};
    if (mode == 2) range = {range.minimum * 0.1, range.maximum * 0.1};
    return range;
}

int EquivalentPower(int mode, std::uint32_t level, std::int64_t weightGrams) {
    if (mode == 2) return static_cast<int>(std::trunc(level * 400.0 / 57.0));
    if (mode == 3)
        return static_cast<int>(std::trunc(level * static_cast<double>(weightGrams) * 4.0 / 57.0 * 0.001));
    return 0;
}
