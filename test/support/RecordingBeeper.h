#pragma once
#include <mutex>
#include <utility>
#include <vector>

#include "base/Beeper.h"

// Records every tone instead of sounding it; installs itself for its lifetime.
class RecordingBeeper : public Beeper {
public:
    using Sound = std::pair<int, int>;  // frequency in Hz and duration in ms; 0, 0 for a plain beep

    RecordingBeeper() { Beeper::Install(this); }
    ~RecordingBeeper() override { Beeper::Install(nullptr); }

    void Beep() override { Tone(0, 0); }
    void Tone(unsigned frequencyHz, unsigned durationMs) override {
        std::lock_guard lock(mutex_);
        tones_.emplace_back(static_cast<int>(frequencyHz), static_cast<int>(durationMs));
    }
    std::vector<Sound> Tones() const {
        std::lock_guard lock(mutex_);
        return tones_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        tones_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Sound> tones_;
};
