#pragma once
// The per-second and per-five-second tables of a bout.
#include <cstdint>
#include <vector>

#include "anaerobic/analysis/ZorqSeries.h"

namespace zorq_analysis {

// The second a time falls in: second k holds the times in [k - 1, k), counted
// modulo 2^16 as the table's key is 16 bits wide.
int16_t SecondOf(double time);

// Second k holds the mean cadence and power of the points of [k - 1, k). A
// second without points between two with points is kept as (0, 0); a second
// whose mean cadence is 0 gets power 0. Second 0 (before time 0, or before
// time 1 when points lie there) is left out, and so is a last second beyond
// the bout's duration.
SecondTable BuildSecondTable(const std::vector<SeriesPoint>& points, int32_t duration);

struct FiveSecondResult {
    SecondTable Table;       // keyed 5, 10, 15, ... by the last second of each block
    int32_t LastSecond = 0;  // the last second of the per-second table; 0 when it is empty
};

// Each entry is the mean of five seconds of `seconds`, a block whose sum is
// below 1 giving 0; seconds after the last whole block are left out. Seconds
// a block lacks are inserted into `seconds` as (0, 0), so both tables show
// the same seconds.
FiveSecondResult BuildFiveSecondTable(SecondTable& seconds);

}  // namespace zorq_analysis
