#pragma once
// A bike observer that writes what it hears into a shared list, "NAME pulse 4096".
#include <string>
#include <vector>

#include "anaerobic/link/BikeObserver.h"

class RecordingObserver : public BikeObserver {
public:
    RecordingObserver(std::string name, std::vector<std::string>& heard)
        : name_(std::move(name)), heard_(heard) {}

    void OnPulse(int timeStamp) override { heard_.push_back(name_ + " pulse " + std::to_string(timeStamp)); }
    void OnBeat(int timeStamp) override { heard_.push_back(name_ + " beat " + std::to_string(timeStamp)); }
    void OnEvent(int value) override { heard_.push_back(name_ + " event " + std::to_string(value)); }

private:
    std::string name_;
    std::vector<std::string>& heard_;
};
