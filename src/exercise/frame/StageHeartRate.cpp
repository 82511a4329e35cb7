#include "exercise/frame/StageHeartRate.h"

std::optional<int> StageHeartRate(std::span<const int> heartRates) {
    long long sum = 0;
    int count = 0;
    for (const int rate : heartRates) {
        if (rate <= 0) continue;
        sum += rate;
        ++count;
    }
    if (count < kLeastStageHeartRateSeconds) return std::nullopt;
    return static_cast<int>(sum / count);
}
