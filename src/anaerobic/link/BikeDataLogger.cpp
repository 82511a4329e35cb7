/*
 * Collects pulse and beat stamps under one recursive mutex, but only between Arm and Stop. The
 * startMarked_ flag lets one start marker per arming into both logs, from whichever comes first:
 * the bike's event or the mark by hand.
 */
#include "anaerobic/link/BikeDataLogger.h"

#include "anaerobic/runframe/Lock.h"
#include "anaerobic/runframe/RecursiveMutex.h"

BikeDataLogger::BikeDataLogger() : mutex_(std::make_unique<RecursiveMutex>()) {}

void BikeDataLogger::Arm(bool autoStart) {
    Lock lock(*mutex_);
    if (logging_) return;
    autoStart_ = autoStart;
    logging_ = true;
    // Allows a new marker although the logs may still hold the last bout; emptying them takes a
    // separate Clear.
    startMarked_ = false;
}

void BikeDataLogger::Stop() {
    Lock lock(*mutex_);
    logging_ = false;
}

void BikeDataLogger::Clear() {
    Lock lock(*mutex_);
    pulses_.clear();
    beats_.clear();
}

void BikeDataLogger::MarkManualStart() {
    Lock lock(*mutex_);
    if (!logging_ || startMarked_) return;
    // The marker goes in without a stamp; BikeDataFormatter inserts one after it later.
    pulses_.push_back(kManualMarker);
    beats_.push_back(kManualMarker);
    startMarked_ = true;
}

void BikeDataLogger::GetLogs(std::vector<std::int32_t>& pulses, std::vector<std::int32_t>& beats) const {
    Lock lock(*mutex_);
    pulses = pulses_;
    beats = beats_;
}

void BikeDataLogger::OnPulse(int timeStamp) {
    Lock lock(*mutex_);
    if (logging_) pulses_.push_back(timeStamp);
}

void BikeDataLogger::OnBeat(int timeStamp) {
    Lock lock(*mutex_);
    if (logging_) beats_.push_back(timeStamp);
}

void BikeDataLogger::OnEvent(int value) {
    Lock lock(*mutex_);
    if (!logging_ || !autoStart_ || startMarked_) return;
    // Both logs get the same start value, so pulses and beats share one time origin.
    pulses_.insert(pulses_.end(), {kEventMarker, value});
    beats_.insert(beats_.end(), {kEventMarker, value});
    startMarked_ = true;
}
