#include "anaerobic/run/BikeDataInterpreter.h"

#include <limits>

#include "anaerobic/run/TestView.h"

namespace {

// 60 s x 57600 ticks: rates per minute from intervals in ticks.
constexpr double kInterpreterTicksPerMinute = 60.0 * 57600.0;
// Beats faster than this are noise.
constexpr int kInterpreterHighestHeartRate = 250;

// Truncated toward zero; a sampling variable far out of its range must not
// make the conversion undefined.
int Truncated(double value) {
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(value < lowest ? lowest : value > highest ? highest : value);
}

}  // namespace

BikeDataInterpreter::BikeDataInterpreter(TestView& view, int samplingVariable)
    : view_(view), samplingVariable_(samplingVariable) {}

void BikeDataInterpreter::OnPulse(int timeStamp) {
    // Unsigned: an interval across a restart of the bike's clock is huge, not negative.
    const std::uint32_t d = static_cast<std::uint32_t>(timeStamp) - lastPulse_;
    // s x 0.0001 pedal revolutions per pulse. One division of whole numbers
    // below 2^53, each exact in a double: the correctly rounded quotient never
    // reaches the next whole number, so the truncation is that of the exact
    // quotient, as extended precision gives it.
    const int cadence =
        d == 0
            ? 0
            : Truncated(samplingVariable_ * kInterpreterTicksPerMinute / (static_cast<double>(d) * 10000.0));
    // A very long interval shows the previous cadence, not 0.
    cadence_ = cadence == 0 ? lastCadence_ : cadence;
    view_.OnData(cadence_, heartRate_);
    lastPulse_ = static_cast<std::uint32_t>(timeStamp);
    lastCadence_ = cadence_;
}

void BikeDataInterpreter::OnBeat(int timeStamp) {
    const std::uint32_t d = static_cast<std::uint32_t>(timeStamp) - lastBeat_;
    if (d == 0) return;
    const int rate = static_cast<int>(kInterpreterTicksPerMinute / d);
    // An ignored beat leaves the next one measured from the last accepted.
    if (rate > kInterpreterHighestHeartRate) return;
    heartRate_ = rate;
    lastBeat_ = static_cast<std::uint32_t>(timeStamp);
}

void BikeDataInterpreter::OnEvent(int) {}
