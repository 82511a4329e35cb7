/*
 * Runs an incremental test one second at a time. BeginProtocol sends the first workload, after
 * which StepSecond follows the clock through the warm-up and the steps and calls EndStep whenever
 * a step is over. EndStep keeps the results of the last three steps and raises the workload.
 * StartCooldown switches StepSecond to waiting for the end of the cool-down, and GetFinalStatus
 * judges the run. Workloads stay in the protocol's unit throughout and reach the ergometer through
 * SetWorkload, which applies the limits.
 */
#include "exercise/protocols/RampTest.h"

#include <algorithm>

#include "base/Beeper.h"
#include "data/IxoProtocols.h"
#include "exercise/frame/InterfaceVersion.h"

namespace {

constexpr int kPassSecond = 360;  // a stop from here on counts as passed
constexpr int kAlarmPercent = 85;

// A duration of 0 s (or a peer's negative one) counts as 1 s: every phase ends.
int AtLeastOneSecond(int seconds) { return std::max(seconds, 1); }

// The values of the protocol's Mode. Any other value is handled as watts, as is a run without a
// protocol.
enum RampMode { kWatts = 0, kKpm = 1, kNewtons = 2 };

// The stage heart rate's averaging span, also taken for a measured stage power.
constexpr int kMeanSeconds = 15;

}  // namespace

RampTest::RampTest(const std::string& portName, int rpmRef, int maxHeartRate, const CIxoRampProtocol* protocol,
                   BikeSource bikes)
    : Test(portName, rpmRef, false, std::move(bikes)), protocol_(protocol), maxHeartRate_(maxHeartRate),
      inWarmup_(protocol && protocol->Warmup) {}

// A least value of 0, as for newtons, switches off the raising in SetWorkload.
RampTest::Unit RampTest::WorkloadUnit() const {
    switch (protocol_ ? protocol_->Mode : kWatts) {
        case kKpm: return {kVersion3LeastKpm, kMaxKpm};
        case kNewtons: return {0, kMaxNewtons};
        default: return {static_cast<std::int32_t>(kVersion3LeastWatts), kMaxWatts};
    }
}

void RampTest::SendInUnit(std::int32_t workload) {
    Bike* bike = GetBike();
    if (!bike) return;
    const auto value = static_cast<unsigned>(workload);
    switch (protocol_ ? protocol_->Mode : kWatts) {
        case kKpm: bike->SetPowerKpm(value); break;
        case kNewtons: bike->SetForce(value); break;
        default: bike->SetPower(value); break;
    }
}

// Raises a request that is too low for a version 3 link, but refuses one above the unit's largest
// value: it then returns false, sends nothing, and the ergometer keeps its last workload.
bool RampTest::SetWorkload(std::int32_t workload) {
    const std::int32_t request = workload;
    const Unit unit = WorkloadUnit();
    if (unit.least > 0 && workload < unit.least && IsVersion3Link(GetBike())) {
        // Told the first time, then again whenever the requests fall below the minimum anew.
        if (restrictionPending_ || lastRequest_ >= unit.least) {
            restrictionPending_ = false;
            Beeper::Instance().Tone(1000, 200);
            PushMessage(TestMessageCode::PowerRaisedToMinimum, 0);
        }
        workload = unit.least;
    }
    // Keeps the request as made, not as raised. The raised value would equal the minimum, so the
    // test above would sound the tone at every low request instead of once per fall.
    lastRequest_ = request;
    if (workload > unit.largest) return false;
    // SendInUnit casts to unsigned, where a negative workload would become a huge one.
    SendInUnit(std::max(workload, 0));
    return true;
}

// Returns false, with nothing sent, when there is no protocol or when a force protocol meets a
// version 3 link.
bool RampTest::BeginProtocol() {
    if (!protocol_) return false;
    if (protocol_->Mode == kNewtons && IsVersion3Link(GetBike())) return false;
    cooldownEnd_ = -1;
    inCooldown_ = false;
    inWarmup_ = protocol_->Warmup;
    currentWorkload_ = inWarmup_ ? protocol_->WarmupWorkload : protocol_->StartWorkload;
    SetWorkload(currentWorkload_);
    return true;
}

// Reads currentWorkload_, so EndStep has to call it before moving on to the next workload.
float RampTest::WattsOfEndingStep() const {
    switch (protocol_ ? protocol_->Mode : kWatts) {
        case kKpm: return static_cast<float>(KpmToWatts(currentWorkload_));
        case kNewtons: {
            // A constant force gives no fixed power: what the ergometer measured counts.
            const int t = Second();
            // At second 15 the window covers seconds 1 to 15; any earlier it would reach back to
            // second 0 or before the start.
            if (t < kMeanSeconds) return 0;
            long long sum = 0;
            for (int s = t - kMeanSeconds + 1; s <= t; ++s)
                if (s < static_cast<int>(samples_.size())) sum += samples_[static_cast<size_t>(s)].Power;
            // Divides by 15 even if a sample is absent, which then counts as 0 W. The division is
            // whole: a sum of 2260 gives 150 W.
            return static_cast<float>(sum / kMeanSeconds);
        }
        default: return static_cast<float>(currentWorkload_);
    }
}

