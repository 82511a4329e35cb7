#include "device/TesvalData.h"

TesvalData::TesvalData(Now now) : now_(now ? std::move(now) : Now([] { return Clock::now(); })) {
    silentSince_ = now_();
}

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

void TesvalData::SetServoState(bool off) {
    std::lock_guard lock(mutex_);
    servoOff_ = off;
    servoStateKnown_ = true;
}

void TesvalData::SetLinkTiming(Clock::duration readingLifetime, Clock::duration linkLostAfter) {
    const Clock::time_point now = now_();
    std::lock_guard lock(mutex_);
    readingLifetime_ = readingLifetime;
    linkLostAfter_ = linkLostAfter;
    silentSince_ = now;
}

void TesvalData::SetReadings(int rpm, int pulse, int power, int force) {
    const Clock::time_point now = now_();
    std::lock_guard lock(mutex_);
    reading_ = {pulse, power, rpm, force};
    hasReading_ = true;
    readingAt_ = now;
    silentSince_ = now;
    ++counts_.turns;
}

bool TesvalData::SetNoReading() {
    const Clock::time_point now = now_();
    std::lock_guard lock(mutex_);
    ++counts_.turns;
    ++counts_.failed;
    return now - silentSince_ >= linkLostAfter_;
}

void TesvalData::CountRest() {
    std::lock_guard lock(mutex_);
    ++counts_.rests;
}

bool TesvalData::Current() const { return hasReading_ && now_() - readingAt_ <= readingLifetime_; }

bool TesvalData::GetReading(Bike::Reading& reading) const {
    std::lock_guard lock(mutex_);
    if (!Current()) return false;
    reading = reading_;
    return true;
}

bool TesvalData::IsLinkLost() const {
    // Also while a turn still hangs: a line that never falls silent fails only at its reply limit.
    std::lock_guard lock(mutex_);
    return now_() - silentSince_ >= linkLostAfter_;
}

TesvalData::TurnCounts TesvalData::Counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

int TesvalData::GetRpm() const {
    std::lock_guard lock(mutex_);
    return Current() ? reading_.rpm : 0;
}

int TesvalData::GetPulse() const {
    std::lock_guard lock(mutex_);
    return Current() ? reading_.heartRate : 0;
}

int TesvalData::GetPower() const {
    std::lock_guard lock(mutex_);
    return Current() ? reading_.power : 0;
}

int TesvalData::GetForce() const {
    std::lock_guard lock(mutex_);
    return Current() ? reading_.force : 0;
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
