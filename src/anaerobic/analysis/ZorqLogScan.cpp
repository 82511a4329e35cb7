/*
 * Splits a raw log at its last start marker, derives the magnet count from the stored sampling
 * variable and finds where the usable stamps begin. ScanLog does its work in one pass, starting
 * its list afresh at each marker that has an entry after it.
 */
#include "anaerobic/analysis/ZorqLogScan.h"

#include <cmath>

namespace zorq_analysis {

namespace {
constexpr int32_t kStartMarker = -1;
constexpr int32_t kManualStartMarker = -2;
constexpr double kPedalPerFlywheelRevolution = 0.2692307692307692;  // 14 / 52
constexpr double kMaxMagnets = 10000;
}  // namespace

// The log 5, 9, -1, 20, 31 gives run-up stamp 9, start stamp 20 and stamps 20, 31.
ScannedLog ScanLog(const std::vector<int32_t>& log) {
    ScannedLog scanned;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i] != kStartMarker) {
            scanned.Stamps.push_back(log[i]);
            continue;
        }
        // Leaves before the reset below, so what an earlier marker set is kept.
        if (i + 1 == log.size()) break;
        scanned.RunUpStamp.reset();
        if (!scanned.Stamps.empty() && scanned.Stamps.back() != kManualStartMarker)
            scanned.RunUpStamp = scanned.Stamps.back();
        ++i;
        scanned.StartStamp = log[i] == kStartMarker ? 0 : log[i];
        scanned.Stamps.assign(1, scanned.StartStamp);
    }
    return scanned;
}

std::optional<int32_t> MagnetCountOf(double samplingVariable) {
    if (!(samplingVariable > 0) || !std::isfinite(samplingVariable)) return std::nullopt;
    if (samplingVariable == 0.2692) return 1;
    // For 0.0449 this is about 5.9963; the next whole number is within 0.5, so the result is 6.
    const double v = kPedalPerFlywheelRevolution / samplingVariable + 0.00005;
    const double up = std::ceil(v);
    const double magnets = up - v <= 0.5 ? up : std::floor(v);
    // Checked before the conversion: a double beyond int's range has no int value.
    if (!(magnets >= 1 && magnets <= kMaxMagnets)) return std::nullopt;
    return static_cast<int32_t>(magnets);
}

size_t FirstPosition(const std::vector<int32_t>& stamps, int32_t startStamp) {
    // Searches from the end: with start 100, the stamps 100, 140, 90, 150 give position 3, just
    // after the 90.
    for (size_t k = stamps.size(); k > 0; --k)
        if (stamps[k - 1] < startStamp) return k;
    return 0;
}

}  // namespace zorq_analysis
