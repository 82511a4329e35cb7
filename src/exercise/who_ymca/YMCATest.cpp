/*
 * Drives the YMCA protocol from a one-second step. At 180, 360 and 540 seconds StepSecond closes a
 * stage and either opens the next or ends the main phase, with a one-minute cool-down if that
 * setting is on. EndStage has to run before BeginStage, because the table lookup reads the heart
 * rate that EndStage has just stored. That same heart rate later goes into the cool-down message
 * and the final status.
 */
#include "exercise/who_ymca/YMCATest.h"

#include <limits>

#include "exercise/frame/InterfaceVersion.h"

namespace {

constexpr int kStageSeconds = 180;
constexpr int kCooldownSeconds = 60;
// A stage 1 heart rate above this ends the test after stage 2.
constexpr std::uint32_t kEarlyFinishAbove = 110;
// Least load of the version-3 link, 15 W.
constexpr unsigned kVersion3CooldownKpm = 90;

}  // namespace

YMCATest::YMCATest(const std::string& portName, int rpmRef, int women, bool cooldown, BikeSource bikes)
    : Test(portName, rpmRef, cooldown, std::move(bikes)), women_(women) {}

bool YMCATest::SetWorkload(std::uint32_t kpmPerMinute) {
    if (kpmPerMinute > kMaxWorkload) return false;
    // Without a bike an allowed workload still returns true; false means only that it was above
    // the limit.
    if (Bike* bike = GetBike()) bike->SetPowerKpm(kpmPerMinute);
    return true;
}

bool YMCATest::PassedStage3(const std::vector<TestParams::TestData>& samples) {
    return !samples.empty() && samples.back().Second >= kStage3End;
}

std::uint32_t YMCATest::GetStageWorkload(std::int16_t stage) const {
    return stage >= 1 && stage <= 3 ? stageWorkloads_[stage - 1] : 0;
}

std::int32_t YMCATest::GetStageHeartRate(std::int16_t stage) const {
    return stage >= 1 && stage <= 3 ? stageHeartRates_[stage - 1] : 0;
}

std::uint32_t YMCATest::SecondStageWorkload(bool woman, std::uint32_t heartRate) {
    // Stage 2 for a woman: 102 bpm gives 450, 103 gives 300.
    if (woman) return heartRate < 103 ? 450 : 300;
    // For a man 89 bpm gives 900, 90 to 105 gives 750 and 106 gives 600.
    return heartRate < 90 ? 900 : heartRate <= 105 ? 750 : 600;
}

std::uint32_t YMCATest::ThirdStageWorkload(bool woman, std::uint32_t secondStage, std::uint32_t heartRate) {
    if (woman) {
        if (secondStage == 300) return heartRate < 123 ? 600 : 450;
        if (secondStage == 450) return heartRate < 138 ? 750 : 600;
        return 0;
    }
    if (secondStage != 600 && secondStage != 750 && secondStage != 900) return 0;
    // A man on 750 with 128 bpm goes to 1050. The heaviest case, 900 + 450 = 1350, equals
    // kMaxWorkload, so SetWorkload accepts every result of the table.
    return secondStage + (heartRate < 120 ? 450 : heartRate <= 135 ? 300 : 150);
}

std::uint32_t YMCATest::ChooseStageWorkload() const {
    const int t = building_.Second;
    // Heart rates compare unsigned, as the ergometer reports them. A stage
    // without a heart rate takes the column of the highest heart rate, the
    // table's lightest workload: a reading never taken must not make the load
    // heavier.
    const auto heartRate = lastStageHeartRate_ > 0 ? static_cast<std::uint32_t>(lastStageHeartRate_)
                                                   : std::numeric_limits<std::uint32_t>::max();
    // At exactly 180 seconds this test is already false, so a call on the boundary picks the stage
    // that begins, not the one that ends.
    if (t < kStageSeconds) return FirstStageWorkload();
    if (t < 2 * kStageSeconds) return SecondStageWorkload(women_ != 0, heartRate);
    return ThirdStageWorkload(women_ != 0, stageWorkloads_[1], heartRate);
}

bool YMCATest::BeginProtocol() {
    cooldownEnd_ = -1;
    inCooldown_ = false;
    stageWorkloads_[0] = FirstStageWorkload();
    SetWorkload(stageWorkloads_[0]);
    return true;
}

void YMCATest::EndStage(int stage) {
    lastStageHeartRate_ = MeanHeartRateOrZero();
    stageHeartRates_[stage - 1] = lastStageHeartRate_;
    if (lastStageHeartRate_ == 0) PushMessage(TestMessageCode::HeartRateMissing, 0);
}

void YMCATest::BeginStage(int stage) {
    stageWorkloads_[stage - 1] = ChooseStageWorkload();
    SetWorkload(stageWorkloads_[stage - 1]);
    PushMessage(TestMessageCode::NewWorkload, static_cast<std::int32_t>(stageWorkloads_[stage - 1]));
}

bool YMCATest::StepSecond() {
    const int t = building_.Second;
    if (inCooldown_) {
        // The end is matched by equality, so the step must see every second.
        if (t != cooldownEnd_) return false;
        PushMessage(TestMessageCode::CooldownFinished, 0);
        return true;
    }
    if (t == kStageSeconds) {
        EndStage(1);
        // 110 bpm still leads to three stages, 111 to two. A missing heart rate is 0 here and so
        // keeps the third stage.
        if (static_cast<std::uint32_t>(lastStageHeartRate_) > kEarlyFinishAbove) {
            PushMessage(TestMessageCode::FinishAfterStage2, 0);
            finishAfterStage2_ = true;
        }
        BeginStage(2);
    } else if (t == 2 * kStageSeconds) {
        EndStage(2);
        // The early finish leaves at 360 seconds, before stage 3 gets a workload, so its entry
        // stays as it was.
        if (finishAfterStage2_) return EndMainPhase();
        BeginStage(3);
    } else if (t == 3 * kStageSeconds) {
        EndStage(3);
        return EndMainPhase();
    }
    // Seconds 180 and 360 are full minutes too, so the minute message follows the new workload's
    // message there.
    if (t % 60 == 0 && t != 0) PushMessage(TestMessageCode::MinuteHeartRate, MeanHeartRateOrZero());
    return false;
}

bool YMCATest::EndMainPhase() {
    if (!decisions_.Cooldown()) return true;
    inCooldown_ = true;
    // After three stages this is 540 + 60 = 600, after an early finish 360 + 60 = 420.
    cooldownEnd_ = building_.Second + kCooldownSeconds;
    Bike* bike = GetBike();
    if (IsVersion3Link(bike)) {
        PushMessage(TestMessageCode::PowerRaisedToMinimum, 0);
        bike->SetPowerKpm(kVersion3CooldownKpm);
    } else if (bike) {
        bike->SetPowerKpm(0);
    }
    PushMessage(TestMessageCode::MinuteHeartRate, MeanHeartRateOrZero());
    PushMessage(TestMessageCode::CooldownStarted, lastStageHeartRate_);
    return false;
}

TestParams::Message YMCATest::GetFinalStatus() {
    // A stop during the cool-down passes, as the stages are complete by then. Outside it, a stop
    // at 359 seconds fails and one at 360 passes, since two stages have ended.
    if (stoppedByUser_) {
        if (inCooldown_) {
            inCooldown_ = false;
        } else if (building_.Second < 2 * kStageSeconds) {
            return {TestMessageCode::TestFailed, 0};
        }
    }
    return {TestMessageCode::TestPassed, lastStageHeartRate_};
}
