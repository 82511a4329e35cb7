#pragma once
#include <mutex>
#include <utility>
#include <vector>

#include "base/Beeper.h"

// Records every tone instead of sounding it; installs itself for its lifetime.
class RecordingBeeper : public Beeper {
public:
    using Tone = std::pair<int, int>;  // frequency in Hz, duration in ms

    RecordingBeeper() { Beeper::Install(this); }
    ~RecordingBeeper() override { Beeper::Install(nullptr); }

    void Beep(int frequencyHz, int durationMs) override {
        std::lock_guard lock(mutex_);
        tones_.emplace_back(frequencyHz, durationMs);
    }
    std::vector<Tone> Tones() const {
        std::lock_guard lock(mutex_);
        return tones_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        tones_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Tone> tones_;
};
