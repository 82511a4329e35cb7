#include "exercise/protocols/CustomProtocol.h"

#include <algorithm>
#include <cmath>

#include "config/Settings.h"
#include "base/Beeper.h"
#include "exercise/frame/InterfaceVersion.h"

namespace {

const CIxoCustomProtocol& ProtocolOf(const CIxoCustom* record) {
    if (!record || !record->Protocol) throw CustomProtocol::EInvalidProtocol{};
    return *record->Protocol;
}

// Oxygen uptake converts to power at 4/57 W per ml/min. The modes that convert
// are bounded like the power mode: a high level at a heavy weight would ask
// for more than an ergometer brakes.
unsigned BoundedWatts(long double watts) {
    const long double whole = std::trunc(watts);
    return static_cast<unsigned>(std::clamp<long double>(whole, 0, CustomProtocol::kMaxCommandedWatts));
}

}  // namespace

std::uint32_t CustomProtocol::HighestLevel(std::int32_t mode) {
    switch (mode) {
        case Power: return 1400;
        case Force: return 70;
        case OxygenTenthsLitre: return 200;
        case OxygenPerKg: return 400;
        default: return 0;
    }
}

bool CustomProtocol::IsValid(std::int32_t mode, const std::vector<Step>& steps) {
    if (steps.empty()) return false;
    const bool known = mode >= Power && mode <= OxygenPerKg;
    return std::none_of(steps.begin(), steps.end(), [&](const Step& step) {
        return step.first == 0 || (known && step.second > HighestLevel(mode));
    });
}

CustomProtocol::CustomProtocol(const std::string& portName, int rpmRef, const CIxoCustom* record,
                               float bodyWeight, BikeSource bikes)
    : Test(portName, rpmRef, false, std::move(bikes)), mode_(ProtocolOf(record).Mode),
      steps_(ProtocolOf(record).Steps), stepPosition_(steps_.size()), bodyWeight_(bodyWeight) {
    if (!IsValid(mode_, steps_)) throw EInvalidProtocol{};
}

void CustomProtocol::ResetToFirstStep() {
    stepPosition_ = 0;
    stepStart_ = steps_[0].first;
    currentLevel_ = static_cast<int>(steps_[0].second);
    protocolFinished_ = false;
    stepDuration_ = steps_[0].first;
}

void CustomProtocol::NextStep() {
    protocolFinished_ = false;
    if (!PastEnd(stepPosition_)) ++stepPosition_;
    if (PastEnd(stepPosition_)) {
        protocolFinished_ = true;
        return;
    }
    currentLevel_ = static_cast<int>(steps_[stepPosition_].second);
    stepStart_ = steps_[stepPosition_].first;
}

void CustomProtocol::CommandPower(std::uint32_t level) {
    Bike* bike = GetBike();
    if (IsVersion3Link(bike) && level < kVersion3LeastWatts) {
        bike->SetPower(kVersion3LeastWatts);
        // Announced once per run of requests below the minimum.
        if (firstRestrictionPending_ || lastRequestedLevel_ >= kVersion3LeastWatts) {
            firstRestrictionPending_ = false;
            Beeper::Instance().Tone(1000, 200);
            PushMessage(TestMessageCode::PowerRaisedToMinimum, static_cast<std::int32_t>(level));
        } else {
            PushMessage(TestMessageCode::PowerLevelSet, static_cast<std::int32_t>(level));
        }
    } else {
        if (bike) bike->SetPower(level);
        PushMessage(TestMessageCode::PowerLevelSet, static_cast<std::int32_t>(level));
    }
    lastRequestedLevel_ = level;
}

void CustomProtocol::Command(std::uint32_t level) {
    lookAhead_ = static_cast<int>(level);
    Bike* bike = GetBike();
    const auto value = static_cast<std::int32_t>(level);
    switch (mode_) {
        case Power:
            CommandPower(level);
            break;
        case Force:
            if (bike) bike->SetForce(level);
            PushMessage(TestMessageCode::ForceLevelSet, value);
            break;
        case OxygenTenthsLitre:
            if (bike) bike->SetPower(BoundedWatts(static_cast<long double>(level) * 400 / 57));
            PushMessage(TestMessageCode::PowerLevelSet, value);
            break;
        case OxygenPerKg:
            if (bike) bike->SetPower(BoundedWatts(static_cast<long double>(level) * bodyWeight_ * 4 / 57));
            PushMessage(TestMessageCode::PowerLevelSet, value);
            break;
        default:
            break;
    }
}

