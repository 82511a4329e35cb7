// The anaerobic bout analysis takes any stored flywheel log (a row another
// program wrote, a damaged database) with any sampling variable, duration,
// brake weight and start type: nothing undefined, and with a brake weight up
// to 1000 kg every result of a successful analysis is finite.
// Input: double sampling variable, int32 duration, float brake weight, int32
// start type, then the log as int32 values, all little-endian.
#include <cmath>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "anaerobic/analysis/TesvalZorqAnalysisCalculator.h"

namespace {

template <class T>
T Take(const uint8_t*& data, size_t& size) {
    T value{};
    if (size >= sizeof(T)) {
        std::memcpy(&value, data, sizeof(T));
        data += sizeof(T);
        size -= sizeof(T);
    }
    return value;
}

void CheckFinite(long double value) { FUZZ_CHECK(std::isfinite(value)); }

void CheckFinite(const std::vector<SeriesPoint>& series) {
    for (const SeriesPoint& p : series)
        FUZZ_CHECK(std::isfinite(p.Time) && std::isfinite(p.Cadence) && std::isfinite(p.Power));
}

void CheckFinite(const SecondTable& table) {
    for (const auto& entry : table)
        FUZZ_CHECK(std::isfinite(entry.second.first) && std::isfinite(entry.second.second));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const double samplingVariable = Take<double>(data, size);
    const int32_t duration = Take<int32_t>(data, size);
    const float brakeWeight = Take<float>(data, size);
    const int32_t startType = Take<int32_t>(data, size);
    std::vector<int32_t> log(size / sizeof(int32_t));
    if (!log.empty()) std::memcpy(log.data(), data, log.size() * sizeof(int32_t));

    TesvalZorqAnalysisCalculator calculator;
    const std::vector<int32_t> before = log;
    const bool analysed = calculator.Analyse(brakeWeight, log, samplingVariable, duration, startType);
    FUZZ_CHECK(log == before);
    if (!analysed || !(brakeWeight <= 1000)) return 0;

    for (long double value :
         {calculator.GetPeakPower(), calculator.GetMinPower(), calculator.GetMeanPower(),
          calculator.GetPowerDrop(), calculator.GetPowerDropRate(), calculator.GetPowerDropPercent(),
          calculator.GetTimeAtPeakPower(), calculator.GetDecline(), calculator.GetWork(),
          calculator.GetMaxSpeed(), calculator.GetTimeAtMaxSpeed(), calculator.GetPowerAtMaxSpeed()})
        CheckFinite(value);
    CheckFinite(calculator.GetPulseSeries());
    CheckFinite(calculator.GetAverageSeries());
    CheckFinite(calculator.GetFlywheelSeries());
    CheckFinite(calculator.GetCrankSeries());
    CheckFinite(calculator.GetSecondTable());
    CheckFinite(calculator.GetFiveSecondTable());
    return 0;
}
