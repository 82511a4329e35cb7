#include "anaerobic/link/BikeDataFormatter.h"

#include <algorithm>
#include <cmath>

#include "anaerobic/link/BikeDataLogger.h"
#include "config/TextCtrl.h"

namespace {

constexpr std::int32_t kStart = BikeDataLogger::kEventMarker;
constexpr std::int32_t kManualStart = BikeDataLogger::kManualMarker;
// 60 s x 57600 ticks: a rate per minute from an interval in ticks, by one
// division of whole numbers exact in a double, so the truncated rate is that
// of the exact quotient.
constexpr double kTicksPerMinute = 60.0 * BikeDataFormatter::kTicksPerSecond;
constexpr int kHighestHeartRate = 250;
// Half the range of the bike's 28-bit clock.
constexpr std::int64_t kRestartDrop = std::int64_t{1} << 27;

std::vector<std::int32_t>::const_iterator StartMarker(const std::vector<std::int32_t>& log) {
    const auto event = std::find(log.begin(), log.end(), kStart);
    return event != log.end() ? event : std::find(log.begin(), log.end(), kManualStart);
}

// Modulo 2^32, as the stamps are 32-bit: defined for every input.
std::int32_t Plus(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t Minus(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Where the first restart of the clock is in stamps [begin, end): the first
// stamp more than half the clock's range below the highest stamp before it
// (markers lie below every stamp and are passed over). A stamp a little below
// the one before is no restart: a beat that came after a start marked by hand
// but before the midpoint stamp inserted for it.
const std::int32_t* FirstRestart(const std::int32_t* begin, const std::int32_t* end) {
    if (begin == end) return end;
    std::int64_t reference = *begin;
    for (const std::int32_t* it = begin + 1; it != end; ++it) {
        const std::int64_t value = *it;
        if (reference - value > kRestartDrop && value != kStart) return it;
        reference = std::max(reference, value);
    }
    return end;
}

// Copies [from, end) to `to`, each stamp (not a -1) with the restart's offset.
void CopyWithOffset(const std::int32_t* from, const std::int32_t* end, std::int32_t* to) {
    for (; from != end; ++from, ++to)
        *to = *from == kStart ? kStart : Plus(*from, BikeDataFormatter::kWrapOffset);
}

}  // namespace

BikeDataFormatter::BikeDataFormatter(MessageSink sink) : sink_(std::move(sink)) {}

bool BikeDataFormatter::IsValidLog(const std::vector<std::int32_t>& log) {
    if (log.size() <= 4) return false;
    const auto marker = StartMarker(log);
    return marker != log.end() && marker != log.begin() && log.end() - marker >= 3;
}

bool BikeDataFormatter::SetLogs(const std::vector<std::int32_t>& pulses,
                                const std::vector<std::int32_t>& beats) {
    if (!IsValidLog(pulses)) return false;
    rawPulses_ = pulses;
    rawBeats_ = beats;
    startStamp_ = 0;
    return true;
}

bool BikeDataFormatter::GetFormattedLogs(std::vector<std::int32_t>& flywheel,
                                         std::vector<std::int32_t>& heartRate) {
    if (rawPulses_.empty()) return false;
    FormatPulses(flywheel);
    FormatBeats(heartRate);
    return true;
}

void BikeDataFormatter::FormatPulses(std::vector<std::int32_t>& flywheel) {
    // The first mark by hand becomes the start marker, with the midpoint of the
    // pulses around it as its stamp; without a pulse on both sides only the
    // marker is converted.
    flywheel = rawPulses_;
    const auto manual = std::find(flywheel.begin(), flywheel.end(), kManualStart);
    if (manual != flywheel.end()) {
        *manual = kStart;
        if (manual != flywheel.begin() && manual + 1 != flywheel.end()) {
            startStamp_ = static_cast<std::int32_t>((static_cast<std::int64_t>(manual[-1]) + manual[1]) / 2);
            flywheel.insert(manual + 1, startStamp_);
        }
    } else if (const auto event = std::find(flywheel.begin(), flywheel.end(), kStart);
               event != flywheel.end() && event + 1 != flywheel.end()) {
        startStamp_ = event[1];
    }
    UnwrapTimeStamps(flywheel);
}

void BikeDataFormatter::UnwrapTimeStamps(std::vector<std::int32_t>& log) {
    std::int32_t* const end = log.data() + log.size();
    std::int32_t* const restart = const_cast<std::int32_t*>(FirstRestart(log.data(), end));
    CopyWithOffset(restart, end, restart);
}

bool BikeDataFormatter::FormatBeats(std::vector<std::int32_t>& heartRate) {
    heartRate.clear();
    if (rawBeats_.size() < 4) return false;
    // A copy: the raw beats stay as taken, so a second call formats them alike.
    std::vector<std::int32_t> beats = rawBeats_;
    if (const auto manual = std::find(beats.begin(), beats.end(), kManualStart); manual != beats.end()) {
        if (manual + 1 == beats.end()) return false;
        *manual = kStart;
        beats.insert(manual + 1, startStamp_);
    }
    UnwrapTimeStamps(beats);

    const auto marker = std::find(beats.begin(), beats.end(), kStart);
    if (marker == beats.end() || beats.end() - marker < 3) return false;
    const float startSeconds = static_cast<float>(marker[1] / static_cast<double>(kTicksPerSecond));
    std::int32_t previous = marker[2];  // the first beat only opens the first interval

    std::vector<float> sums;
    std::vector<int> counts;
    for (auto it = marker + 3; it != beats.end(); ++it) {
        const std::int32_t beat = *it;
        const float t = static_cast<float>(beat / static_cast<double>(kTicksPerSecond) - startSeconds);
        if (beat == previous) {
            if (sink_) sink_(TextCtrl::Instance().GetText("bikedataformatter", "_ErrorsHRShort"));
            return false;
        }
        const auto rate = static_cast<int>(kTicksPerMinute / Minus(beat, previous));
        if (rate > kHighestHeartRate) continue;  // the next interval runs from the last beat taken
        previous = beat;
        // Toward zero, so a beat up to a second before the start counts in the first
        // second; one earlier than that belongs to the run-up and has no second.
        const int second = static_cast<int>(std::trunc(t)) + 1;
        if (second < 1) continue;
        if (static_cast<std::size_t>(second) > sums.size()) {
            sums.resize(static_cast<std::size_t>(second), 0.0f);
            counts.resize(static_cast<std::size_t>(second), 0);
        }
        sums[static_cast<std::size_t>(second - 1)] += static_cast<float>(rate);
        ++counts[static_cast<std::size_t>(second - 1)];
    }
    if (sums.empty()) return false;
    heartRate.reserve(sums.size());
    for (std::size_t i = 0; i < sums.size(); ++i)
        heartRate.push_back(
            counts[i] == 0 ? 0 : static_cast<std::int32_t>(sums[i] / static_cast<float>(counts[i])));
    return true;
}