void RampTest::EndStep() {
    // Rotating left moves the older two stages down and brings the oldest into the last slot,
    // where it is overwritten below. The three arrays must move together, since one index names
    // the same step in each.
    std::rotate(std::begin(stagePower_), std::begin(stagePower_) + 1, std::end(stagePower_));
    std::rotate(std::begin(stageHeartRate_), std::begin(stageHeartRate_) + 1, std::end(stageHeartRate_));
    std::rotate(std::begin(stageWatts_), std::begin(stageWatts_) + 1, std::end(stageWatts_));
    // In the protocol's unit, unlike stageWatts_.
    stagePower_[2] = static_cast<std::uint32_t>(currentWorkload_);
    stageHeartRate_[2] = static_cast<std::uint32_t>(MeanHeartRateOrZero());
    // A step ending before its window of 15 seconds was full never had a heart rate to lose.
    if (stageHeartRate_[2] == 0 && Second() >= kMeanSeconds)
        PushMessage(TestMessageCode::HeartRateMissing, 0);
    stageWatts_[2] = WattsOfEndingStep();
    // A peer may store a negative increase: the workload falls to 0 and stays there.
    currentWorkload_ = std::max<std::int32_t>(currentWorkload_ + protocol_->StepWorkload, 0);
    SetWorkload(currentWorkload_);
    PushMessage(TestMessageCode::NewWorkload, currentWorkload_);
}

// Returns true only in the second in which the cool-down ends. It must be called for every second
// in turn, because the ends of the phases are found by exact comparison and a skipped second would
// miss them.
bool RampTest::StepSecond() {
    const int t = Second();
    if (inCooldown_) {
        if (t != cooldownEnd_) return false;
        PushMessage(TestMessageCode::CooldownFinished, 0);
        return true;
    }
    const int warmupEnd = protocol_->Warmup ? AtLeastOneSecond(protocol_->WarmupDuration) : 0;
    if (inWarmup_) {
        // The first step starts in this same second, so the step clock counts from warmupEnd.
        if (t == warmupEnd) {
            PushMessage(TestMessageCode::WarmupDone, 0);
            currentWorkload_ = protocol_->StartWorkload;
            SetWorkload(currentWorkload_);
            PushMessage(TestMessageCode::NewWorkload, currentWorkload_);
            inWarmup_ = false;
        }
    } else {
        // With a warm-up of 60 s and steps of 120 s, steps end at 180, 300 and so on. The first
        // condition matters without a warm-up: at second 0 the remainder is 0 too, and a step
        // would end before it had begun.
        if (t > warmupEnd && (t - warmupEnd) % AtLeastOneSecond(protocol_->StepDuration) == 0) EndStep();
        // Whole numbers compared exactly: 153 bpm is 85 % of 180.
        if (static_cast<long long>(building_.HeartRate) * 100 >= static_cast<long long>(maxHeartRate_) * kAlarmPercent)
            PushMessage(TestMessageCode::HeartRateAlarm, 0);
    }
    // Sent during the warm-up and the steps; the cool-down has returned before this point.
    if (t > 0 && t % 60 == 0) PushMessage(TestMessageCode::MinuteHeartRate, MeanHeartRate());
    return false;
}

// The end is at least one second ahead, so StepSecond can still meet it: started at 600 with 120
// s, the cool-down finishes at 720. Without a protocol it lasts one second at workload 0.
void RampTest::StartCooldown() {
    cooldownEnd_ = Second() + AtLeastOneSecond(protocol_ ? protocol_->CooldownDuration : 0);
    inCooldown_ = true;
    SetWorkload(protocol_ ? protocol_->CooldownWorkload : 0);
    PushMessage(TestMessageCode::CooldownStarted, MeanHeartRate());
}

TestParams::Message RampTest::GetFinalStatus() {
    // A user stop at second 359 fails and one at 360 passes. During the cool-down a stop passes at
    // any time, so the flag must be read here before the next line clears it.
    if (stoppedByUser_ && Second() < kPassSecond && !inCooldown_) return {TestMessageCode::TestFailed, 0};
    if (stoppedByUser_) inCooldown_ = false;
    return {TestMessageCode::TestPassed, MeanHeartRate()};
}

// Stages count from 1, the oldest kept, to 3, the step that ended last; any other index gives 0.
// The two getters below follow the same rule.
std::uint32_t RampTest::GetStagePower(std::int16_t index) const {
    return index >= 1 && index <= 3 ? stagePower_[index - 1] : 0;
}

std::uint32_t RampTest::GetStageHeartRate(std::int16_t index) const {
    return index >= 1 && index <= 3 ? stageHeartRate_[index - 1] : 0;
}

float RampTest::GetStageWatts(std::int16_t index) const {
    return index >= 1 && index <= 3 ? stageWatts_[index - 1] : 0;
}
