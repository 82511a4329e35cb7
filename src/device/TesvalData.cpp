#include "device/TesvalData.h"

void TesvalData::AddCommand(ErgometerCommand kind, int value) {
    std::lock_guard lock(mutex_);
    commands_.push_back({kind, value});
}

bool TesvalData::HasCommands() const {
    std::lock_guard lock(mutex_);
    return !commands_.empty();
}

TesvalData::TesvalCommand TesvalData::PopCommand() {
    std::lock_guard lock(mutex_);
    if (commands_.empty()) return {};
    const TesvalCommand oldest = commands_.front();
    commands_.pop_front();
    return oldest;
}

void TesvalData::SetReadings(int rpm, int pulse, int power, int force) {
    std::lock_guard lock(mutex_);
    rpm_ = rpm;
    pulse_ = pulse;
    power_ = power;
    force_ = force;
}

void TesvalData::SetServoState(bool off) {
    std::lock_guard lock(mutex_);
    servoOff_ = off;
    servoStateKnown_ = true;
}

int TesvalData::GetRpm() const {
    std::lock_guard lock(mutex_);
    return rpm_;
}

int TesvalData::GetPulse() const {
    std::lock_guard lock(mutex_);
    return pulse_;
}

int TesvalData::GetPower() const {
    std::lock_guard lock(mutex_);
    return power_;
}

int TesvalData::GetForce() const {
    std::lock_guard lock(mutex_);
    return force_;
}

bool TesvalData::IsServoOff() const {
    std::lock_guard lock(mutex_);
    return servoOff_;
}

bool TesvalData::IsServoStateKnown() const {
    std::lock_guard lock(mutex_);
    return servoStateKnown_;
}

std::uint8_t TesvalData::GetState() const {
    std::lock_guard lock(mutex_);
    return state_;
}
