/*
 * Works out the run window's numbers and texts from the values passed in. CadenceMean alone keeps
 * state between calls: a queue and its running sum.
 */
#include "anaerobic/run/ZorqRunDisplay.h"

#include "base/TextFormat.h"
#include "config/RunMagnetCount.h"
#include "data/anaerobic/IxoTesvalZorqProtocol.h"

namespace zorq_run_display {

int DisplayIntervalMs(int samplingVariable) {
    int magnets = RunMagnetCount(samplingVariable);
    if (magnets < 1) magnets = 1;
    // Two magnets give 134 ms, from 134.6.
    return static_cast<int>(kOneMagnetSampling / magnets * 1000);
}

double BoutKilograms(const CIxoTesvalZorqProtocol& protocol, std::size_t index, double personWeightKg) {
    if (index >= protocol.BrakeWeights.size()) return 0;
    const double weight = protocol.BrakeWeights[index];
    // With a percentage, 7.5 for a person of 80 kg gives 6 kg.
    return protocol.BrakeType == 0 ? weight : weight * 0.01 * personWeightKg;
}

double ShownBrakeWeight(double kilograms, bool siUnits) {
    return siUnits ? kilograms : kilograms * kPoundsPerKilogram;
}

std::array<Box, 4> TopPanelBoxes(int panelWidth) {
    // Single precision, so that the lefts fall on the same pixels for every width.
    const float x = (static_cast<float>(panelWidth) - 45.0f) * 0.25f;
    const int width = static_cast<int>(x);
    std::array<Box, 4> boxes{};
    int left = 9;
    for (Box& box : boxes) {
        box = {left, width};
        // Each left is cut to a whole pixel before the next step is added. A panel 300 wide gives
        // x = 63.75, so the boxes are 63 wide and start at 9, 81, 153 and 225.
        left = static_cast<int>(x + 9.0f + static_cast<float>(left));
    }
    return boxes;
}

std::int16_t CadenceMean::Take(std::int16_t cadence) {
    if (span_ == 0) return cadence;
    std::int16_t shown = 0;
    // Taken before the new value joins the sum: with one magnet the first four calls show 0 and
    // the fifth shows the mean of those four.
    if (values_.size() >= span_) shown = static_cast<std::int16_t>(sum_ / static_cast<long>(span_));
    values_.push_back(cadence);
    sum_ += cadence;
    if (values_.size() > span_) {
        sum_ -= values_.front();
        values_.pop_front();
    }
    return shown;
}

int ChartWindowSeconds(int testTime) {
    const int window = testTime >= 20 ? testTime + 10 : 30;
    return window > 60 ? 60 : window;
}

double PendingPointSeconds(std::size_t count, int intervalMs, std::size_t k) {
    // The unsigned count is made signed first, as the result is negative for the earlier points:
    // the first of 3 points 250 ms apart lands at -0.5 s.
    const long long steps = 1 - static_cast<long long>(count) + static_cast<long long>(k);
    return static_cast<double>(intervalMs) * static_cast<double>(steps) * 0.001;
}

std::string StartTypeText(int startType, int startCadence, const StartTypeTexts& texts) {
    switch (startType) {
        case 0: return texts.fullyManual;
        case 1: return texts.manuallyDrop;
        case 2: return FormatText(texts.fullyAutomatic, {startCadence});
        case 3: return texts.initiallyDown;
        default: return {};
    }
}

}  // namespace zorq_run_display