bool CustomProtocol::BeginProtocol() {
    if (mode_ == Force && IsVersion3Link(GetBike())) return false;
    stepPosition_ = 0;
    lookAheadPosition_ = 0;
    currentStepDuration_ = steps_[0].first;
    cooldownEnd_ = -1;
    inCooldown_ = false;

    std::uint32_t covered = 0;
    while (!PastEnd(lookAheadPosition_) && covered + steps_[lookAheadPosition_].first <= kLookAheadSeconds)
        covered += steps_[lookAheadPosition_++].first;
    lookAheadOffset_ = kLookAheadSeconds - static_cast<std::int32_t>(covered);
    stepStart_ = static_cast<std::uint32_t>(building_.Second + 1);

    Command(steps_[0].second);
    // The ergometer takes a second to the first change after a 1-s step.
    stepElapsed_ = steps_[0].first == 1 ? -1 : 0;
    kcal_ = 0;
    stepDuration_ = steps_[0].first;
    if (!PastEnd(lookAheadPosition_)) currentLevel_ = static_cast<int>(steps_[lookAheadPosition_].second);
    SetCurrentSample(TestParams::TestData{});
    return true;
}

void CustomProtocol::AddEnergy(std::int32_t watts) {
    // Each second's share is rounded to single precision before it is summed.
    kcal_ += static_cast<float>(static_cast<long double>(watts) * 0.014331L * 100 * 0.05L / 60);
}

void CustomProtocol::StartCooldown(int second) {
    inCooldown_ = true;
    cooldownEnd_ = second + kCooldownSeconds;
    Bike* bike = GetBike();
    if (IsVersion3Link(bike)) {
        PushMessage(TestMessageCode::PowerRaisedToMinimum, static_cast<std::int32_t>(kVersion3LeastWatts));
        bike->SetPower(kVersion3LeastWatts);
    } else if (bike) {
        bike->SetPowerKpm(0);
    }
    PushMessage(TestMessageCode::MinuteHeartRate, HeartRate());
    PushMessage(TestMessageCode::CooldownStarted, HeartRate());
}

void CustomProtocol::UpdateLookAhead(int second) {
    if (!PastEnd(lookAheadPosition_)) {
        stepStart_ = static_cast<std::uint32_t>(second);
        // The look-ahead leaves the last step a second late.
        const bool last = lookAheadPosition_ + 1 == steps_.size();
        const auto extent = static_cast<std::int32_t>(steps_[lookAheadPosition_].first + (last ? 1 : 0));
        if (lookAheadOffset_ >= extent) {
            ++lookAheadPosition_;
            stepStart_ = static_cast<std::uint32_t>(second - 1);
            lookAheadOffset_ = 0;
        }
    }
    protocolFinished_ = PastEnd(lookAheadPosition_);
    if (!protocolFinished_) currentLevel_ = static_cast<int>(steps_[lookAheadPosition_].second);
}

bool CustomProtocol::StepSecond() {
    const int t = building_.Second;
    ++stepElapsed_;
    ++lookAheadOffset_;
    if (inCooldown_) {
        if (t != cooldownEnd_) return false;
        PushMessage(TestMessageCode::CooldownFinished, 0);
        return true;
    }
    AddEnergy(building_.Power);

    if (stepElapsed_ == static_cast<std::int32_t>(currentStepDuration_)) {
        ++stepPosition_;
        if (PastEnd(stepPosition_)) {
            if (!Settings::Instance().GetCooldown()) return true;
            StartCooldown(t);
            return false;
        }
        currentStepDuration_ = steps_[stepPosition_].first;
        Command(steps_[stepPosition_].second);
        stepElapsed_ = 0;
    }
    UpdateLookAhead(t);
    if (t > 0 && t % 60 == 0) PushMessage(TestMessageCode::MinuteHeartRate, HeartRate());
    return false;
}

TestParams::Message CustomProtocol::GetFinalStatus() {
    if (stoppedByUser_) {
        if (!inCooldown_) return {TestMessageCode::TestFailed, 0};
        inCooldown_ = false;
    }
    return {TestMessageCode::TestPassed, HeartRate()};
}
