#pragma once
// The curves and per-second tables an anaerobic bout analysis hands out.
#include <cstdint>
#include <map>
#include <utility>

struct SeriesPoint {
    double Time = 0;     // s since the bout's start stamp
    double Cadence = 0;  // pedal revolutions per minute
    double Power = 0;    // W
};

// Second number -> (mean cadence in rpm, mean power in W), ascending. Reading a
// missing second through operator[] inserts it as (0, 0); the table steps rely
// on that to leave empty seconds in the table.
using SecondTable = std::map<int16_t, std::pair<double, double>>;
