/*
 * Pins down when a window of heart rates has a mean: zeros are left out, and at least ten readings
 * must remain. The limit applies to the readings, not to the length of the window.
 */
#include <gtest/gtest.h>

#include <vector>

#include "exercise/frame/StageHeartRate.h"

namespace {

// A window of 15 seconds at `rate` of which `lost` read 0, spread over it.
std::vector<int> Window(int rate, int lost) {
    std::vector<int> rates(15, rate);
    // Three lost seconds fall on indexes 0, 5 and 10. Up to 15 the indexes are distinct, and with
    // 0 the loop body, and so the division, is not reached.
    for (int i = 0; i < lost; ++i) rates[static_cast<size_t>(i * 15 / lost)] = 0;
    return rates;
}

}  // namespace

TEST(StageHeartRate, IsTheMeanOfTheSecondsThatReadOneWhenThereAreAtLeastTen) {
    struct Case {
        const char* what;
        std::vector<int> rates;
        std::optional<int> expected;
    };
    // In the integer case the ten readings add up to 1509, and 1509 / 10 is cut to 150. Counting
    // the two zeros as well would give 125.
    const Case cases[] = {
        {"every second read", Window(155, 0), 155},
        {"3 of 15 at 0: the mean of the other 12", Window(155, 3), 155},
        {"5 of 15 at 0: ten seconds are enough", Window(155, 5), 155},
        {"6 of 15 at 0: nine are too few", Window(155, 6), std::nullopt},
        {"10 of 15 at 0", Window(155, 10), std::nullopt},
        {"all 15 at 0", Window(155, 15), std::nullopt},
        {"the integer mean", {150, 151, 151, 151, 151, 151, 151, 151, 151, 151, 0, 0}, 150},
        {"ten sampled seconds of a window", std::vector<int>(10, 120), 120},
        {"nine sampled seconds", std::vector<int>(9, 120), std::nullopt},
        {"nothing sampled", {}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(StageHeartRate(c.rates), c.expected) << c.what;
}
