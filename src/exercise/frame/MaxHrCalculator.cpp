#include "exercise/frame/MaxHrCalculator.h"

#include <algorithm>
#include <utility>
#include <vector>

MaxHrCalculator::MaxHrCalculator(int f1l, int f1h, int f2l, int f2h, int f3l, int f3h)
    : f2l_(f2l), f2h_(f2h), f3l_(f3l), f3h_(f3h) {
    switch (CheckAgeRanges(f1l, f1h, f2l, f2h, f3l, f3h)) {
    case 1: throw EAgesOverlap{};
    case 2: throw ENotAllAgesCovered{};
    default: break;
    }
}

int MaxHrCalculator::GetMaxHr(int age) const {
    if (age < 0 || age > 999) return -1;
    // Single precision, as the results have always been rounded.
    const float a = static_cast<float>(age);
    if (f2l_ <= age && age <= f2h_) return static_cast<int>(static_cast<float>(210 - 0.65 * a));
    if (f3l_ <= age && age <= f3h_) return static_cast<int>(static_cast<float>(205 - 0.5 * a));
    const int formula1 = 220 - age;
    return formula1 < 0 ? 1 : formula1;
}

int MaxHrCalculator::CheckAgeRanges(int f1l, int f1h, int f2l, int f2h, int f3l, int f3h) {
    // Same answer as listing every covered age, without the list.
    std::vector<std::pair<int, int>> used;
    for (auto [low, high] : {std::pair{f1l, f1h}, std::pair{f2l, f2h}, std::pair{f3l, f3h}}) {
        if (low >= 0 && high >= low) used.emplace_back(low, high);
    }
    std::sort(used.begin(), used.end());
    for (std::size_t i = 1; i < used.size(); ++i) {
        if (used[i].first <= used[i - 1].second) return 1;
    }
    if (used.empty() || used.front().first != 0) return 2;
    for (std::size_t i = 1; i < used.size(); ++i) {
        if (used[i].first != used[i - 1].second + 1) return 2;
    }
    return 0;
}
