#pragma once
// The arithmetic of the anaerobic run window and its live chart: what the
// window shows for a protocol and a person, and where its boxes and chart
// points go. No window is involved, so the rules are tested headless.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

class CIxoTesvalZorqProtocol;

namespace zorq_run_display {

constexpr double kPoundsPerKilogram = 2.202643171806167;

// The display timer's period for the settings' sampling variable:
// trunc(269.23 / n) ms for n magnets; a count below 1 counts as one magnet.
int DisplayIntervalMs(int samplingVariable);

// The brake weight of bout `index` in kilograms: the protocol's kilograms, or
// its percentage of `personWeightKg`.
double BoutKilograms(const CIxoTesvalZorqProtocol& protocol, std::size_t index, double personWeightKg);

// What the brake weight box shows: kilograms, or pounds without SI units.
double ShownBrakeWeight(double kilograms, bool siUnits);

// The four equal boxes of the top panel, each {left, width}, for the panel's width.
struct Box {
    int left;
    int width;
    bool operator==(const Box&) const = default;
};
std::array<Box, 4> TopPanelBoxes(int panelWidth);

// The shown cadence is the integer mean of the last 4 x n values received,
// 0 until that many came; each value takes part from the next one on. The
// mean runs on across bouts and rests, and only the last 4 x n values are kept.
class CadenceMean {
public:
    // Without a magnet (a sampling variable out of range) each value is shown as it comes.
    explicit CadenceMean(int magnets) : span_(magnets < 1 ? 0 : static_cast<std::size_t>(magnets) * 4) {}
    // The cadence to show on receiving `cadence`.
    std::int16_t Take(std::int16_t cadence);

private:
    std::size_t span_;
    std::deque<std::int16_t> values_;
    long sum_ = 0;
};

// The chart's time span in seconds before a bout: the test time + 10 from
// 20 s on, otherwise 30, never above 60.
int ChartWindowSeconds(int testTime);

// Where pending point `k` of `count`, `intervalMs` apart, is redrawn when the
// bout starts: the last at 0 s, the earlier ones at negative times.
double PendingPointSeconds(std::size_t count, int intervalMs, std::size_t k);

// The texts of the start types, as the window's language section gives them.
struct StartTypeTexts {
    std::string fullyManual;     // 0
    std::string manuallyDrop;    // 1
    std::string fullyAutomatic;  // 2, a format taking the start cadence
    std::string initiallyDown;   // 3
};
// The start type's description; none for an unknown start type.
std::string StartTypeText(int startType, int startCadence, const StartTypeTexts& texts);

}  // namespace zorq_run_display
