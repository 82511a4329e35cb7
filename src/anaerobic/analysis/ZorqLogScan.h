#pragma once
// Reading a stored flywheel log: where the bout starts and how many pulses the
// flywheel gives per revolution.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zorq_analysis {

struct ScannedLog {
    int32_t StartStamp = 0;
    // The start stamp and every stamp after the last start marker; without a
    // usable marker, the whole log.
    std::vector<int32_t> Stamps;
    // The last pulse of the run-up, just before the last start marker: with the
    // bout's first pulse it tells how fast the flywheel turned at the start.
    std::optional<int32_t> RunUpStamp;
};

// Takes the entry after the last -1 as the start; -1 right after a -1 reads as
// a start stamp of 0, and a -1 as the last entry starts nothing. Every other
// entry, -2 included, is a stamp, except that a -2 is never the run-up pulse.
ScannedLog ScanLog(const std::vector<int32_t>& log);

// Flywheel pulses per flywheel revolution for the sampling variable stored with
// a test (pedal revolutions per pulse: 0.2692 for one magnet, 0.0449 for six).
// Rounded by its own rule, not the run's: the stored value is 14/52 divided by
// the magnet count and cut to four decimals. Nothing for a sampling variable
// that is not a positive finite number or gives fewer than 1 or more than
// 10 000 magnets.
std::optional<int32_t> MagnetCountOf(double samplingVariable);

// The position after the last stamp below the start stamp (0 when there is
// none): stamps before it belong to a clock that was not carried on.
size_t FirstPosition(const std::vector<int32_t>& stamps, int32_t startStamp);

}  // namespace zorq_analysis
