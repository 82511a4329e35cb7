#include "anaerobic/analysis/ZorqSecondTables.h"

#include <cmath>
#include <iterator>
#include <map>

namespace zorq_analysis {

namespace {

struct Sum {
    float value = 0;
    int32_t count = 0;
};

constexpr double kSecondNumbers = 65536;

void FillTable(const std::map<int16_t, Sum>& sums, double std::pair<double, double>::*field,
               SecondTable& table) {
    for (const auto& [second, sum] : sums) {
        const float count = static_cast<float>(sum.count == 0 ? 1 : sum.count);
        table[second].*field = sum.value / count;
    }
}

}  // namespace

int16_t SecondOf(double time) {
    const float t = static_cast<float>(time);
    const double second = t >= 0 ? std::trunc(t + 1.0f) : std::trunc(t);
    if (!std::isfinite(second)) return 0;
    // Wrapped before the conversion: a float beyond the integer range has no
    // integer value, and the key keeps the low 16 bits anyway.
    return static_cast<int16_t>(static_cast<int32_t>(std::fmod(second, kSecondNumbers)));
}

SecondTable BuildSecondTable(const std::vector<SeriesPoint>& points, int32_t duration) {
    std::map<int16_t, Sum> cadence, power;
    float zeroCadence = 0, zeroPower = 0;
    bool zeroWritten = false;
    // The sums of the second the last point fell in: the points come in time
    // order, so a second is looked up once, not for each of its points.
    Sum* cadenceOf = nullptr;
    Sum* powerOf = nullptr;
    int16_t sumsOf = 0;
    for (const SeriesPoint& point : points) {
        const int16_t k = SecondOf(point.Time);
        if (k == 0) {
            zeroCadence = static_cast<float>(point.Cadence);
            zeroPower = static_cast<float>(point.Power);
            zeroWritten = false;
            continue;
        }
        // Second 0 takes the last point before time 0 (nothing when there was none).
        if (k == 1 && !zeroWritten) {
            cadence[0] = {zeroCadence, 1};
            power[0] = {zeroPower, 1};
            zeroWritten = true;
        }
        if (!cadenceOf || k != sumsOf) {
            cadenceOf = &cadence[k];
            powerOf = &power[k];
            sumsOf = k;
        }
        cadenceOf->value += static_cast<float>(point.Cadence);
        ++cadenceOf->count;
        powerOf->value += static_cast<float>(point.Power);
        ++powerOf->count;
    }

    SecondTable table;
    FillTable(cadence, &std::pair<double, double>::first, table);
    FillTable(power, &std::pair<double, double>::second, table);
    if (table.empty()) return table;

    const int first = table.begin()->first, last = table.rbegin()->first;
    for (int k = last - 1; k > first; --k) {
        auto& second = table[static_cast<int16_t>(k)];
        if (second.first == 0) second = {0, 0};
    }
    if (duration < last) table.erase(std::prev(table.end()));
    table.erase(table.begin());
    return table;
}

FiveSecondResult BuildFiveSecondTable(SecondTable& seconds) {
    FiveSecondResult result;
    if (seconds.empty()) return result;
    const int first = seconds.begin()->first, last = seconds.rbegin()->first;
    result.LastSecond = last;
    for (int block = first / 5; block < last / 5; ++block) {
        float cadence = 0, power = 0;
        for (int k = 5 * block + 1; k <= 5 * block + 5; ++k) {
            const auto& second = seconds[static_cast<int16_t>(k)];
            cadence += static_cast<float>(second.first);
            power += static_cast<float>(second.second);
        }
        if (cadence < 1) cadence = 0;
        if (power < 1) power = 0;
        result.Table[static_cast<int16_t>(5 * block + 5)] = {0.2 * cadence, 0.2 * power};
    }
    return result;
}

}  // namespace zorq_analysis
