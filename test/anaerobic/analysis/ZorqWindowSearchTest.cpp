#include "anaerobic/analysis/ZorqWindowSearch.h"

#include <gtest/gtest.h>

using namespace zorq_analysis;

// The bisection over a non-decreasing list must give exactly what the scan
// gives, and any other list must still be scanned.
TEST(ZorqWindowSearch, TheSearchAgreesWithTheScan) {
    struct Case {
        std::vector<double> values;
        double x;
        size_t index;
    };
    const Case cases[] = {
        {{0, 0.3, 0.7, 1.1, 1.5}, 0.6, 1},
        {{0, 0.3, 0.7, 1.1, 1.5}, 1.6, 4},
        {{0, 0.3, 0.7, 1.1, 1.5}, 0.7, 2},        // the bound itself
        {{0, 0.3, 0.7, 1.1, 1.5}, 0.2, 0},        // only the 0
        {{0, 0.3, 0.7, 1.1, 1.5}, -0.4, 0},       // nothing in [0, x]
        {{0, 0, 0, 0.5, 0.5, 0.5, 0.9}, 0.6, 5},  // the last of equal ones
        {{0, 0, 0, 0.5}, 0.2, 2},
        {{0.4, 0.8}, 0.3, 0},         // nothing at or before x
        {{-0.2, -0.1, 0.4}, 0.3, 0},  // negative values do not count
        {{-0.2, -0.1, 0.4}, 0.5, 2},
        {{}, 1.0, 0},
        {{0.5, 0.3, 0.5, 0.1}, 1.0, 2},  // unsorted: the greatest, last of equals
        {{0.9, 0.3, 0.6, 0.6, 0.2}, 0.7, 3},
        {{0.9, 0.3, 0.6, 0.6, 0.2}, 0.25, 4},
        {{1.2, 0, 1.1, 0}, 1.0, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindLastIndexAtOrBefore(c.x, c.values), c.index) << "scan, x = " << c.x;
        EXPECT_EQ(MidpointSearch(c.values).LastAtOrBefore(c.x), c.index) << "search, x = " << c.x;
    }
}

TEST(ZorqWindowSearch, SteppingOnFromTheLastSearchAgreesWithTheScan) {
    // Rising x as the windows move on, then x that falls back or jumps ahead.
    const std::vector<double> sorted = {0, 0, 0.3, 0.7, 0.7, 1.1, 1.5, 2.0, 2.0, 2.6};
    const std::vector<double> unsorted = {0.5, 0.3, 0.9, 0.1, 1.4};
    const double xs[] = {-0.1, 0, 0.2, 0.3, 0.65, 0.7, 0.71, 1.2, 2.0, 1.0, 0.0, 3.0, 2.5, 2.6, 0.31};
    for (const std::vector<double>* values : {&sorted, &unsorted}) {
        const MidpointSearch search(*values);
        size_t after = 0;
        for (double x : xs)
            EXPECT_EQ(search.LastAtOrBefore(x, after), FindLastIndexAtOrBefore(x, *values)) << x;
    }
}
