/*
 * Finds the final heart rate in two passes over unordered samples: the first finds the newest
 * second, the second the newest usable reading close enough to it. No samples give no rate.
 */
#include "exercise/frame/FinalHeartRate.h"

#include <algorithm>
#include <cstdint>

#include "exercise/frame/StageHeartRate.h"

namespace {

// The stored second is unsigned, as the test length reads it.
std::int64_t StoredSecond(const TestParams::TestData& sample) {
    return static_cast<std::uint32_t>(sample.Second);
}

}  // namespace

std::optional<int> FinalHeartRate(std::span<const TestParams::TestData> samples) {
    std::int64_t end = -1;
    for (const TestParams::TestData& sample : samples) end = std::max(end, StoredSecond(sample));
    std::optional<int> rate;
    // Starts as the exclusive lower limit, then holds the second of the best reading so far: with
    // an end of 300, second 285 is too old and 286 counts. On equal seconds the first sample
    // stays.
    std::int64_t rateSecond = end - kStageHeartRateSeconds;
    for (const TestParams::TestData& sample : samples) {
        if (sample.HeartRate <= 0 || StoredSecond(sample) <= rateSecond) continue;
        rate = sample.HeartRate;
        rateSecond = StoredSecond(sample);
    }
    return rate;
}
