#include "exercise/frame/StageHeartRate.h"

std::optional<int> MeanOfReadHeartRates(std::span<const int> heartRates, int leastSeconds) {
    long long sum = 0;
    int count = 0;
    for (const int rate : heartRates) {
        if (rate <= 0) continue;
        sum += rate;
        ++count;
    }
    if (count < leastSeconds || count == 0) return std::nullopt;
    return static_cast<int>(sum / count);
}

std::optional<int> StageHeartRate(std::span<const int> heartRates) {
    return MeanOfReadHeartRates(heartRates, kLeastStageHeartRateSeconds);
}
