#include "anaerobic/run/TestStarter.h"

#include <numeric>

#include "anaerobic/run/StartTimingTarget.h"
#include "config/RunMagnetCount.h"
#include "device/BikeInterface.h"

namespace {

// 60 s x 57600 ticks x 14 pedal teeth: with the interval scaled by the 52
// flywheel teeth and the magnets, pedal revolutions per minute.
constexpr double kCadenceTicks = 4.8384e7;
constexpr int kFlywheelTeeth = 52;
// Exactly this threshold is the start type "initially down".
constexpr int kStartsItself = 3;
// Flywheel revolutions the mean cadence spans.
constexpr int kRevolutionsPerMean = 4;

}  // namespace

TestStarter::TestStarter(StartTimingTarget& target, BikeInterface& link, int threshold, int samplingVariable)
    : target_(target), link_(link), threshold_(threshold), magnets_(RunMagnetCount(samplingVariable)) {}

void TestStarter::Arm() {
    forgetHistory_ = true;
    started_ = false;
    armed_ = true;
}

void TestStarter::OnPulse(int timeStamp) {
    if (threshold_ <= 0 || started_) return;
    if (forgetHistory_.exchange(false)) history_.clear();
    // Unsigned 32-bit throughout: the product wraps as the ergometer's own arithmetic does.
    const std::uint32_t divisor =
        (static_cast<std::uint32_t>(timeStamp) - static_cast<std::uint32_t>(lastPulse_)) *
        static_cast<std::uint32_t>(magnets_ * kFlywheelTeeth);
    if (divisor == 0) return;
    const double cadence = kCadenceTicks / divisor;
    lastPulse_ = timeStamp;
    if (magnets_ >= 1) {
        const std::size_t window = static_cast<std::size_t>(kRevolutionsPerMean * magnets_);
        if (history_.size() < window) {
            history_.push_back(static_cast<int>(cadence));
            return;
        }
        // The mean of the values before this pulse.
        const std::int64_t sum = std::accumulate(history_.end() - static_cast<std::ptrdiff_t>(window),
                                                 history_.end(), std::int64_t{0});
        history_.push_back(static_cast<int>(cadence));
        // Kept as 16 bits, modulo 2^16.
        mean_ =
            static_cast<std::int16_t>(static_cast<std::uint16_t>(sum / static_cast<std::int64_t>(window)));
    }
    if (mean_ >= threshold_) {
        link_.DropLoad();
        if (threshold_ == kStartsItself) OnEvent(timeStamp);
    }
}

void TestStarter::OnBeat(int) {}

void TestStarter::OnEvent(int) {
    started_ = true;
    if (armed_.exchange(false)) target_.StartTiming();
}
