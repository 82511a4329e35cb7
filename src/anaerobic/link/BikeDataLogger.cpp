#include "anaerobic/link/BikeDataLogger.h"

void BikeDataLogger::Arm(bool autoStart) {
    std::scoped_lock lock(mutex_);
    if (logging_) return;
    autoStart_ = autoStart;
    logging_ = true;
    startMarked_ = false;
}

void BikeDataLogger::Stop() {
    std::scoped_lock lock(mutex_);
    logging_ = false;
}

void BikeDataLogger::Clear() {
    std::scoped_lock lock(mutex_);
    pulses_.clear();
    beats_.clear();
}

void BikeDataLogger::MarkManualStart() {
    std::scoped_lock lock(mutex_);
    if (!logging_ || startMarked_) return;
    pulses_.push_back(kManualMarker);
    beats_.push_back(kManualMarker);
    startMarked_ = true;
}

void BikeDataLogger::GetLogs(std::vector<std::int32_t>& pulses, std::vector<std::int32_t>& beats) const {
    std::scoped_lock lock(mutex_);
    pulses = pulses_;
    beats = beats_;
}

void BikeDataLogger::OnPulse(int timeStamp) {
    std::scoped_lock lock(mutex_);
    if (logging_) pulses_.push_back(timeStamp);
}

void BikeDataLogger::OnBeat(int timeStamp) {
    std::scoped_lock lock(mutex_);
    if (logging_) beats_.push_back(timeStamp);
}

void BikeDataLogger::OnEvent(int value) {
    std::scoped_lock lock(mutex_);
    if (!logging_ || !autoStart_ || startMarked_) return;
    pulses_.insert(pulses_.end(), {kEventMarker, value});
    beats_.insert(beats_.end(), {kEventMarker, value});
    startMarked_ = true;
}
