#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "exercise/frame/FinalHeartRate.h"

namespace {

using Samples = std::vector<TestParams::TestData>;

// Seconds 0..last newest first, as stored, at 139 bpm; the `lost` newest read 0.
Samples EndingWithoutContact(int last, int lost) {
    Samples samples;
    for (int s = last; s >= 0; --s) samples.push_back({s, s > last - lost ? 0 : 139, 100, 0, 60});
    return samples;
}

}  // namespace

TEST(FinalHeartRate, IsTheNewestReadingWithinTheTestsLastFifteenSeconds) {
    struct Case {
        const char* what;
        Samples samples;
        std::optional<int> expected;
    };
    Samples rising = EndingWithoutContact(300, 0);
    for (auto& sample : rising) sample.HeartRate = 100 + sample.Second % 50;
    rising[0].HeartRate = rising[1].HeartRate = 0;  // seconds 300 and 299
    const Case cases[] = {
        {"the last second read", EndingWithoutContact(300, 0), 139},
        {"the last 3 seconds read 0", EndingWithoutContact(300, 3), 139},
        {"the newest reading, not the mean", rising, 100 + 298 % 50},
        {"14 seconds at 0: second 286 is the last 15's first", EndingWithoutContact(300, 14), 139},
        {"15 seconds at 0: the reading lies before them", EndingWithoutContact(300, 15), std::nullopt},
        {"a test no longer than the drop-out", EndingWithoutContact(10, 11), std::nullopt},
        {"a single sample", {{0, 95, 0, 0, 0}}, 95},
        {"no samples", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FinalHeartRate(c.samples), c.expected) << c.what;
        // A copy in another order has the same end.
        Samples oldestFirst(c.samples.rbegin(), c.samples.rend());
        EXPECT_EQ(FinalHeartRate(oldestFirst), c.expected) << c.what << ", oldest first";
    }
}
