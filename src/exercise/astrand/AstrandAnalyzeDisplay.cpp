#include "exercise/astrand/AstrandAnalyzeDisplay.h"

#include <algorithm>
#include <cmath>

namespace astrand_display {

bool HasCooldown(const std::string& additionalInfo) {
    return additionalInfo.find("Cool Down on.") != std::string::npos;
}

std::optional<int> CooldownDrop(const std::vector<TestParams::TestData>& newestFirst) {
    // Fewer samples than a minute would put k beyond the list.
    if (newestFirst.size() < 60) return std::nullopt;
    const size_t k = newestFirst.size() % 60;
    return newestFirst[k].HeartRate - newestFirst[0].HeartRate;
}

std::optional<Span> CooldownSpan(const std::vector<TestParams::TestData>& newestFirst) {
    if (newestFirst.empty()) return std::nullopt;
    double last = newestFirst[0].Second;
    for (const TestParams::TestData& sample : newestFirst) last = std::max(last, static_cast<double>(sample.Second));
    const int k = static_cast<int>(std::trunc(last)) % 60;
    return Span{last - k, last};
}

}  // namespace astrand_display
