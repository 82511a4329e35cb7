/*
 * Tables of small cases pin down how a stored flywheel log is read before powers are worked out
 * from it. ScanLog splits the log at its -1 markers into a start stamp, the bout's stamps and the
 * pulse before the start. FirstPosition then tells from which of those stamps on the bout can be
 * used, and MagnetCountOf turns the stored sampling variable into a magnet count or into no value.
 */
#include "anaerobic/analysis/ZorqLogScan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zorq_analysis;

TEST(ZorqLogScan, TheStampAfterTheLastMarkerStartsTheBout) {
    struct Case {
        const char* what;
        std::vector<int32_t> log;
        int32_t start;
        std::vector<int32_t> stamps;
        std::optional<int32_t> runUp;  // the pulse right before the start marker
    };
    const Case cases[] = {
        {"one marker", {100, 200, -1, 250, 300, 400}, 250, {250, 300, 400}, 200},
        {"two markers", {100, -1, 150, 200, -1, 250, 300}, 250, {250, 300}, 200},
        {"-2 is a stamp here", {100, -1, 250, -2, 300}, 250, {250, -2, 300}, 100},
        {"but no run-up pulse", {100, -2, -1, 250, 300}, 250, {250, 300}, std::nullopt},
        {"a marker after a marker starts at 0", {-1, -1, 700, 800}, 0, {0, 700, 800}, std::nullopt},
        {"a last marker starts nothing", {100, 200, 300, -1}, 0, {100, 200, 300}, std::nullopt},
        {"a last marker after a start", {100, -1, 250, 300, -1}, 250, {250, 300}, 100},
    };
    for (const Case& c : cases) {
        const ScannedLog scanned = ScanLog(c.log);
        EXPECT_EQ(scanned.StartStamp, c.start) << c.what;
        EXPECT_EQ(scanned.Stamps, c.stamps) << c.what;
        EXPECT_EQ(scanned.RunUpStamp, c.runUp) << c.what;
    }
}

// The count is 0.26923 divided by the variable, rounded to the nearest whole number: 0.0449 gives
// 5.996, so 6. Results outside 1 to 10000 and input that is not a positive finite number give no
// count.
TEST(ZorqLogScan, MagnetCountFollowsTheStoredSamplingVariable) {
    struct Case {
        double samplingVariable;
        std::optional<int32_t> magnets;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.2692, 1},
        {0.0449, 6},
        {0.1, 3},  // 2.69236: 3 - v <= 0.5
        {0.2692 * 2, 1},
        {0.5, 1},             // 0.53851: rounds up to 1
        {0.6, std::nullopt},  // 0.44876: down to 0 magnets
        {100, std::nullopt},
        {0, std::nullopt},
        {-0.0449, std::nullopt},
        {nan, std::nullopt},
        {inf, std::nullopt},
        {0.2692307692307692 / 10000, 10000},
        {0.2692307692307692 / 10001, std::nullopt},
        {1e-300, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(MagnetCountOf(c.samplingVariable), c.magnets) << c.samplingVariable;
}

TEST(ZorqLogScan, FirstPositionIsAfterTheLastStampBelowTheStart) {
    EXPECT_EQ(FirstPosition({250, 300, 400}, 250), 0u);
    // The stamps 10, 20 and 40 all lie below 250, so the result is 5, the size of the list: no
    // usable position is left.
    EXPECT_EQ(FirstPosition({250, 300, 10, 20, 40}, 250), 5u);
    EXPECT_EQ(FirstPosition({250, 10, 300, 20, 400}, 250), 4u);
    EXPECT_EQ(FirstPosition({}, 250), 0u);
}
